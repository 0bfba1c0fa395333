#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "surface.hpp"

// Reading drawn pixels back in tests.

// Readable forms for failure messages. (A PrintTo overload would clash with the printers that
// other test files instantiate for the same shared types.)
inline std::string to_text(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h) + ")";
}
inline std::string to_text(const std::vector<Rect>& rects) {
  std::string text;
  for (const Rect& r : rects) {
    text += (text.empty() ? "" : " ") + to_text(r);
  }
  return text;
}
inline std::string to_text(Color c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
         ")";
}

// Bounding boxes of the 8-connected regions of exactly `color`, ordered top to bottom, then
// left to right.
inline std::vector<Rect> boxes_of(const Surface& surface, Color color) {
  const int w = surface.width();
  const int h = surface.height();
  const std::uint32_t pixel = surface.map(color);
  std::vector<bool> seen(static_cast<std::size_t>(w) * h, false);
  std::vector<Rect> boxes;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (seen[y * w + x] || surface.row(y)[x] != pixel) {
        continue;
      }
      int left = x, right = x, top = y, bottom = y;
      seen[y * w + x] = true;
      stack.push_back({x, y});
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
        for (int n = 0; n < 9; ++n) {
          const int nx = px + n % 3 - 1;
          const int ny = py + n / 3 - 1;
          if (nx >= 0 && nx < w && ny >= 0 && ny < h && !seen[ny * w + nx] &&
              surface.row(ny)[nx] == pixel) {
            seen[ny * w + nx] = true;
            stack.push_back({nx, ny});
          }
        }
      }
      boxes.push_back({left, top, right - left + 1, bottom - top + 1});
    }
  }
  std::sort(boxes.begin(), boxes.end(), [](const Rect& a, const Rect& b) {
    return std::tie(a.y, a.x, a.w, a.h) < std::tie(b.y, b.x, b.w, b.h);
  });
  return boxes;
}

// The regions of `color` as text, to compare with to_text of the expected boxes.
inline std::string boxes_text(const Surface& surface, Color color) {
  return to_text(boxes_of(surface, color));
}

// One text row per surface row: '#' where the pixel is `color`, '.' elsewhere.
inline std::vector<std::string> mask_of(const Surface& surface, Color color) {
  std::vector<std::string> rows;
  for (int y = 0; y < surface.height(); ++y) {
    std::string row;
    for (int x = 0; x < surface.width(); ++x) {
      row += surface.get_pixel(x, y) == color ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// The first pixel, row by row, where two surfaces of equal size differ.
inline std::optional<Point> first_difference(const Surface& a, const Surface& b) {
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      if (a.get_pixel(x, y) != b.get_pixel(x, y)) {
        return Point{x, y};
      }
    }
  }
  if (a.width() != b.width() || a.height() != b.height()) {
    return Point{std::min(a.width(), b.width()), std::min(a.height(), b.height())};
  }
  return std::nullopt;
}

inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
