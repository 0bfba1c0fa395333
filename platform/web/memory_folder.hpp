#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record_files.hpp"

namespace seulgi {

// The browser build's session folder, in memory: files by their whole path, folders only as the
// paths they lie in. Each tab has its own, filled at start with the stored files (empty marks, or
// the bytes of those the game reads back), so that the logger writes no second header; what each
// append adds is what the browser's storage gets.
class MemoryFolder {
 public:
  // As append_to_session_file: the header only into a new file, a line end first after a last
  // line that lacks one. Memory does not fail, so no failure is ever given.
  SessionFileAppend append(const std::string& path, std::string_view header,
                           std::string_view records);
  // The bytes of the file at `path`, when it is there and holds at most `most_bytes`.
  std::optional<std::string> read(const std::string& path, std::size_t most_bytes) const;
  // Puts `bytes` in the file at `path`, in place of what it held.
  void replace(const std::string& path, std::string_view bytes);
  // The file at `path`, if there is one (for the browser tests, without copying).
  const std::string* find(const std::string& path) const;
  // Every file's path, in order.
  std::vector<std::string> paths() const;

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace seulgi
