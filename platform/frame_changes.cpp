/*
 * Works out which rectangles of the surface to redraw by comparing a frame's drawing commands with
 * the last frame's. take() trims the commands equal at both ends, turns the differing ones, old
 * and new, into boxes through command_reach, and hands them to _add, which cuts away what is
 * already listed. Frames that cannot be compared, or that change too much, yield the whole surface
 * instead. The last frame is kept as a copy between calls, so take() must be given the frames in
 * the order they are shown.
 */
#include "platform/frame_changes.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace seulgi {

namespace {

bool _empty(Rect r) {
  return r.w <= 0 || r.h <= 0;
}

inline bool _overlap(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Empty boxes are dropped before they can stretch the bound. The array's size is not checked here:
// one reach may keep at most 8 boxes, just what an outline's four corners and four sides need.
inline void _keep(CommandReach& reach, Rect box) {
  if (_empty(box)) {
    return;
  }
  if (reach.count == 0) {
    reach.bound = box;
  } else {
    const int left = std::min(reach.bound.x, box.x);
    const int top = std::min(reach.bound.y, box.y);
    reach.bound = {left, top, std::max(reach.bound.right(), box.right()) - left,
                   std::max(reach.bound.bottom(), box.bottom()) - top};
  }
  reach.boxes[reach.count++] = box;
}

CommandReach _one(Rect box) {
  CommandReach reach;
  _keep(reach, box);
  return reach;
}

// An outline's band in eight boxes: its four corners, as far in as the larger of its width and
// its radius (round them, the hole it leaves is cut round), and between them its four straight
// stretches, which it paints whole (so that drawing there can start from it).
CommandReach _outline_reach(const DrawCommand& command, Rect bounds) {
  // 64 bits keep sums such as x + w from overflowing for rectangles near the ends of the int
  // range; box_within clips the results back to int.
  const std::int64_t x = command.rect.x;
  const std::int64_t y = command.rect.y;
  const std::int64_t w = command.rect.w;
  const std::int64_t h = command.rect.h;
  if (command.width <= 0 || w <= 0 || h <= 0) {
    return {};
  }
  const std::int64_t band = command.width;
  const std::int64_t radius = std::clamp<std::int64_t>(command.radius, 0, std::min(w, h) / 2);
  const std::int64_t corner = std::max(band, radius);
  // Once the corners meet there is no hole to leave out: at 100 x 60, a radius of 40 is clamped to
  // 30, and two corners fill the height. With radius 10 and width 4 the top side is a box of 80 x
  // 4.
  if (2 * corner >= w || 2 * corner >= h) {
    return _one(box_within(x, y, w, h, bounds));
  }
  const std::int64_t right = x + w - corner;
  const std::int64_t bottom = y + h - corner;
  CommandReach reach;
  for (const std::int64_t top : {y, bottom}) {
    _keep(reach, box_within(x, top, corner, corner, bounds));
    _keep(reach, box_within(right, top, corner, corner, bounds));
  }
  _keep(reach, box_within(x + corner, y, w - 2 * corner, band, bounds));
  _keep(reach, box_within(x + corner, y + h - band, w - 2 * corner, band, bounds));
  _keep(reach, box_within(x, y + corner, band, h - 2 * corner, bounds));
  _keep(reach, box_within(x + w - band, y + corner, band, h - 2 * corner, bounds));
  return reach;
}

// A rounded rectangle in three columns: its corners' and the one between, which it paints whole
// (so that drawing there can start from it).
CommandReach _rounded_reach(const DrawCommand& command, Rect bounds) {
  const std::int64_t x = command.rect.x;
  const std::int64_t y = command.rect.y;
  const std::int64_t w = command.rect.w;
  const std::int64_t h = command.rect.h;
  if (w <= 0 || h <= 0) {
    return {};
  }
  const std::int64_t radius = std::clamp<std::int64_t>(command.radius, 0, std::min(w, h) / 2);
  if (radius == 0 || w - 2 * radius <= 0) {
    return _one(box_within(x, y, w, h, bounds));
  }
  CommandReach reach;
  _keep(reach, box_within(x, y, radius, h, bounds));
  _keep(reach, box_within(x + radius, y, w - 2 * radius, h, bounds));
  _keep(reach, box_within(x + w - radius, y, radius, h, bounds));
  return reach;
}

}  // namespace

bool CommandReach::meets(Rect rect) const {
  if (count == 0 || !_overlap(bound, rect)) {
    return false;
  }
  if (count == 1) {
    return true;
  }
  for (int k = 0; k < count; ++k) {
    if (_overlap(boxes[k], rect)) {
      return true;
    }
  }
  return false;
}

CommandReach command_reach(const DrawCommand& command, Rect bounds) {
  const Rect r = command.rect;
  switch (command.kind) {
    case DrawCommand::Kind::fill:
    case DrawCommand::Kind::blend_layer:
      return _one(bounds);
    case DrawCommand::Kind::fill_rect:
    case DrawCommand::Kind::blend_rect:
      return _one(box_within(r.x, r.y, r.w, r.h, bounds));
    case DrawCommand::Kind::fill_rounded_rect:
      return _rounded_reach(command, bounds);
    case DrawCommand::Kind::outline_rounded_rect:
      return _outline_reach(command, bounds);
    case DrawCommand::Kind::blit_text:
      // The size comes from the image, not the rectangle, so text without one reaches nothing.
      if (!command.image) {
        return {};
      }
      return _one(box_within(r.x, r.y, command.image->width, command.image->height, bounds));
  }
  return _one(bounds);
}

namespace {

// Past this many pieces, or half the surface, a frame is drawn and put whole: each piece costs
// a pass over the commands that meet the changes and a put of its own.
constexpr std::size_t MAX_PIECES = 32;

bool _fills_surface(const std::vector<DrawCommand>& frame) {
  return std::any_of(frame.begin(), frame.end(),
                     [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::fill; });
}

// The parts of `piece` outside `kept`, appended to `out`.
void _subtract(Rect piece, Rect kept, std::vector<Rect>& out) {
  if (!_overlap(piece, kept)) {
    out.push_back(piece);
    return;
  }
  const int top = std::max(piece.y, kept.y);
  const int bottom = std::min(piece.bottom(), kept.bottom());
  // Full-width strips above and below, then the sides between them, so the parts do not overlap: a
  // 10 x 10 piece at the origin minus a 4 x 5 box at (2, 3) leaves 10 x 3, 10 x 2, 2 x 5 and 4 x
  // 5.
  for (const Rect part : {Rect{piece.x, piece.y, piece.w, top - piece.y},
                          Rect{piece.x, bottom, piece.w, piece.bottom() - bottom},
                          Rect{piece.x, top, kept.x - piece.x, bottom - top},
                          Rect{kept.right(), top, piece.right() - kept.right(), bottom - top}}) {
    if (!_empty(part)) {
      out.push_back(part);
    }
  }
}

}  // namespace

void FrameChanges::_add(Rect box) {
  // An outline's boxes never overlap one another, nor do most changes: such a box goes in whole.
  if (std::none_of(changed_.begin(), changed_.end(),
                   [box](Rect kept) { return _overlap(box, kept); })) {
    changed_.push_back(box);
    return;
  }
  pieces_.assign(1, box);
  // Each kept rectangle cuts what the ones before it left; a box wholly covered ends with no
  // pieces and adds nothing.
  for (const Rect& kept : changed_) {
    left_.clear();
    for (const Rect& piece : pieces_) {
      _subtract(piece, kept, left_);
    }
    pieces_.swap(left_);
  }
  changed_.insert(changed_.end(), pieces_.begin(), pieces_.end());
}

const std::vector<Rect>& FrameChanges::take(const std::vector<DrawCommand>& frame, int width,
                                            int height) {
  const Rect surface{0, 0, std::max(width, 0), std::max(height, 0)};
  changed_.clear();
  const auto whole = [this, surface]() -> const std::vector<Rect>& {
    if (!_empty(surface)) {
      changed_.push_back(surface);
    }
    return changed_;
  };
  // shown_ is held only for a frame that filled the surface, so its presence answers for the
  // earlier frame and only the new one is checked.
  const bool comparable = shown_ && width == width_ && height == height_ && _fills_surface(frame);
  width_ = width;
  height_ = height;
  if (!comparable) {
    shown_.reset();
    if (_fills_surface(frame)) {
      shown_ = frame;
    }
    return whole();
  }
  const std::vector<DrawCommand>& shown = *shown_;
  const std::size_t shorter = std::min(shown.size(), frame.size());
  std::size_t same_start = 0;
  while (same_start < shorter && shown[same_start] == frame[same_start]) {
    ++same_start;
  }
  if (same_start == shown.size() && same_start == frame.size()) {
    return changed_;
  }
  std::size_t same_end = 0;
  // Stopping at same_start keeps one command from counting at both ends: A A against A shares one
  // at the start and none at the end, leaving the second A as changed.
  while (same_end < shorter - same_start &&
         shown[shown.size() - 1 - same_end] == frame[frame.size() - 1 - same_end]) {
    ++same_end;
  }
  const bool paired = shown.size() == frame.size();
  std::int64_t area = 0;
  // Both frames count: where an old command drew, what lay beneath must come back, and where a new
  // one draws, it must appear.
  for (const std::vector<DrawCommand>* commands : {&shown, &frame}) {
    for (std::size_t i = same_start; i < commands->size() - same_end; ++i) {
      if (paired && shown[i] == frame[i]) {
        continue;
      }
      const CommandReach reach = command_reach((*commands)[i], surface);
      for (int k = 0; k < reach.count; ++k) {
        area += std::int64_t{reach.boxes[k].w} * reach.boxes[k].h;
        _add(reach.boxes[k]);
      }
      // The area counts overlaps again, so it can overstate the change: on 1440 x 900, a 500 x 700
      // rectangle that changes colour counts twice, as 700000, which is over half of 1296000, and
      // the whole surface is taken.
      if (changed_.size() > MAX_PIECES || 2 * area > std::int64_t{surface.w} * surface.h) {
        // This overwrites what shown refers to, so nothing may read shown after it.
        shown_ = frame;
        changed_.clear();
        return whole();
      }
    }
  }
  shown_ = frame;
  std::sort(changed_.begin(), changed_.end(),
            [](Rect a, Rect b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return changed_;
}

void FrameChanges::forget() {
  shown_.reset();
}

}  // namespace seulgi
