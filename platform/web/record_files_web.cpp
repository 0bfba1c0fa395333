// The records' files in the browser: the session folder in memory (MemoryFolder), which the page
// fills with the stored files through seulgi_files_put (record_files_web.js) before the game
// starts. Nothing here reaches a file system: the module has none.
#include <emscripten.h>

#include <string>

#include "platform/web/memory_folder.hpp"
#include "record_files.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

MemoryFolder& _folder() {
  static MemoryFolder folder;
  return folder;
}

}  // namespace

SessionFileAppend append_to_session_file(const fs::path& path, std::string_view header,
                                         std::string_view records) {
  return _folder().append(path.string(), header, records);
}

// Nothing in memory is ever written under a temporary name first.
void remove_stray_temporaries(const fs::path&, std::chrono::seconds) {}

// A folder in memory is there as soon as a file is put in it.
std::optional<std::string> make_folders(const fs::path&) {
  return std::nullopt;
}

std::optional<std::string> read_regular_file(const fs::path& path, std::size_t most_bytes) {
  return _folder().read(path.string(), most_bytes);
}

bool replace_regular_file(const fs::path& path, std::string_view bytes) {
  _folder().replace(path.string(), bytes);
  return true;
}

}  // namespace seulgi

// A stored file put in the folder by the page: `size` bytes at `bytes`.
extern "C" EMSCRIPTEN_KEEPALIVE void seulgi_files_put(const char* path, const char* bytes,
                                                      int size) {
  seulgi::replace_regular_file(path, std::string_view(bytes, static_cast<std::size_t>(size)));
}

// For the browser tests, which read the folder through Module.sessionFiles: the bytes of the
// file at `path` with their count at *size, or null when there is no such file.
extern "C" EMSCRIPTEN_KEEPALIVE const char* seulgi_files_read(const char* path, int* size) {
  const std::string* file = seulgi::_folder().find(path);
  if (file == nullptr) {
    return nullptr;
  }
  *size = static_cast<int>(file->size());
  return file->data();
}

// For the browser tests: every file's path, one a line.
extern "C" EMSCRIPTEN_KEEPALIVE const char* seulgi_files_paths() {
  static std::string lines;
  lines.clear();
  for (const std::string& path : seulgi::_folder().paths()) {
    lines += path;
    lines += '\n';
  }
  return lines.c_str();
}
