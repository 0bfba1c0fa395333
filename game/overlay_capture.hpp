#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "surface.hpp"

namespace seulgi {

// The records the game fills for the browser build's host page, which draws every text.

// A positioned, styled text box that the page lays out over the canvas.
struct ContentBlock {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::string text;
  int fontSize = 0;
  int fontWeight = 800;
  std::string color;
  int paddingX = 0;
  int paddingY = 0;
  double lineHeight = 1.0;
  friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
};

struct ContentBlockStyle {
  int fontSize = 0;
  int fontWeight = 800;
  Color color;
  int paddingX = 0;
  int paddingY = 0;
  double lineHeight = 1.0;
};

// A colour as CSS text ("#rrggbb"); a text is taken as CSS already.
std::string _css_color(Color value);
std::string _css_color(std::string_view value);

// What the recording screen operations captured during one frame's draw.

struct HudRecord {
  std::vector<std::string> left_lines;
  std::string center_line;
  std::vector<std::string> right_lines;
};

struct ModalRecord {
  std::string modalKicker;
  std::string modalTitle;
  std::string modalBody;
  std::vector<std::string> modalLines;
  std::string primaryAction;
  std::string primaryLabel;
  std::string secondaryAction;
  std::string secondaryLabel;
  friend bool operator==(const ModalRecord&, const ModalRecord&) = default;
};

struct OverlayCapture {
  std::optional<HudRecord> hud;
  std::string toast;
  std::optional<ModalRecord> modal;
};

}  // namespace seulgi
