#pragma once

#include <filesystem>
#include <optional>

#include "game/constants.hpp"

namespace seulgi {

// The player's settings kept between sessions in a small file of the user's data folder: the
// text size line, "text_size=normal" or "text_size=large", and, once a practice length was
// chosen, a second line "practice_length=N" with N one of PRACTICE_LENGTHS.
struct PlayerSettings {
  TextSize text_size = TextSize::NORMAL;
  std::optional<int> practice_length;  // absent: never chosen, the default applies
};

// What the file keeps; the defaults when there is no file or it holds anything else.
PlayerSettings read_settings(const std::filesystem::path& file);
// The text size the file keeps; the normal size when there is no file or it holds anything else.
TextSize read_text_size(const std::filesystem::path& file);
// The practice length the file keeps, else DEFAULT_PRACTICE_LENGTH.
int read_practice_length(const std::filesystem::path& file);

// Keeps `settings` in `file`: written whole to a temporary file beside it, then renamed over it,
// so that a reader never sees half a file. False when it could not be written; nothing is thrown.
bool write_settings(const std::filesystem::path& file, const PlayerSettings& settings);
// Each keeps its own setting and what the file holds of the other.
bool write_text_size(const std::filesystem::path& file, TextSize size);
bool write_practice_length(const std::filesystem::path& file, int length);

}  // namespace seulgi
