#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// Small files read and written whole, as a player's state between sessions is.

// The bytes of the file at `path` when it is a regular file of at most `most_bytes`; absent when
// it is missing, larger, or anything else: a symbolic link (never followed), a named pipe (never
// waited on), a device, a folder, or one that cannot be read.
std::optional<std::string> read_regular_file(const std::filesystem::path& path,
                                             std::size_t most_bytes);

// Puts `bytes` in the file at `path` (its folder made when missing): written and synced under a
// temporary name beside it, then renamed over it, so a reader sees the old file or the new one,
// never half of one. Anything at `path` but a regular file (a link, a pipe, a folder) is left
// alone and nothing is written. The file is the user's alone (mode 0600). False when it could not
// be written; nothing is thrown.
bool replace_regular_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace seulgi
