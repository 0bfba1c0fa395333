#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// The file operations that the records need, declared once and defined per build: on the
// desktop on the disk (session_file.cpp, whole_file.cpp), in the browser on the session folder
// that the module holds in memory (platform/web/record_files_web.cpp), which the page fills with
// the stored files and which the records reach IndexedDB from.

// What one append did to a session file.
struct SessionFileAppend {
  // What reached the file, in order: the header when this append made the file, the line end
  // that closed a damaged last line, then the records (all of them unless `failure` says why not).
  std::string bytes;
  std::size_t header_size = 0;         // how many of `bytes` are the header
  std::size_t records_written = 0;     // how many bytes of the records given reached the file
  std::optional<std::string> failure;  // why not everything was written, the file named first
};

// Appends `records` to the CSV file at `path`, which is taken only as a regular file of its own
// (never through a symbolic link, never a pipe or a device). A new file appears whole, `header`
// first, even to a copy of the program writing at the same moment; an existing one is locked while
// its last line is checked and the records are appended, so a record never joins a line that an
// earlier write left unfinished. A record cut short stays as it is (other copies may have
// appended after it) and is reported; the caller writes it again whole.
SessionFileAppend append_to_session_file(const std::filesystem::path& path, std::string_view header,
                                         std::string_view records);

// Removes the temporary files that writers killed while making the file at `path` left beside
// it, once they are older than `age` (a younger one may still be on its way into place).
void remove_stray_temporaries(const std::filesystem::path& path, std::chrono::seconds age);

// Makes `folder` and every missing folder above it; why not, when it cannot be had.
std::optional<std::string> make_folders(const std::filesystem::path& folder);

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
