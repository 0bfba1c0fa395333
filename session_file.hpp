#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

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

}  // namespace seulgi
