#include "game/overlay_capture.hpp"

#include <string_view>

namespace seulgi {

std::string _css_color(Color value) {
  // By hand: printf would bring its floating-point half into the browser's module.
  constexpr std::string_view DIGITS = "0123456789abcdef";
  std::string text = "#";
  for (const std::uint8_t part : {value.r, value.g, value.b}) {
    text.push_back(DIGITS[part >> 4]);
    text.push_back(DIGITS[part & 0xF]);
  }
  return text;
}

std::string _css_color(std::string_view value) {
  return std::string(value);
}

}  // namespace seulgi
