#include "platform/web/practice_store_web.hpp"

#include <cstdlib>
#include <memory>
#include <utility>

#include "whole_file.hpp"

namespace seulgi {

// The calls to localStorage are JavaScript, in practice_store_web.js.
extern "C" {
char* seulgi_practice_load(int* length);
int seulgi_practice_save(const char* text, int length);
}

namespace {
struct MallocDeleter {
  void operator()(char* p) const { std::free(p); }
};
}  // namespace

WebPracticeStore::WebPracticeStore(std::filesystem::path answers_file)
    : answers_file_(std::move(answers_file)) {}

std::optional<std::string> WebPracticeStore::load() {
  int length = 0;
  const std::unique_ptr<char, MallocDeleter> text(seulgi_practice_load(&length));
  if (!text || length < 0 || static_cast<std::size_t>(length) > MOST_STATE_BYTES) {
    return std::nullopt;
  }
  return std::string(text.get(), static_cast<std::size_t>(length));
}

bool WebPracticeStore::save(std::string_view text) {
  if (text.size() > MOST_STATE_BYTES) {
    return false;
  }
  // The text goes over with its length: the call reads no further than that.
  return seulgi_practice_save(text.data(), static_cast<int>(text.size())) != 0;
}

std::optional<std::string> WebPracticeStore::load_answers() {
  return read_regular_file(answers_file_, MOST_ANSWERS_BYTES);
}

}  // namespace seulgi
