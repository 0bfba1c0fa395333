#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace seulgi {

// The export's folder for the files written before there were players.
constexpr std::string_view EARLIER_RECORDS_FOLDER = "이전 기록";

// One file to export: whose it is (a player's id, or empty for the files written before there
// were players), its own name as the game named it, and its bytes as they were read.
struct ExportedFile {
  std::string player;
  std::string name;
  std::string_view bytes;
};

struct ExportResult {
  bool written = false;
  std::vector<std::filesystem::path> files;  // what was written, in its order
  std::string problem;                       // why not all, for the person running the report
};

// Makes the new folder `folder` (mode 0700; an existing one, or a link there, is refused) and
// writes in it `players.txt` holding `players_text` (when it is not empty) and each of `files`
// in `<id>/` or, for the files before players, in EARLIER_RECORDS_FOLDER; a file whose name is
// already taken there (two places of the game held one) goes in a folder "2", "3", ... below.
// Every file is created anew with mode 0600; no part of a path comes from a player's name.
ExportResult export_records(const std::filesystem::path& folder, std::string_view players_text,
                            std::span<const ExportedFile> files);

}  // namespace seulgi
