#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace seulgi {

// A file's bytes as they are on disk, for tests that check what was written byte for byte.
inline std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace seulgi
