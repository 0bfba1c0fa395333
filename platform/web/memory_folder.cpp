#include "platform/web/memory_folder.hpp"

namespace seulgi {

namespace {

// What goes before the records so that they start on a line of their own: nothing after a line
// end, the missing half of a CR LF, or a whole one.
std::string_view _line_end_needed(const std::string& bytes) {
  if (bytes.empty() || bytes.back() == '\n') {
    return {};
  }
  return bytes.back() == '\r' ? std::string_view{"\n"} : std::string_view{"\r\n"};
}

}  // namespace

SessionFileAppend MemoryFolder::append(const std::string& path, std::string_view header,
                                       std::string_view records) {
  SessionFileAppend result;
  const auto [file, made] = files_.try_emplace(path);
  if (made) {
    result.bytes = header;
    result.header_size = header.size();
  } else {
    result.bytes = _line_end_needed(file->second);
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
