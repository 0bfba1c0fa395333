#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "surface.hpp"

namespace seulgi {

// Boxes that hold every pixel a drawing command can change, within the surface: one box, an
// outline's sides and corners around the part of its rectangle it leaves alone, or a rounded
// rectangle's three columns.
struct CommandReach {
  std::array<Rect, 8> boxes;
  int count = 0;
  Rect bound;  // round all the boxes

  bool meets(Rect rect) const;
};

// Of a command drawn on a surface of `bounds` (at the origin); empty boxes are left out.
CommandReach command_reach(const DrawCommand& command, Rect bounds);

// Where a frame's pixels may differ from the frame's before, worked out from their drawing
// commands rather than their pixels: a frame that moves the focus ring changes the two rings'
// sides, not 1440 x 900, and no pixel has to be read to know it.
//
// Commands the two frames share in the same order draw the same pixels in both, as long as both
// frames fill the whole surface somewhere (so that nothing from before them shows through): a
// pixel can change only inside a command that is not shared. Shared are the commands at their
// start and at their end, and between those, when as many are left in each, the ones in the same
// place.
class FrameChanges {
 public:
  // The rectangles of a `width` x `height` surface that cover every pixel where `frame` may draw
  // differently from the frame given last, none overlapping another; then `frame` is the frame
  // given last. The first frame, one of another size, and any frame that does not fill the whole
  // surface or follows one that did not, may differ everywhere; so may one whose changes cover
  // much of the surface or lie in many pieces, which costs less drawn and put whole. The list
  // is kept until the next call.
  const std::vector<Rect>& take(const std::vector<DrawCommand>& frame, int width, int height);

  // The pixels no longer hold the frame given last (lost, or a put failed): the next frame
  // differs everywhere.
  void forget();

 private:
  int width_ = 0;
  int height_ = 0;
  std::optional<std::vector<DrawCommand>> shown_;
  // Kept from frame to frame, so that their memory is reused.
  std::vector<Rect> changed_;
  std::vector<Rect> pieces_;
  std::vector<Rect> left_;

  // Adds the part of `box` that no rectangle so far covers, so that none overlaps another.
  void _add(Rect box);
};

// The part of a box in wide coordinates that lies within `bounds`; empty when none does.
inline Rect box_within(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                       Rect bounds) {
  const std::int64_t left = std::max<std::int64_t>(x, bounds.x);
  const std::int64_t top = std::max<std::int64_t>(y, bounds.y);
  const std::int64_t right = std::min<std::int64_t>(x + w, bounds.right());
  const std::int64_t bottom = std::min<std::int64_t>(y + h, bounds.bottom());
  if (right <= left || bottom <= top) {
    return {};
  }
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace seulgi
