#include "game/answer_mark.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace seulgi {

namespace {

struct Stroke {
  double x0, y0, x1, y1;  // in units of the diameter
};

// The tick's short and long strokes, and the cross's two, inside the unit badge.
constexpr std::array<Stroke, 2> TICK{{{0.27, 0.52, 0.43, 0.68}, {0.43, 0.68, 0.74, 0.34}}};
constexpr std::array<Stroke, 2> CROSS{{{0.32, 0.32, 0.68, 0.68}, {0.68, 0.32, 0.32, 0.68}}};
constexpr double STROKE_WIDTH = 0.13;

double _distance(double px, double py, const Stroke& s) {
  const double dx = s.x1 - s.x0;
  const double dy = s.y1 - s.y0;
  const double along =
      std::clamp(((px - s.x0) * dx + (py - s.y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (s.x0 + along * dx), py - (s.y0 + along * dy));
}

}  // namespace

std::shared_ptr<const TextImage> answer_mark_symbol(AnswerMark mark, int diameter) {
  // The same few badges are drawn every frame of every message.
  static std::map<std::pair<AnswerMark, int>, std::shared_ptr<const TextImage>> made;
  const int size = std::max(1, diameter);
  auto& kept = made[{mark, size}];
  if (kept) {
    return kept;
  }
  auto image = std::make_shared<TextImage>();
  image->width = size;
  image->height = size;
  image->color = {255, 255, 255};
  image->alpha.assign(static_cast<std::size_t>(size) * size, 0);
  const auto& strokes = mark == AnswerMark::RIGHT ? TICK : CROSS;
  const double half_width = STROKE_WIDTH * size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double nearest = size;
      for (const Stroke& stroke : strokes) {
        nearest = std::min(nearest, _distance((x + 0.5) / size, (y + 0.5) / size, stroke) * size);
      }
      // One pixel of soft edge, like the faces' anti-aliasing.
      const double cover = std::clamp(half_width - nearest + 0.5, 0.0, 1.0);
      image->alpha[static_cast<std::size_t>(y) * size + x] =
          static_cast<std::uint8_t>(std::lround(cover * 255));
    }
  }
  kept = std::move(image);
  return kept;
}

void draw_answer_mark(Surface& screen, AnswerMark mark, int x, int y, int diameter, Color color) {
  fill_rounded_rect(screen, {x, y, diameter, diameter}, diameter / 2, color);
  blit_text(screen, answer_mark_symbol(mark, diameter), x, y);
}

}  // namespace seulgi
