#include "surface.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace seulgi {

// Pixel rule of the rounded shapes: a pixel belongs to a shape when its centre (x + 0.5, y + 0.5)
// lies inside it, the edge included. The shape of (rect, r) is the rect with each corner cut to a
// quarter circle of radius r about the point r pixels in from both sides of that corner. An
// outline of width w is that shape minus the shape of (rect inset by w, max(0, r - w)); the two
// share their corner centres, so the band follows the curve and never leaves the rect. Inside
// tests use doubled integer coordinates, so the four corners mirror each other exactly.

Surface::Surface(int width, int height, PixelLayout layout)
    : owned_(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height)),
      pixels_(owned_.data()),
      width_(std::max(0, width)),
      height_(std::max(0, height)),
      pitch_pixels_(std::max(0, width)),
      layout_(layout),
      clip_{0, 0, width_, height_} {}

Surface::Surface(std::uint32_t* pixels, int width, int height, int pitch_bytes,
                 PixelLayout layout) {
  rebind(pixels, width, height, pitch_bytes, layout);
}

void Surface::rebind(std::uint32_t* pixels, int width, int height, int pitch_bytes,
                     PixelLayout layout) {
  owned_ = {};
  pixels_ = pixels;
  width_ = pixels != nullptr ? std::max(0, width) : 0;
  height_ = pixels != nullptr ? std::max(0, height) : 0;
  pitch_pixels_ = pitch_bytes / static_cast<int>(sizeof(std::uint32_t));
  layout_ = layout;
  unclip();
}

void Surface::clip_to(Rect clip) {
  const int left = std::clamp(clip.x, 0, width_);
  const int top = std::clamp(clip.y, 0, height_);
  const int right = std::clamp(clip.right(), left, width_);
  const int bottom = std::clamp(clip.bottom(), top, height_);
  clip_ = {left, top, right - left, bottom - top};
}

std::uint32_t Surface::map(Color c) const {
  std::uint32_t pixel = (std::uint32_t{c.r} << layout_.r_shift) |
                        (std::uint32_t{c.g} << layout_.g_shift) |
                        (std::uint32_t{c.b} << layout_.b_shift);
  if (layout_.a_shift >= 0) {
    pixel |= std::uint32_t{255} << layout_.a_shift;
  }
  return pixel;
}

Color Surface::unmap(std::uint32_t pixel) const {
  return {static_cast<std::uint8_t>(pixel >> layout_.r_shift),
          static_cast<std::uint8_t>(pixel >> layout_.g_shift),
          static_cast<std::uint8_t>(pixel >> layout_.b_shift)};
}

namespace {

// Columns [begin, end) of one row, before clipping; wide enough for any rect's edges.
struct Span {
  std::int64_t begin = 0;
  std::int64_t end = 0;
};

void _fill_span(Surface& surface, int y, Span span, std::uint32_t pixel) {
  const Rect clip = surface.clip();
  const auto begin = static_cast<int>(std::clamp<std::int64_t>(span.begin, clip.x, clip.right()));
  const auto end = static_cast<int>(std::clamp<std::int64_t>(span.end, clip.x, clip.right()));
  if (begin < end) {
    std::fill_n(surface.row(y) + begin, end - begin, pixel);
  }
}

std::int64_t _isqrt(std::int64_t n) {
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) {
    --root;
  }
  while ((root + 1) * (root + 1) <= n) {
    ++root;
  }
  return root;
}

// Pixels cut from each side of the row `from_edge` rows in from the top or bottom of a shape of
// corner radius `radius`.
std::int64_t _corner_inset(std::int64_t radius, std::int64_t from_edge) {
  // Doubled distance from the row's centre to the corner centres' row; a row whose centre is not
  // above it is full width.
  const std::int64_t dy2 = 2 * radius - (2 * from_edge + 1);
  if (dy2 <= 0) {
    return 0;
  }
  // Pixel i from the side is inside when (2r - 2i - 1)^2 + dy2^2 <= (2r)^2, that is when
  // 2i >= 2r - 1 - s with s = floor(sqrt((2r)^2 - dy2^2)).
  const std::int64_t r2 = 2 * radius;
  const std::int64_t s = _isqrt(r2 * r2 - dy2 * dy2);
  const std::int64_t need = r2 - 1 - s;
  return need <= 0 ? 0 : (need + 1) / 2;
}

// Radii up to this keep their rows' insets in a table, made on first use: the game's corners
// are a few radii drawn every frame, and a square root per row costs more than the row's pixels
// in a corner drawn under a small clip.
constexpr std::int64_t MAX_TABLED_RADIUS = 256;

// The insets of the rows 0 .. radius - 1 from the edge (the rows past them are full width).
const std::vector<std::int32_t>& _corner_insets(std::int64_t radius) {
  thread_local std::array<std::vector<std::int32_t>, MAX_TABLED_RADIUS + 1> tables;
  std::vector<std::int32_t>& table = tables[static_cast<std::size_t>(radius)];
  if (table.empty()) {
    for (std::int64_t from_edge = 0; from_edge < radius; ++from_edge) {
      table.push_back(static_cast<std::int32_t>(_corner_inset(radius, from_edge)));
    }
  }
  return table;
}

// A rect with its corner radius already clamped to half the shorter side. Held in 64 bits, so
// that insetting a rect near the int limits cannot overflow.
struct RoundedShape {
  std::int64_t x = 0;
  std::int64_t y = 0;
  std::int64_t w = 0;
  std::int64_t h = 0;
  std::int64_t radius = 0;
  // The rows' insets, when the radius has a table.
  const std::vector<std::int32_t>* insets = nullptr;

  RoundedShape(std::int64_t x0, std::int64_t y0, std::int64_t width, std::int64_t height,
               std::int64_t requested)
      : x(x0),
        y(y0),
        w(width),
        h(height),
        radius(
            std::clamp<std::int64_t>(requested, 0, std::max<std::int64_t>(0, std::min(w, h) / 2))),
        insets(radius <= MAX_TABLED_RADIUS ? &_corner_insets(radius) : nullptr) {}
  RoundedShape(Rect r, int requested) : RoundedShape(r.x, r.y, r.w, r.h, requested) {}

  bool empty() const { return w <= 0 || h <= 0; }

  // The shape's columns on screen row `row`, or absent when the row misses the shape.
  std::optional<Span> span(int row) const {
    const std::int64_t j = row - y;
    if (empty() || j < 0 || j >= h) {
      return std::nullopt;
    }
    const std::int64_t inset = _row_inset(std::min(j, h - 1 - j));
    return Span{x + inset, x + w - inset};
  }

 private:
  std::int64_t _row_inset(std::int64_t from_edge) const {
    if (from_edge >= radius) {
      return 0;
    }
    return insets != nullptr ? (*insets)[static_cast<std::size_t>(from_edge)]
                             : _corner_inset(radius, from_edge);
  }
};

std::uint8_t _blend(int c, int d, int alpha) {
  return static_cast<std::uint8_t>((c * alpha + d * (255 - alpha) + 127) / 255);
}

// The blend of `c` over every possible channel value d.
using BlendTable = std::array<std::uint8_t, 256>;

BlendTable _blend_table(std::uint8_t c, int alpha) {
  BlendTable table{};
  for (int d = 0; d < 256; ++d) {
    table[d] = _blend(c, d, alpha);
  }
  return table;
}

// A recording surface (either window) keeps the call to draw it later, if at all.
bool _recorded(Surface& surface, DrawCommand::Kind kind, Rect rect = {}, Color color = {},
               int radius = 0, int width = 0, int alpha = 0) {
  std::vector<DrawCommand>* commands = surface.recording();
  if (commands == nullptr) {
    return false;
  }
  commands->push_back(DrawCommand{kind, rect, color, radius, width, alpha, nullptr});
  return true;
}

}  // namespace

void fill(Surface& surface, Color color) {
  if (_recorded(surface, DrawCommand::Kind::fill, {}, color)) {
    return;
  }
  fill_rect(surface, {0, 0, surface.width(), surface.height()}, color);
}

void fill_rect(Surface& surface, Rect rect, Color color) {
  if (_recorded(surface, DrawCommand::Kind::fill_rect, rect, color)) {
    return;
  }
  const std::uint32_t pixel = surface.map(color);
  const int top = std::max(surface.clip().y, rect.y);
  const int bottom = std::min(surface.clip().bottom(), rect.bottom());
  for (int y = top; y < bottom; ++y) {
    _fill_span(surface, y, {rect.x, rect.right()}, pixel);
  }
}

void blend_rect(Surface& surface, Rect rect, Color color, int alpha) {
  if (_recorded(surface, DrawCommand::Kind::blend_rect, rect, color, 0, 0, alpha)) {
    return;
  }
  alpha = std::clamp(alpha, 0, 255);
  const BlendTable red = _blend_table(color.r, alpha);
  const BlendTable green = _blend_table(color.g, alpha);
  const BlendTable blue = _blend_table(color.b, alpha);
  const int rs = surface.layout().r_shift;
  const int gs = surface.layout().g_shift;
  const int bs = surface.layout().b_shift;
  const int as = surface.layout().a_shift;
  const std::uint32_t alpha_bits = as >= 0 ? std::uint32_t{255} << as : 0;
  const int left = std::max(surface.clip().x, rect.x);
  const int right = std::min(surface.clip().right(), rect.right());
  const int top = std::max(surface.clip().y, rect.y);
  const int bottom = std::min(surface.clip().bottom(), rect.bottom());
  if (left >= right || top >= bottom) {
    return;
  }
  auto blend = [&](std::uint32_t d) {
    return (std::uint32_t{red[(d >> rs) & 0xFF]} << rs) |
           (std::uint32_t{green[(d >> gs) & 0xFF]} << gs) |
           (std::uint32_t{blue[(d >> bs) & 0xFF]} << bs) | alpha_bits;
  };
  // Most of a frame is runs of one colour (the background, a panel), so the last pixel's
  // result is kept.
  std::uint32_t last_in = surface.row(top)[left];
  std::uint32_t last_out = blend(last_in);
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* pixel = surface.row(y) + left;
    std::uint32_t* const end = surface.row(y) + right;
    for (; pixel != end; ++pixel) {
      if (*pixel != last_in) {
        last_in = *pixel;
        last_out = blend(last_in);
      }
      *pixel = last_out;
    }
  }
}

void blend_layer(Surface& surface, Color color, int alpha) {
  if (_recorded(surface, DrawCommand::Kind::blend_layer, {}, color, 0, 0, alpha)) {
    return;
  }
  blend_rect(surface, {0, 0, surface.width(), surface.height()}, color, alpha);
}

namespace {

// Spans of one pixel within the clip as read once: as far as the compiler knows, any pixel
// written may change the surface's own fields, which would have them read again for each span
// of a shape's many short rows.
struct ClippedSpans {
  ClippedSpans(const Surface& surface, std::uint32_t pixel)
      : left(surface.clip().x), right(surface.clip().right()), pixel(pixel) {}

  void fill(std::uint32_t* row, std::int64_t begin, std::int64_t end) const {
    begin = std::max(begin, left);
    end = std::min(end, right);
    if (begin < end) {
      std::fill(row + begin, row + end, pixel);
    }
  }

  std::int64_t left;
  std::int64_t right;
  std::uint32_t pixel;
};

}  // namespace

void fill_rounded_rect(Surface& surface, Rect rect, int radius, Color color) {
  if (_recorded(surface, DrawCommand::Kind::fill_rounded_rect, rect, color, radius)) {
    return;
  }
  const RoundedShape shape(rect, radius);
  const ClippedSpans spans(surface, surface.map(color));
  const int top = std::max(surface.clip().y, rect.y);
  const int bottom = std::min(surface.clip().bottom(), rect.bottom());
  for (int y = top; y < bottom; ++y) {
    if (const auto span = shape.span(y)) {
      spans.fill(surface.row(y), span->begin, span->end);
    }
  }
}

void outline_rounded_rect(Surface& surface, Rect rect, int radius, int width, Color color) {
  if (_recorded(surface, DrawCommand::Kind::outline_rounded_rect, rect, color, radius, width)) {
    return;
  }
  if (width <= 0) {
    return;
  }
  const RoundedShape outer(rect, radius);
  const std::int64_t inset = width;
  const RoundedShape inner(outer.x + inset, outer.y + inset, outer.w - 2 * inset,
                           outer.h - 2 * inset, std::max<std::int64_t>(0, outer.radius - inset));
  const ClippedSpans spans(surface, surface.map(color));
  const int top = std::max(surface.clip().y, rect.y);
  const int bottom = std::min(surface.clip().bottom(), rect.bottom());
  for (int y = top; y < bottom; ++y) {
    const auto band = outer.span(y);
    if (!band) {
      continue;
    }
    std::uint32_t* row = surface.row(y);
    if (const auto hole = inner.span(y)) {
      spans.fill(row, band->begin, hole->begin);
      spans.fill(row, hole->end, band->end);
    } else {
      spans.fill(row, band->begin, band->end);
    }
  }
}

Color blend_color(Color color, Color under, int alpha) {
  alpha = std::clamp(alpha, 0, 255);
  return {_blend(color.r, under.r, alpha), _blend(color.g, under.g, alpha),
          _blend(color.b, under.b, alpha)};
}

namespace {

bool _recorded_text(Surface& surface, std::shared_ptr<const TextImage> image, int x, int y) {
  std::vector<DrawCommand>* commands = surface.recording();
  if (commands == nullptr) {
    return false;
  }
  const Color color = image->color;
  commands->push_back(
      DrawCommand{DrawCommand::Kind::blit_text, {x, y, 0, 0}, color, 0, 0, 0, std::move(image)});
  return true;
}

}  // namespace

struct InkSpans {
  // Columns [begin, end) of one row that hold all its coverage between them.
  struct Span {
    std::int32_t begin = 0;
    std::int32_t end = 0;
  };
  // Row y's spans are spans[first[y]] up to spans[first[y + 1]].
  std::vector<std::size_t> first;
  std::vector<Span> spans;
  // What the spans were found in, so that spans of other coverage are never used.
  const std::uint8_t* alpha = nullptr;
  int width = 0;
  int height = 0;
};

namespace {

// Empty runs shorter than this are drawn through (their pixels stay as they are): a span costs
// more than the few pixels it would skip.
constexpr int MIN_GAP = 16;

std::shared_ptr<const InkSpans> _find_ink(const TextImage& image) {
  auto ink = std::make_shared<InkSpans>();
  ink->alpha = image.alpha.data();
  ink->width = image.width;
  ink->height = image.height;
  for (int y = 0; y < image.height; ++y) {
    ink->first.push_back(ink->spans.size());
    const std::uint8_t* row = image.alpha.data() + static_cast<std::size_t>(y) * image.width;
    int x = 0;
    while (x < image.width) {
      while (x < image.width && row[x] == 0) {
        ++x;
      }
      if (x == image.width) {
        break;
      }
      const int begin = x;
      int last = x;
      for (int gap = 0; x < image.width && gap < MIN_GAP; ++x) {
        gap = row[x] == 0 ? gap + 1 : 0;
        last = row[x] != 0 ? x : last;
      }
      ink->spans.push_back({begin, last + 1});
      x = last + 1;
    }
  }
  ink->first.push_back(ink->spans.size());
  return ink;
}

bool _complete(const TextImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.alpha.size() >=
             static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

// Of a complete image.
const InkSpans& _ink(const TextImage& image) {
  const auto& known = image.ink.spans();
  // Spans found in other coverage (resized, or reassigned) are found again.
  if (!known || known->alpha != image.alpha.data() || known->width != image.width ||
      known->height != image.height) {
    image.ink.keep(_find_ink(image));
  }
  return *image.ink.spans();
}

// The pixel that coverage `a` of `color` gives over `under`.
std::uint32_t _text_pixel(const Surface& surface, Color color, std::uint32_t under, int a) {
  if (a == 0) {
    return under;
  }
  return surface.map(a == 255 ? color : blend_color(color, surface.unmap(under), a));
}

}  // namespace

void blit_text(Surface& surface, const TextImage& image, int x, int y) {
  if (surface.recording() != nullptr) {
    _recorded_text(surface, std::make_shared<TextImage>(image), x, y);
    return;
  }
  // An image without pixels, or with fewer coverage values than its size needs, draws nothing.
  if (!_complete(image)) {
    return;
  }
  const Rect clip = surface.clip();
  const int left = std::max(clip.x, x);
  const int right =
      static_cast<int>(std::min<std::int64_t>(clip.right(), std::int64_t{x} + image.width));
  const int top = std::max(clip.y, y);
  const int bottom =
      static_cast<int>(std::min<std::int64_t>(clip.bottom(), std::int64_t{y} + image.height));
  if (left >= right || top >= bottom) {
    return;
  }
  const Color color = image.color;
  // Text lies on plain panels, so nearly every pixel under an image is the one colour that the
  // first inked pixel meets: its pixels for all 256 coverage values are worked out once and
  // looked up without a branch on the coverage. Any other pixel is blended on its own.
  std::array<std::uint32_t, 256> over_plain{};
  std::uint32_t plain = 0;
  bool has_plain = false;
  const auto draw_span = [&](std::uint32_t* out, const std::uint8_t* in, std::int64_t n) {
    if (!has_plain) {
      has_plain = true;
      plain = out[0];
      for (int a = 0; a < 256; ++a) {
        over_plain[a] = _text_pixel(surface, color, plain, a);
      }
    }
    std::uint32_t differs = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      differs |= out[k] ^ plain;
    }
    if (differs == 0) {
      for (std::int64_t k = 0; k < n; ++k) {
        out[k] = over_plain[in[k]];
      }
      return;
    }
    for (std::int64_t k = 0; k < n; ++k) {
      out[k] = out[k] == plain ? over_plain[in[k]] : _text_pixel(surface, color, out[k], in[k]);
    }
  };
  // Only the spans that hold coverage are visited: most of a line's image is empty background
  // around and between the glyphs.
  const InkSpans& ink = _ink(image);
  for (int sy = top; sy < bottom; ++sy) {
    std::uint32_t* out = surface.row(sy);
    const std::int64_t iy = std::int64_t{sy} - y;
    const std::uint8_t* in = image.alpha.data() + iy * image.width;
    for (std::size_t i = ink.first[iy]; i < ink.first[iy + 1]; ++i) {
      const std::int64_t begin = std::max<std::int64_t>(ink.spans[i].begin, left - std::int64_t{x});
      const std::int64_t end = std::min<std::int64_t>(ink.spans[i].end, right - std::int64_t{x});
      if (begin < end) {
        draw_span(out + (x + begin), in + begin, end - begin);
      }
    }
  }
}

std::optional<std::pair<int, int>> inked_rows(const TextImage& image) {
  if (!_complete(image)) {
    return std::nullopt;
  }
  const InkSpans& ink = _ink(image);
  if (ink.spans.empty()) {
    return std::nullopt;
  }
  int first = 0;
  while (ink.first[first] == ink.first[first + 1]) {
    ++first;
  }
  int last = image.height - 1;
  while (ink.first[last] == ink.first[last + 1]) {
    --last;
  }
  return std::pair{first, last};
}

void blit_text(Surface& surface, const std::shared_ptr<const TextImage>& image, int x, int y) {
  if (!image || _recorded_text(surface, image, x, y)) {
    return;
  }
  blit_text(surface, *image, x, y);
}

}  // namespace seulgi
