#include "platform/frame_changes.hpp"

#include <algorithm>
#include <cstddef>

namespace seulgi {

namespace {

Rect _intersection(Rect a, Rect b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.right(), b.right());
  const int bottom = std::min(a.bottom(), b.bottom());
  if (right <= left || bottom <= top) {
    return {};
  }
  return {left, top, right - left, bottom - top};
}

bool _empty(Rect r) {
  return r.w <= 0 || r.h <= 0;
}

// Whether two rectangles overlap or touch, so that one put of both costs no more than two.
bool _meet(Rect a, Rect b) {
  return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}

Rect _union(Rect a, Rect b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

}  // namespace

Rect command_reach(const DrawCommand& command, Rect bounds) {
  switch (command.kind) {
    case DrawCommand::Kind::fill:
    case DrawCommand::Kind::blend_layer:
      return bounds;
    case DrawCommand::Kind::fill_rect:
    case DrawCommand::Kind::blend_rect:
    case DrawCommand::Kind::fill_rounded_rect:
    case DrawCommand::Kind::outline_rounded_rect:
      return _intersection(command.rect, bounds);
    case DrawCommand::Kind::blit_text:
      if (!command.image) {
        return {};
      }
      return _intersection(
          {command.rect.x, command.rect.y, command.image->width, command.image->height}, bounds);
  }
  return bounds;
}

namespace {

bool _fills_surface(const std::vector<DrawCommand>& frame) {
  return std::any_of(frame.begin(), frame.end(),
                     [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::fill; });
}

// Adds `rect` to rectangles that do not meet one another, joining it with every one it meets.
void _add(std::vector<Rect>& rects, Rect rect) {
  for (auto it = rects.begin(); it != rects.end();) {
    if (_meet(*it, rect)) {
      rect = _union(*it, rect);
      rects.erase(it);
      it = rects.begin();
    } else {
      ++it;
    }
  }
  rects.push_back(rect);
}

}  // namespace

std::vector<Rect> FrameChanges::take(const std::vector<DrawCommand>& frame, int width, int height) {
  const Rect surface{0, 0, std::max(width, 0), std::max(height, 0)};
  const bool comparable = shown_ && width == width_ && height == height_ && _fills_surface(frame);
  width_ = width;
  height_ = height;
  if (!comparable) {
    shown_.reset();
    if (_fills_surface(frame)) {
      shown_ = frame;
    }
    return _empty(surface) ? std::vector<Rect>{} : std::vector<Rect>{surface};
  }
  const std::vector<DrawCommand>& shown = *shown_;
  const std::size_t shorter = std::min(shown.size(), frame.size());
  std::size_t same_start = 0;
  while (same_start < shorter && shown[same_start] == frame[same_start]) {
    ++same_start;
  }
  if (same_start == shown.size() && same_start == frame.size()) {
    return {};
  }
  std::size_t same_end = 0;
  while (same_end < shorter - same_start &&
         shown[shown.size() - 1 - same_end] == frame[frame.size() - 1 - same_end]) {
    ++same_end;
  }
  std::vector<Rect> changed;
  for (const std::vector<DrawCommand>* commands : {&shown, &frame}) {
    for (std::size_t i = same_start; i < commands->size() - same_end; ++i) {
      const Rect reach = command_reach((*commands)[i], surface);
      if (!_empty(reach)) {
        _add(changed, reach);
      }
    }
  }
  shown_ = frame;
  std::sort(changed.begin(), changed.end(),
            [](Rect a, Rect b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  return changed;
}

void FrameChanges::forget() {
  shown_.reset();
}

}  // namespace seulgi
