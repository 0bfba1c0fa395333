// The greedy word wrap with any text and width: the lines hold the words in order, one space
// apart, and each line is as long as the width lets it be.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "senior_helpers.hpp"
#include "tests/block_face.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace seulgi {

namespace {

bool _space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> _words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (_space(c)) {
      if (!word.empty()) {
        words.push_back(word);
      }
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) {
    words.push_back(word);
  }
  return words;
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  const BlockFace face({.char_width = static_cast<int>(input.take_below(50))});
  const int max_width = input.take<int>();
  const std::string text = input.take_string(4096);
  const std::vector<std::string> lines = wrap_text(text, face, max_width);

  FUZZ_CHECK(!lines.empty());
  const std::vector<std::string> words = _words(text);
  if (words.empty()) {
    FUZZ_CHECK(lines.size() == 1 && lines.front().empty());
    return 0;
  }
  std::vector<std::string> rejoined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> line_words = _words(lines[i]);
    FUZZ_CHECK(!line_words.empty());
    std::string joined;
    for (const std::string& word : line_words) {
      joined += (joined.empty() ? "" : " ") + word;
      rejoined.push_back(word);
    }
    FUZZ_CHECK(joined == lines[i]);
    // Only a line of one word may be wider than the limit.
    FUZZ_CHECK(line_words.size() == 1 || face.measure(lines[i]) <= max_width);
    // Greedy: the next line's first word would not have fitted on this one.
    if (i + 1 < lines.size()) {
      const std::string next = _words(lines[i + 1]).front();
      FUZZ_CHECK(face.measure(lines[i] + " " + next) > max_width);
    }
  }
  FUZZ_CHECK(rejoined == words);
  return 0;
}
