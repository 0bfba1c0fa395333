#pragma once

#include <filesystem>

#include "game/constants.hpp"

namespace seulgi {

// The player's settings kept between sessions in a small file of the user's data folder: one
// line, "text_size=normal" or "text_size=large".

// The text size the file keeps; the normal size when there is no file or it holds anything else.
TextSize read_text_size(const std::filesystem::path& file);

// Keeps `size` in `file`: written whole to a temporary file beside it, then renamed over it, so
// that a reader never sees half a file. False when it could not be written; nothing is thrown.
bool write_text_size(const std::filesystem::path& file, TextSize size);

}  // namespace seulgi
