#include "game/players_file.hpp"

#include <chrono>
#include <utility>

#include "record_files.hpp"

namespace seulgi {

namespace {

// A temporary file of a save killed half-way is this old before it is removed.
constexpr std::chrono::seconds STRAY_AGE{60};

}  // namespace

PlayersFile::PlayersFile(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) {
    remove_stray_temporaries(file_, STRAY_AGE);
  }
}

std::optional<std::string> PlayersFile::load() {
  if (file_.empty()) {
    return std::nullopt;
  }
  return read_regular_file(file_, MOST_BYTES);
}

bool PlayersFile::save(std::string_view text) {
  return !file_.empty() && replace_regular_file(file_, text);
}

}  // namespace seulgi
