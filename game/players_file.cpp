#include "game/players_file.hpp"

#include "whole_file.hpp"

namespace seulgi {

std::optional<std::string> PlayersFile::load() {
  return read_regular_file(file_, MOST_BYTES);
}

bool PlayersFile::save(std::string_view text) {
  return replace_regular_file(file_, text);
}

}  // namespace seulgi
