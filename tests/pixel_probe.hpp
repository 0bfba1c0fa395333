#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "surface.hpp"

namespace seulgi {

// Reading drawn pixels back in tests.

// Readable forms for failure messages. (A PrintTo overload would clash with the printers that
// other test files instantiate for the same shared types.)
inline std::string to_text(const Rect& r) {
  std::ostringstream text;
  text << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
  return text.str();
}
inline std::string to_text(const std::vector<Rect>& rects) {
  std::ostringstream text;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    text << (i == 0 ? "" : " ") << to_text(rects[i]);
  }
  return text.str();
}
inline std::string to_text(Color c) {
  std::ostringstream text;
  text << "rgb(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
  return text.str();
}

// Bounding boxes of the 8-connected regions of exactly `color`, ordered top to bottom, then
// left to right. Works on runs of pixels, so whole screens stay quick to read.
inline std::vector<Rect> boxes_of(const Surface& surface, Color color) {
  struct Run {
    int y, begin, end;  // columns [begin, end)
  };
  const std::uint32_t pixel = surface.map(color);
  std::vector<Run> runs;
  std::vector<std::size_t> parent;
  auto root = [&parent](std::size_t i) {
    while (parent[i] != i) {
      parent[i] = parent[parent[i]];
      i = parent[i];
    }
    return i;
  };
  std::size_t previous_row = 0;  // first run of the row above
  for (int y = 0; y < surface.height(); ++y) {
    const std::uint32_t* row = surface.row(y);
    const std::size_t this_row = runs.size();
    for (int x = 0; x < surface.width();) {
      if (row[x] != pixel) {
        ++x;
        continue;
      }
      const int begin = x;
      while (x < surface.width() && row[x] == pixel) {
        ++x;
      }
      const std::size_t index = runs.size();
      runs.push_back({y, begin, x});
      parent.push_back(index);
      for (std::size_t above = previous_row; above < this_row; ++above) {
        // Touching diagonally counts.
        if (runs[above].y == y - 1 && runs[above].begin <= x && begin <= runs[above].end) {
          parent[root(index)] = root(above);
        }
      }
    }
    previous_row = this_row;
  }
  std::vector<std::optional<Rect>> by_root(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    auto& box = by_root[root(i)];
    const Run& r = runs[i];
    if (!box) {
      box = Rect{r.begin, r.y, r.end - r.begin, 1};
      continue;
    }
    const int left = std::min(box->x, r.begin);
    const int right = std::max(box->right(), r.end);
    const int top = std::min(box->y, r.y);
    const int bottom = std::max(box->bottom(), r.y + 1);
    box = Rect{left, top, right - left, bottom - top};
  }
  std::vector<Rect> boxes;
  for (const auto& box : by_root) {
    if (box) {
      boxes.push_back(*box);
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

// Where two surfaces first differ, row by row, or the empty text when they match.
inline std::string first_difference(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return "sizes differ";
  }
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.unmap(a.row(y)[x]) != b.unmap(b.row(y)[x])) {
        std::ostringstream text;
        text << x << "," << y << ": " << to_text(a.get_pixel(x, y)) << " vs "
             << to_text(b.get_pixel(x, y));
        return text.str();
      }
    }
  }
  return {};
}

}  // namespace seulgi
