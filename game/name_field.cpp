/*
 * Edits a UTF-8 name by whole code points, so that a cut or a deletion does not split one. Both
 * set and type discard the composition, and only they add to the committed text, within
 * MOST_NAME_CHARACTERS.
 */
#include "game/name_field.hpp"

#include <algorithm>

#include "game/players.hpp"

namespace seulgi {

namespace {

bool continues(char byte) {
  // UTF-8 continuation bytes have the bits 10xxxxxx, 0x80 to 0xBF.
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

int code_points(std::string_view text) {
  return static_cast<int>(
      std::count_if(text.begin(), text.end(), [](char c) { return !continues(c); }));
}

std::string_view first_code_points(std::string_view text, int count) {
  std::size_t end = 0;
  for (int taken = 0; end < text.size() && taken < count; ++taken) {
    ++end;
    while (end < text.size() && continues(text[end])) {
      ++end;
    }
  }
  return text.substr(0, end);
}

void NameField::set(std::string_view text) {
  text_ = first_code_points(text, MOST_NAME_CHARACTERS);
  composition_.clear();
  cursor_ = 0;
}

void NameField::type(std::string_view text) {
  composition_.clear();
  cursor_ = 0;
  text_ += first_code_points(text, std::max(0, MOST_NAME_CHARACTERS - code_points(text_)));
}

void NameField::compose(std::string_view text, int cursor) {
  composition_ = text;
  cursor_ = std::clamp(cursor, 0, code_points(composition_));
}

void NameField::backspace() {
  if (text_.empty()) {
    return;
  }
  std::size_t end = text_.size() - 1;
  // Steps back to the lead byte: a three-byte Hangul syllable at the end moves `end` back by two,
  // and all three bytes go.
  while (end > 0 && continues(text_[end])) {
    --end;
  }
  text_.erase(end);
}

}  // namespace seulgi
