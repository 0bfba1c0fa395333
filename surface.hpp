#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace seulgi {

// Shared pixel types of the game family: rectangles, colours and a 32-bit pixel surface that
// both builds draw on with the same code, so tests can read the pixels back.

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Color, Color) = default;
};

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// A coordinate worked out in wider arithmetic, brought back into the int range. Every value a
// real screen gives fits; only impossible rectangles near the limits are clamped.
constexpr int saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  constexpr int right() const { return saturate(std::int64_t{x} + w); }
  constexpr int bottom() const { return saturate(std::int64_t{y} + h); }
  constexpr int centerx() const { return saturate(std::int64_t{x} + w / 2); }
  constexpr int centery() const { return saturate(std::int64_t{y} + h / 2); }
  // Halves truncate toward zero; every inflation in the game uses even amounts.
  constexpr Rect inflate(int dw, int dh) const {
    return {saturate(std::int64_t{x} - dw / 2), saturate(std::int64_t{y} - dh / 2),
            saturate(std::int64_t{w} + dw), saturate(std::int64_t{h} + dh)};
  }
  constexpr bool contains(int px, int py) const {
    return x <= px && px < std::int64_t{x} + w && y <= py && py < std::int64_t{y} + h;
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Where the colour channels sit inside one 32-bit pixel.
struct PixelLayout {
  int r_shift = 16;
  int g_shift = 8;
  int b_shift = 0;
  int a_shift = 24;  // negative: the format has no alpha channel
  friend constexpr bool operator==(const PixelLayout&, const PixelLayout&) = default;
};

inline constexpr PixelLayout XRGB8888{16, 8, 0, -1};
// Byte order R, G, B, A in memory on a little-endian machine (the canvas's ImageData).
inline constexpr PixelLayout RGBA8888_BYTES{0, 8, 16, 24};

// Where a text image has coverage, row by row (surface.cpp).
struct InkSpans;

// Where an image's ink lies, found when it is first needed. A copy starts without: its coverage
// may still be changed before it is drawn.
class InkCache {
 public:
  InkCache() = default;
  InkCache(const InkCache& /*other*/) {}
  InkCache& operator=(const InkCache& other) {
    if (this != &other) {
      spans_.reset();
    }
    return *this;
  }
  ~InkCache() = default;

  const std::shared_ptr<const InkSpans>& spans() const { return spans_; }
  void keep(std::shared_ptr<const InkSpans> spans) const { spans_ = std::move(spans); }

 private:
  mutable std::shared_ptr<const InkSpans> spans_;
};

// One line of rendered text: a coverage mask in one colour. Its coverage is not changed once it
// has been drawn: the first drawing remembers where the ink lies.
struct TextImage {
  int width = 0;
  int height = 0;
  Color color;
  std::vector<std::uint8_t> alpha;  // width * height coverage values, row by row
  InkCache ink;
  friend bool operator==(const TextImage& a, const TextImage& b) {
    return a.width == b.width && a.height == b.height && a.color == b.color && a.alpha == b.alpha;
  }
};

// One call of a drawing operation below with its arguments. A surface that records (either
// window) keeps the frame's commands and draws them only when the frame differs from the last.
struct DrawCommand {
  enum class Kind {
    fill,
    fill_rect,
    blend_rect,
    blend_layer,
    fill_rounded_rect,
    outline_rounded_rect,
    blit_text
  };
  Kind kind = Kind::fill;
  Rect rect;  // blit_text: the image's top-left corner in x and y
  Color color;
  int radius = 0;
  int width = 0;
  int alpha = 0;
  std::shared_ptr<const TextImage> image;
  friend bool operator==(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.rect == b.rect && a.color == b.color && a.radius == b.radius &&
           a.width == b.width && a.alpha == b.alpha &&
           (a.image == b.image || (a.image && b.image && *a.image == *b.image));
  }
};

class Surface {
 public:
  // A surface that owns its pixels.
  Surface(int width, int height, PixelLayout layout = XRGB8888);
  // A view on pixels owned elsewhere (the window's surface); pitch in bytes.
  Surface(std::uint32_t* pixels, int width, int height, int pitch_bytes, PixelLayout layout);

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  Surface(Surface&&) = default;
  Surface& operator=(Surface&&) = default;

  // Points a view at new pixels (the desktop window hands out a new surface after a resize).
  void rebind(std::uint32_t* pixels, int width, int height, int pitch_bytes, PixelLayout layout);

  int width() const { return width_; }
  int height() const { return height_; }
  const PixelLayout& layout() const { return layout_; }
  std::uint32_t* row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_pixels_; }
  const std::uint32_t* row(int y) const {
    return pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_pixels_;
  }
  std::uint32_t map(Color c) const;
  Color unmap(std::uint32_t pixel) const;
  Color get_pixel(int x, int y) const { return unmap(row(y)[x]); }
  void set_pixel(int x, int y, Color c) { row(y)[x] = map(c); }

  // Drawing reaches only the pixels inside the clip: the whole surface until clipped, and again
  // after a rebind. A frame drawn again over only the part that changed is drawn under a clip.
  void clip_to(Rect clip);
  void unclip() { clip_ = {0, 0, width_, height_}; }
  Rect clip() const { return clip_; }

  // While a list is set, the drawing operations append their commands to it instead of drawing.
  void record_into(std::vector<DrawCommand>* commands) { recording_ = commands; }
  std::vector<DrawCommand>* recording() const { return recording_; }

 private:
  std::vector<std::uint32_t> owned_;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_pixels_ = 0;
  PixelLayout layout_;
  Rect clip_;
  std::vector<DrawCommand>* recording_ = nullptr;
};

// Drawing operations; every one clips to the surface's clip.
void fill(Surface& surface, Color color);
void fill_rect(Surface& surface, Rect rect, Color color);
// A layer of `color` at `alpha` (0..255) over `rect`: out = (c * a + d * (255 - a) + 127) / 255.
void blend_rect(Surface& surface, Rect rect, Color color, int alpha);
// A full-surface layer of `color` at `alpha` (0..255) blended over what is there.
void blend_layer(Surface& surface, Color color, int alpha);
// Filled rounded rectangle without anti-aliasing.
void fill_rounded_rect(Surface& surface, Rect rect, int radius, Color color);
// The band of the rounded rectangle within `width` pixels of its edge; never leaves `rect`.
void outline_rounded_rect(Surface& surface, Rect rect, int radius, int width, Color color);
// The colour that a layer of `color` at `alpha` (0..255) over `under` gives, as blend_rect does.
Color blend_color(Color color, Color under, int alpha);
// The first and last rows of `image` that hold any coverage, from where its ink was found on
// its first drawing or question; absent for an image without ink or with too few coverage values.
std::optional<std::pair<int, int>> inked_rows(const TextImage& image);
// Blends a text image with its top-left corner at (x, y). A recording surface keeps a copy.
void blit_text(Surface& surface, const TextImage& image, int x, int y);
// The same for a shared image (a face's remembered one): a recording surface keeps the pointer,
// so an unchanged frame copies no pixels and compares images by identity first.
void blit_text(Surface& surface, const std::shared_ptr<const TextImage>& image, int x, int y);

}  // namespace seulgi
