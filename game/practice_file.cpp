/*
 * Reads and replaces the practice state as one whole text and reads the answers, which it does not
 * write; an empty path makes its reads absent and its saves false.
 */
#include "game/practice_file.hpp"

#include <chrono>
#include <utility>

#include "record_files.hpp"

namespace seulgi {

namespace {

// A temporary file of a save killed half-way is this old before it is removed.
constexpr std::chrono::seconds STRAY_AGE{60};

}  // namespace

PracticeFile::PracticeFile(std::filesystem::path state_file, std::filesystem::path answers_file)
    : state_file_(std::move(state_file)), answers_file_(std::move(answers_file)) {
  // Temporaries are looked for beside the state file alone, since that is the one file saved here.
  if (!state_file_.empty()) {
    remove_stray_temporaries(state_file_, STRAY_AGE);
  }
}

std::optional<std::string> PracticeFile::load() {
  if (state_file_.empty()) {
    return std::nullopt;
  }
  return read_regular_file(state_file_, MOST_STATE_BYTES);
}

bool PracticeFile::save(std::string_view text) {
  return !state_file_.empty() && replace_regular_file(state_file_, text);
}

std::optional<std::string> PracticeFile::load_answers() {
  if (answers_file_.empty()) {
    return std::nullopt;
  }
  return read_regular_file(answers_file_, MOST_ANSWERS_BYTES);
}

}  // namespace seulgi
