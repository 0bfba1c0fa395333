/*
 * Keeps each file as one string in a map under its path text, so two spellings of a path are two
 * files. append works out the exact bytes to add, adds them and returns the same bytes.
 */
#include "platform/web/memory_folder.hpp"

#include "record_text.hpp"

namespace seulgi {

SessionFileAppend MemoryFolder::append(const std::string& path, std::string_view header,
                                       std::string_view records) {
  SessionFileAppend result;
  // Tells a missing file from an empty one: only the missing one gets the header, and header_size
  // stays 0 for the other.
  const auto [file, made] = files_.try_emplace(path);
  if (made) {
    result.bytes = header;
    result.header_size = header.size();
  } else {
    // An empty file (a stored file's mark) needs no line end before the records.
    result.bytes = file->second.empty() ? std::string_view{} : line_end_after(file->second.back());
  }
  result.bytes += records;
  result.records_written = records.size();
  file->second += result.bytes;
  return result;
}

std::optional<std::string> MemoryFolder::read(const std::string& path,
                                              std::size_t most_bytes) const {
  const std::string* file = find(path);
  if (file == nullptr || file->size() > most_bytes) {
    return std::nullopt;
  }
  return *file;
}

void MemoryFolder::replace(const std::string& path, std::string_view bytes) {
  files_.insert_or_assign(path, std::string(bytes));
}

// The pointer stays good while other files are added, as map entries do not move.
const std::string* MemoryFolder::find(const std::string& path) const {
  const auto file = files_.find(path);
  return file == files_.end() ? nullptr : &file->second;
}

std::vector<std::string> MemoryFolder::paths() const {
  std::vector<std::string> paths;
  paths.reserve(files_.size());
  for (const auto& file : files_) {
    paths.push_back(file.first);
  }
  return paths;
}

}  // namespace seulgi
