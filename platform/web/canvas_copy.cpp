#include "platform/web/canvas_copy.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

namespace seulgi {

namespace {

// Unchanged rows between two changed ones that still share one rectangle.
constexpr int JOINED_GAP = 8;

struct Span {
  int first = 0;
  int last = 0;
};

// Pixels compared at a time: one test of four 64-bit words, not eight branches.
constexpr int BLOCK = 8;

std::uint64_t _word(const std::uint32_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

bool _same_block(const std::uint32_t* a, const std::uint32_t* b) {
  return ((_word(a) ^ _word(b)) | (_word(a + 2) ^ _word(b + 2)) | (_word(a + 4) ^ _word(b + 4)) |
          (_word(a + 6) ^ _word(b + 6))) == 0;
}

// The first and last column where two rows differ, or absent when they are the same. Most rows
// of a frame are the same, so the scan from the left is the one that must be quick.
std::optional<Span> _changed_span(const std::uint32_t* shown, const std::uint32_t* drawn,
                                  int width) {
  int first = 0;
  while (first + BLOCK <= width && _same_block(shown + first, drawn + first)) {
    first += BLOCK;
  }
  while (first < width && shown[first] == drawn[first]) {
    ++first;
  }
  if (first == width) {
    return std::nullopt;
  }
  int last = width - 1;
  while (shown[last] == drawn[last]) {
    --last;
  }
  return Span{first, last};
}

}  // namespace

std::vector<Rect> CanvasCopy::take(const Surface& frame) {
  const int width = frame.width();
  const int height = frame.height();
  const auto row_size = static_cast<std::size_t>(std::max(width, 0));
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pixels_.assign(row_size * static_cast<std::size_t>(std::max(height, 0)), 0);
    for (int y = 0; y < height; ++y) {
      std::copy_n(frame.row(y), row_size, pixels_.data() + static_cast<std::size_t>(y) * row_size);
    }
    if (width <= 0 || height <= 0) {
      return {};
    }
    return {Rect{0, 0, width, height}};
  }
  std::vector<Rect> changed;
  std::optional<Rect> band;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* shown = pixels_.data() + static_cast<std::size_t>(y) * row_size;
    const std::uint32_t* drawn = frame.row(y);
    const std::optional<Span> span = _changed_span(shown, drawn, width);
    if (!span) {
      continue;
    }
    std::copy(drawn + span->first, drawn + span->last + 1, shown + span->first);
    if (band && y - band->bottom() <= JOINED_GAP) {
      const int left = std::min(band->x, span->first);
      const int right = std::max(band->right(), span->last + 1);
      *band = Rect{left, band->y, right - left, y + 1 - band->y};
      continue;
    }
    if (band) {
      changed.push_back(*band);
    }
    band = Rect{span->first, y, span->last + 1 - span->first, 1};
  }
  if (band) {
    changed.push_back(*band);
  }
  return changed;
}

void CanvasCopy::forget() {
  width_ = 0;
  height_ = 0;
  pixels_.clear();
}

}  // namespace seulgi
