#pragma once

#include <cstdint>
#include <vector>

#include "surface.hpp"

namespace seulgi {

// A copy of the pixels last put on the canvas, so that a new frame puts only the parts that
// differ from it: a frame that moves the focus ring changes two small bands, not 1440 x 900.
class CanvasCopy {
 public:
  // The rectangles that cover every pixel where `frame` differs from the copy, each as tight as
  // its changed pixels, top to bottom; the copy then holds `frame`. Changed rows a few rows apart
  // share one rectangle, since each put costs a call. A frame of another size differs everywhere.
  std::vector<Rect> take(const Surface& frame);

  // The canvas no longer holds the copy (a put failed): the next frame is put whole.
  void forget();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace seulgi
