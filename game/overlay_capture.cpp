#include "game/overlay_capture.hpp"

#include <cstdio>

namespace seulgi {

std::string _css_color(Color value) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", value.r, value.g, value.b);
  return text;
}

std::string _css_color(std::string_view value) {
  return std::string(value);
}

}  // namespace seulgi
