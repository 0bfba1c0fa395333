#pragma once

#include <memory>
#include <string_view>

#include "surface.hpp"

namespace seulgi {

// A TrueType face at one nominal pixel size. The desktop renders with SDL_ttf; the browser build
// draws no text on the canvas, so there a face carries only its size.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual int size() const = 0;
  // Width in pixels of one line; an empty text measures 0.
  virtual int measure(std::string_view text) const = 0;
  // The distance the face recommends between the tops of consecutive lines.
  virtual int line_skip() const = 0;
  // One line rendered anti-aliased in `color`; an empty text gives an empty image.
  virtual std::shared_ptr<const TextImage> render(std::string_view text, Color color) = 0;
};

}  // namespace seulgi
