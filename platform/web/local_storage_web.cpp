#include "platform/web/local_storage_web.hpp"

#include <cstdlib>
#include <memory>

namespace seulgi {

// The calls to localStorage are JavaScript, in local_storage_web.js.
extern "C" {
char* seulgi_local_load(const char* key, int* length);
int seulgi_local_save(const char* key, const char* text, int length);
}

namespace {
struct MallocDeleter {
  void operator()(char* p) const { std::free(p); }
};
}  // namespace

std::optional<std::string> local_storage_load(const std::string& key, std::size_t most_bytes) {
  int length = 0;
  const std::unique_ptr<char, MallocDeleter> text(seulgi_local_load(key.c_str(), &length));
  if (!text || length < 0 || static_cast<std::size_t>(length) > most_bytes) {
    return std::nullopt;
  }
  return std::string(text.get(), static_cast<std::size_t>(length));
}

bool local_storage_save(const std::string& key, std::string_view text) {
  // The text goes over with its length: the call reads no further than that.
  return seulgi_local_save(key.c_str(), text.data(), static_cast<int>(text.size())) != 0;
}

}  // namespace seulgi
