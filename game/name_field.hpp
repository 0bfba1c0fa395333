#pragma once

#include <string>
#include <string_view>

namespace seulgi {

// The name being typed on the desktop: the text committed so far and what the system's input
// method is still composing after it (a Hangul syllable, say), which is shown but not yet part
// of the name.
class NameField {
 public:
  // Starts over with `text` (the name of the player being renamed), cut to the longest name.
  void set(std::string_view text);
  // Committed text, added at the end; what would pass the longest name is left out.
  void type(std::string_view text);
  // The input method's text being composed and its cursor, in code points; empty when done.
  void compose(std::string_view text, int cursor);
  // Takes away the last character (a whole code point, never part of one).
  void backspace();

  const std::string& text() const { return text_; }
  const std::string& composition() const { return composition_; }
  // The composition's first `composition_cursor()` code points stand before the caret.
  int composition_cursor() const { return cursor_; }
  bool composing() const { return !composition_.empty(); }

 private:
  std::string text_;
  std::string composition_;
  int cursor_ = 0;
};

// How many code points the UTF-8 `text` holds; a stray continuation byte counts with the one
// before it.
int code_points(std::string_view text);
// The first `count` code points of `text`.
std::string_view first_code_points(std::string_view text, int count);

}  // namespace seulgi
