#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/players.hpp"

namespace seulgi {

// The list of who plays, beside the game's session files.
constexpr std::string_view PLAYERS_FILE_NAME = "players.txt";
// A list of players is a few lines; anything near this is not one.
constexpr std::size_t MAX_PLAYERS_FILE_BYTES = std::size_t{64} << 10;

// A file the report may read, and whose it is.
struct RecordsCandidate {
  std::filesystem::path path;
  std::string player;  // a player's id; empty for the files before players
};

struct FoundRecords {
  std::vector<Player> players;  // every list's players, each id once, the first folder's first
  std::string players_text;     // the first list as it was read, for an export
  // Each of `candidates` as the files before players, then each listed player's files of the
  // same names in `<folder>/<id>/`, folder by folder.
  std::vector<RecordsCandidate> candidates;
  std::vector<std::string> problems;  // a list or a player's folder that was not read, and why
};

// Reads `players.txt` in each folder of `candidates` (the files `records_file_candidates`
// names): only a regular file, no link, at most MAX_PLAYERS_FILE_BYTES, and only a whole list;
// then adds the files of each player whose folder, named by the id alone, is a real folder.
FoundRecords find_player_records(const std::vector<std::filesystem::path>& candidates);

// The listed player whose name is `name` once cleaned as names are kept, or null.
const Player* player_named(const std::vector<Player>& players, std::string_view name);

}  // namespace seulgi
