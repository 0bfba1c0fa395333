/*
 * Moves a keyboard focus among rectangles by arrow key and draws the ring round the focused one.
 * The choice works on centres alone: rectangles lying to the key's side are scored by their
 * distances along and across its direction, and the lowest score wins. When none lies there, a
 * second search over the outermost line of centres gives the answer.
 */
#include "keyboard_nav.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "surface.hpp"

namespace seulgi {

namespace {

// Centres of rectangles anywhere in the int range are at most 2^32 apart: 64 bits hold every
// delta exactly.
using Delta = std::int64_t;

bool _direction_matches(Delta dx, Delta dy, Key key) {
  switch (key) {
    case Key::Left:
      return dx < 0;
    case Key::Right:
      return dx > 0;
    case Key::Up:
      return dy < 0;
    case Key::Down:
      return dy > 0;
    default:
      return false;
  }
}

Delta _primary_delta(Delta dx, Delta dy, Key key) {
  switch (key) {
    case Key::Left:
      return -dx;
    case Key::Right:
      return dx;
    case Key::Up:
      return -dy;
    case Key::Down:
      return dy;
    default:
      return 0;
  }
}

Delta _secondary_delta(Delta dx, Delta dy, Key key) {
  return key == Key::Left || key == Key::Right ? std::abs(dy) : std::abs(dx);
}

std::pair<int, int> _rect_center(const Rect& rect) {
  return {rect.centerx(), rect.centery()};
}

// Nothing lies in the key's direction: the rectangle on the extreme line nearest across it.
int _extreme_line_choice(std::span<const Rect> rects, int cx, int cy, Key key) {
  const bool vertical_line = key == Key::Left || key == Key::Right;
  const bool smallest = key == Key::Left || key == Key::Up;
  auto along = [&](const Rect& r) { return vertical_line ? r.centerx() : r.centery(); };
  auto across = [&](const Rect& r) { return vertical_line ? r.centery() : r.centerx(); };
  int extreme = along(rects.front());
  for (const Rect& r : rects) {
    extreme = smallest ? std::min(extreme, along(r)) : std::max(extreme, along(r));
  }
  const int target = vertical_line ? cy : cx;
  int best = -1;
  Delta best_difference = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (along(rects[i]) != extreme) {
      continue;
    }
    const Delta difference = std::abs(Delta{across(rects[i])} - target);
    if (best < 0 || difference < best_difference) {
      best = static_cast<int>(i);
      best_difference = difference;
    }
  }
  return best;
}

}  // namespace

int move_rect_focus(std::span<const Rect> rects, std::optional<int> current_index, Key key) {
  if (rects.empty()) {
    // With no rectangles 0 is no valid index, so callers must check for an empty span.
    return 0;
  }
  const int count = static_cast<int>(rects.size());
  // A missing or out-of-range index counts as 0, and the search then leaves from there rather than
  // landing on it.
  const int current =
      current_index && *current_index >= 0 && *current_index < count ? *current_index : 0;
  const auto [cx, cy] = _rect_center(rects[current]);

  using Score = std::tuple<Delta, Delta, double, int>;
  std::optional<Score> best;
  for (int i = 0; i < count; ++i) {
    if (i == current) {
      continue;
    }
    const auto [x, y] = _rect_center(rects[i]);
    const Delta dx = Delta{x} - cx;
    const Delta dy = Delta{y} - cy;
    if (!_direction_matches(dx, dy, key)) {
      continue;
    }
    // Tuples compare left to right, so distance along the key decides before distance across: for
    // Right from (0, 0), a centre at (50, 40) beats one at (60, 0). Full ties go to the lower
    // index.
    const Score score{_primary_delta(dx, dy, key), _secondary_delta(dx, dy, key),
                      std::hypot(static_cast<double>(dx), static_cast<double>(dy)), i};
    if (!best || score < *best) {
      best = score;
    }
  }
  if (best) {
    return std::get<3>(*best);
  }
  // For an arrow key the current centre is then on the extreme line itself, so focus stays put or
  // goes to an earlier rectangle with the same centre.
  return _extreme_line_choice(rects, cx, cy, key);
}

void draw_rect_focus(Surface& screen, Rect rect, Color color, int padding, int width, int radius) {
  const int grow = saturate(2 * std::int64_t{padding});
  const Rect focus = rect.inflate(grow, grow);
  // A 100 x 30 ring with radius 18 gets corners of 15; one 12 high would get 6 and is raised to 8.
  const int corner = std::max(8, std::min({radius, focus.w / 2, focus.h / 2}));
  outline_rounded_rect(screen, focus, corner, width, color);
}

}  // namespace seulgi
