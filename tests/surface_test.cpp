/*
 * Checks the software drawing operations on `Surface` pixel by pixel, along with `Rect`
 * arithmetic, pixel layouts and borrowed or moved pixel storage. Expected results come from small
 * hand-drawn masks, worked numbers, or slow reference functions that state a rule directly:
 * `in_rounded` and `in_band` for shapes, `blit_pixel_by_pixel` for text. A typical test paints a
 * known background, draws on it, and then compares single pixels, masks or bounding boxes.
 * Clipping is tested by drawing the same thing twice, once cut off and once with room or without a
 * clip, and comparing the overlap.
 */
#include "surface.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/frame_recorder.hpp"
#include "tests/pixel_probe.hpp"
#include "tests/random_drawing.hpp"

namespace seulgi {

namespace {

// `BG` and `INK` differ in each channel, so a blend of the two moves red, green and blue by
// different amounts and a swapped channel shows up.
constexpr Color BG{10, 20, 30};
constexpr Color INK{200, 100, 0};

Surface blank(int w, int h, Color color = BG) {
  Surface surface(w, h);
  fill(surface, color);
  return surface;
}

// Brute-force reading of the pixel rule: the pixel's centre lies within `r` of the rect shrunk
// by `r` on every side (the corner circles' centres), radius clamped to half the shorter side.
bool in_rounded(Rect rect, int r, int px, int py) {
  // An empty or negative rect contains no pixel. Returning here also keeps the clamps below valid,
  // since their upper bound must not lie under the lower one; `in_band` relies on it when the band
  // leaves no inner rect.
  if (rect.w <= 0 || rect.h <= 0) {
    return false;
  }
  r = std::clamp(r, 0, std::min(rect.w, rect.h) / 2);
  const double cx = px + 0.5;
  const double cy = py + 0.5;
  if (cx < rect.x || cx > rect.right() || cy < rect.y || cy > rect.bottom()) {
    return false;
  }
  // (qx, qy) is the nearest point of the shrunk rect. For rect {1, 1, 14, 10} and radius 5, pixel
  // (4, 1) has centre (4.5, 1.5) and nearest point (6, 6): 2.25 + 20.25 = 22.5 is within 25, so it
  // is inside. Pixel (3, 1) gives 6.25 + 20.25 = 26.5 and is outside. Beside a straight edge one
  // of the two differences is zero.
  const double qx = std::clamp(cx, double(rect.x + r), double(rect.right() - r));
  const double qy = std::clamp(cy, double(rect.y + r), double(rect.bottom() - r));
  return (cx - qx) * (cx - qx) + (cy - qy) * (cy - qy) <= double(r) * r;
}

// A pixel is in the band when it is in the outer shape but not in the same shape moved in by
// `width`. The inner radius shrinks by `width` too, so both arcs keep the same centre: {1, 1, 14,
// 10} with radius 5 and width 2 has the hole {3, 3, 10, 6} with radius 3. When the width uses up
// the rect, the hole is empty and the band is the whole shape.
bool in_band(Rect rect, int r, int width, int px, int py) {
  const int clamped = std::clamp(r, 0, std::min(rect.w, rect.h) / 2);
  const Rect inner{rect.x + width, rect.y + width, rect.w - 2 * width, rect.h - 2 * width};
  return in_rounded(rect, r, px, py) && !in_rounded(inner, std::max(0, clamped - width), px, py);
}

// The pictures fix the exact corner steps by hand, independently of `in_rounded`. The one-pixel
// border of dots also shows that nothing spills outside the rect.
TEST(RoundedRect, FilledAndOutlinedCornersFollowTheQuarterCircle) {
  Surface filled = blank(16, 12);
  fill_rounded_rect(filled, {1, 1, 14, 10}, 5, INK);
  const std::vector<std::string> filled_picture = {
      "................",  //
      "....########....",  //
      "..############..",  //
      "..############..",  //
      ".##############.",  //
      ".##############.",  //
      ".##############.",  //
      ".##############.",  //
      "..############..",  //
      "..############..",  //
      "....########....",  //
      "................",  //
  };
  EXPECT_EQ(mask_of(filled, INK), filled_picture);

  Surface outlined = blank(16, 12);
  outline_rounded_rect(outlined, {1, 1, 14, 10}, 5, 2, INK);
  const std::vector<std::string> outlined_picture = {
      "................",  //
      "....########....",  //
      "..############..",  //
      "..##........##..",  //
      ".##..........##.",  //
      ".##..........##.",  //
      ".##..........##.",  //
      ".##..........##.",  //
      "..##........##..",  //
      "..############..",  //
      "....########....",  //
      "................",  //
  };
  EXPECT_EQ(mask_of(outlined, INK), outlined_picture);
}

// Size of the rect, the radius asked for, which may exceed what fits, and the width of the
// outline.
struct ShapeCase {
  int w, h, radius, width;
};

TEST(RoundedRect, ShapesMatchThePixelRuleAndMirrorInBothAxes) {
  // Odd and even sizes are mixed because an odd side has a middle pixel and an even one does not.
  // {9, 9, 100, 3} needs its radius cut to 4, {7, 20, 0, 2} has square corners, and in {30, 12, 6,
  // 6} the two 6-pixel bands meet and leave no hole.
  const ShapeCase cases[] = {
      {10, 10, 5, 1},
      {11, 7, 3, 2},
      {40, 30, 18, 4},
      {25, 17, 8, 1},
      {9, 9, 100, 3},
      {7, 20, 0, 2},
      {30, 12, 6, 6},
      {33, 21, 10, 3},
      {64, 48, 18, 7},
      {5, 3, 2, 1},
      // Corners of the largest radii kept in a table of insets, and just past them.
      {512, 530, 256, 6},
      {514, 520, 257, 4},
      {700, 600, 300, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " r" << c.radius << " w" << c.width);
    // The rect sits 3 pixels from the left and right edges and 2 from the top and bottom, so the
    // loops below also visit pixels around the shape and would catch ink outside it.
    const Rect rect{3, 2, c.w, c.h};
    Surface filled = blank(c.w + 6, c.h + 4);
    Surface outlined = blank(c.w + 6, c.h + 4);
    fill_rounded_rect(filled, rect, c.radius, INK);
    outline_rounded_rect(outlined, rect, c.radius, c.width, INK);
    for (int y = 0; y < filled.height(); ++y) {
      for (int x = 0; x < filled.width(); ++x) {
        // Comparing two booleans checks both directions at once: a missing pixel and an extra one
        // each fail. The ASSERT form stops at the first difference instead of reporting thousands
        // for the large shapes.
        ASSERT_EQ(filled.get_pixel(x, y) == INK, in_rounded(rect, c.radius, x, y)) << x << "," << y;
        ASSERT_EQ(outlined.get_pixel(x, y) == INK, in_band(rect, c.radius, c.width, x, y))
            << x << "," << y;
      }
    }
    const auto filled_mask = mask_of(filled, INK);
    const auto outlined_mask = mask_of(outlined, INK);
    for (const auto* mask : {&filled_mask, &outlined_mask}) {
      for (int j = 0; j < c.h; ++j) {
        for (int i = 0; i < c.w; ++i) {
          // Column i is compared with column w - 1 - i and row j with row h - 1 - j, both counted
          // from the rect's own corner. This makes the symmetry a separate check from the
          // centre-distance rule.
          const char here = (*mask)[rect.y + j][rect.x + i];
          ASSERT_EQ(here, (*mask)[rect.y + j][rect.x + c.w - 1 - i]) << i << "," << j;
          ASSERT_EQ(here, (*mask)[rect.y + c.h - 1 - j][rect.x + i]) << i << "," << j;
        }
      }
    }
  }
}

TEST(RoundedRect, OutlineBandIsInsideTheRectAndAsWideAsAsked) {
  for (int width : {1, 2, 3, 4}) {
    SCOPED_TRACE(width);
    const Rect rect{5, 5, 40, 30};
    Surface surface = blank(50, 40);
    outline_rounded_rect(surface, rect, 10, width, INK);
    const auto boxes = boxes_of(surface, INK);
    ASSERT_EQ(boxes.size(), 1u);
    // The bounding box of the ink equals the rect, so the band grows inwards from the edge rather
    // than straddling it.
    EXPECT_EQ(to_text(boxes.front()), to_text(rect));
    // Along the straight middle of each side the band holds exactly `width` pixels.
    const int mid_y = rect.centery();
    const int mid_x = rect.centerx();
    // `d` counts inwards from each side and runs two pixels past the band, so a band that is too
    // thick fails as well as one that is too thin. The right and bottom edges are exclusive, hence
    // the extra - 1.
    for (int d = 0; d < width + 2; ++d) {
      const bool inside_band = d < width;
      EXPECT_EQ(surface.get_pixel(rect.x + d, mid_y) == INK, inside_band) << d;
      EXPECT_EQ(surface.get_pixel(rect.right() - 1 - d, mid_y) == INK, inside_band) << d;
      EXPECT_EQ(surface.get_pixel(mid_x, rect.y + d) == INK, inside_band) << d;
      EXPECT_EQ(surface.get_pixel(mid_x, rect.bottom() - 1 - d) == INK, inside_band) << d;
    }
  }
}

// Half the shorter side of the 20 x 10 rect is 5, so radius 100 must draw the same as radius 5. At
// the other end a negative radius must draw the same as square corners.
TEST(RoundedRect, RadiusIsClampedToHalfTheShorterSide) {
  const Rect rect{1, 1, 20, 10};
  Surface huge = blank(22, 12);
  Surface half = blank(22, 12);
  fill_rounded_rect(huge, rect, 100, INK);
  fill_rounded_rect(half, rect, 5, INK);
  EXPECT_EQ(mask_of(huge, INK), mask_of(half, INK));

  Surface negative = blank(22, 12);
  Surface square = blank(22, 12);
  outline_rounded_rect(negative, rect, -4, 2, INK);
  outline_rounded_rect(square, rect, 0, 2, INK);
  EXPECT_EQ(mask_of(negative, INK), mask_of(square, INK));
}

// Covers zero width, negative height, negative width and an outline of width zero on an otherwise
// good rect. All four calls share one surface, so ink from any of them fails the final check.
TEST(RoundedRect, EmptyRectOrZeroWidthDrawsNothing) {
  Surface surface = blank(20, 20);
  fill_rounded_rect(surface, {5, 5, 0, 8}, 3, INK);
  fill_rounded_rect(surface, {5, 5, 8, -2}, 3, INK);
  outline_rounded_rect(surface, {5, 5, 8, 8}, 3, 0, INK);
  fill_rect(surface, {5, 5, -3, 4}, INK);
  EXPECT_TRUE(boxes_of(surface, INK).empty());
}

// Each operation drawn partly off a small surface gives the same pixels as the matching window
// of a surface large enough to hold it all.
TEST(Drawing, ClipsAtTheSurfaceEdges) {
  TextImage text{13, 5, INK, {}};
  // 37 has no factor in common with 256, so the 65 pixels get 65 different coverage values,
  // starting with 0. A row or column read from the wrong place after clipping therefore changes
  // the result.
  for (int i = 0; i < 13 * 5; ++i) {
    text.alpha.push_back(static_cast<std::uint8_t>(i * 37 % 256));
  }
  // Each entry draws one operation with its top left corner at the given point, so the loop below
  // can place the same drawing on both surfaces.
  const std::vector<std::pair<std::string, std::function<void(Surface&, Point)>>> operations = {
      {"fill_rect",
       [](Surface& s, Point o) {
         fill_rect(s, {o.x, o.y, 13, 9}, INK);
       }},
      {"fill_rounded_rect",
       [](Surface& s, Point o) {
         fill_rounded_rect(s, {o.x, o.y, 13, 9}, 4, INK);
       }},
      {"outline_rounded_rect",
       [](Surface& s, Point o) {
         outline_rounded_rect(s, {o.x, o.y, 13, 9}, 4, 2, INK);
       }},
      {"blit_text", [&text](Surface& s, Point o) { blit_text(s, text, o.x, o.y); }},
  };
  // The offsets cut the drawing at different edges and corners of the 10 x 7 surface; {-20, 0} and
  // {0, -12} put it wholly outside.
  const Point placements[] = {{-6, -4}, {4, 3}, {-20, 0}, {0, -12}, {-3, 5}, {7, -2}, {-1, -1}};
  // The margin must exceed the largest negative offset, 20, and leave room for the 13 x 9 drawing
  // on the far side. The large surface is 70 x 67, so nothing is clipped there and it can serve as
  // the reference.
  constexpr int margin = 30;
  for (const auto& [name, draw] : operations) {
    for (const Point at : placements) {
      SCOPED_TRACE(testing::Message() << name << " at " << at.x << "," << at.y);
      Surface small = blank(10, 7);
      Surface large = blank(10 + 2 * margin, 7 + 2 * margin);
      draw(small, at);
      draw(large, {at.x + margin, at.y + margin});
      for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
          ASSERT_EQ(small.get_pixel(x, y), large.get_pixel(x + margin, y + margin))
              << x << "," << y;
        }
      }
    }
  }
}

TEST(Drawing, FillCoversEveryPixelAndFillRectOnlyItsRect) {
  Surface surface = blank(8, 6, INK);
  EXPECT_EQ(boxes_text(surface, INK), to_text(std::vector<Rect>{{0, 0, 8, 6}}));
  fill_rect(surface, {2, 1, 3, 4}, BG);
  EXPECT_EQ(boxes_text(surface, BG), to_text(std::vector<Rect>{{2, 1, 3, 4}}));
}

// One blend: `layer` is laid over `under` with `alpha` from 0, which keeps `under`, to 255, which
// replaces it.
struct BlendCase {
  Color under;
  Color layer;
  int alpha;
  Color expected;
};

TEST(Drawing, BlendedLayerRoundsEachChannelToTheNearest) {
  constexpr Color white{255, 255, 255};
  constexpr Color background{252, 250, 244};
  // Rounding matters in the first case: red is (255 * 215 + 252 * 40) / 255 = 254.53, which must
  // give 255 and not the truncated 254. Green comes to 254.2 and gives 254.
  const BlendCase cases[] = {
      {background, white, 215, {255, 254, 253}}, {background, white, 225, {255, 254, 254}},
      {{0, 0, 0}, white, 215, {215, 215, 215}},  {{0, 0, 0}, white, 225, {225, 225, 225}},
      {white, {0, 0, 0}, 128, {127, 127, 127}},  {{10, 20, 30}, {200, 100, 0}, 128, {105, 60, 15}},
      {{10, 20, 30}, white, 0, {10, 20, 30}},    {{10, 20, 30}, {1, 2, 3}, 255, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Both layouts must give the same colours, since the arithmetic is on channel values and not
    // on where they sit in the pixel.
    for (const PixelLayout layout : {XRGB8888, RGBA8888_BYTES}) {
      Surface surface(3, 2, layout);
      fill(surface, c.under);
      blend_layer(surface, c.layer, c.alpha);
      EXPECT_EQ(boxes_text(surface, c.expected), to_text(std::vector<Rect>{{0, 0, 3, 2}}))
          << to_text(c.under) << " under alpha " << c.alpha;
    }
  }
}

TEST(Drawing, BlendRectCoversOnlyItsClippedRect) {
  Surface surface = blank(10, 8, {0, 0, 0});
  // Columns 6 to 25 and rows -2 to 2 are asked for; on the 10 x 8 surface columns 6 to 9 and rows
  // 0 to 2 remain, which is the expected 4 x 3 box. White at alpha 215 over black gives 215.
  blend_rect(surface, {6, -2, 20, 5}, {255, 255, 255}, 215);
  EXPECT_EQ(boxes_text(surface, {215, 215, 215}), to_text(std::vector<Rect>{{6, 0, 4, 3}}));
}

TEST(Drawing, TextBlendsByCoverage) {
  // The four coverages are none, about half, full and a quarter. Coverage 0 must leave the
  // background exactly as it was, and 255 must give the pure ink colour.
  const TextImage image{4, 1, INK, {0, 128, 255, 64}};
  Surface surface = blank(6, 3);
  blit_text(surface, image, 1, 1);
  EXPECT_EQ(surface.get_pixel(1, 1), BG);
  EXPECT_EQ(to_text(surface.get_pixel(2, 1)), to_text(Color{105, 60, 15}));
  EXPECT_EQ(surface.get_pixel(3, 1), INK);
  // (200 * 64 + 10 * 191 + 127) / 255 = 58, (100 * 64 + 20 * 191 + 127) / 255 = 40, ...
  EXPECT_EQ(to_text(surface.get_pixel(4, 1)), to_text(Color{58, 40, 22}));
  EXPECT_EQ(boxes_of(surface, BG).size(), 1u);
  EXPECT_EQ(mask_of(surface, BG), (std::vector<std::string>{"######", "##...#", "######"}));
}

// The blend of every covered pixel, one at a time, as the operation is defined.
void blit_pixel_by_pixel(Surface& surface, const TextImage& image, int x, int y) {
  for (int iy = 0; iy < image.height; ++iy) {
    for (int ix = 0; ix < image.width; ++ix) {
      // The sums are widened before adding, so an image placed near an int limit cannot overflow
      // before the bounds test below rejects the pixel.
      const long long sx = static_cast<long long>(x) + ix;
      const long long sy = static_cast<long long>(y) + iy;
      const int a = image.alpha[static_cast<std::size_t>(iy) * image.width + ix];
      if (sx < 0 || sy < 0 || sx >= surface.width() || sy >= surface.height() || a == 0) {
        continue;
      }
      const Color d = surface.get_pixel(static_cast<int>(sx), static_cast<int>(sy));
      const auto mix = [a](int c, int under) {
        // Adding 127 before dividing by 255 rounds to the nearest value; 255 is odd, so no exact
        // halves arise. Ink 200 over 10 at coverage 128 is (25600 + 1270 + 127) / 255 = 105.
        return static_cast<std::uint8_t>((c * a + under * (255 - a) + 127) / 255);
      };
      surface.set_pixel(
          static_cast<int>(sx), static_cast<int>(sy),
          {mix(image.color.r, d.r), mix(image.color.g, d.g), mix(image.color.b, d.b)});
    }
  }
}

// A coverage row from a pattern: '.' empty, '#' full, a digit d partial (d * 28).
std::vector<std::uint8_t> coverage_rows(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> alpha;
  for (const std::string& row : rows) {
    for (const char c : row) {
      // The largest digit, 9, gives 252, so a digit from 1 to 9 stays partial and is never
      // confused with '#', which is 255.
      alpha.push_back(c == '.' ? 0 : c == '#' ? 255 : static_cast<std::uint8_t>((c - '0') * 28));
    }
  }
  return alpha;
}

// Compares `blit_text` with the reference on patterns chosen to change between empty, full and
// partial coverage at many positions, including where the image is cut by an edge.
TEST(Drawing, TextBlitGivesThePixelsOfBlendingEachPixel) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // of one length
    Point at;
  };
  // The clipped cases start or end in the middle of a run, so the visible part of a run has to be
  // worked out and not just whole runs kept or dropped. The image at x = -11 begins left of the
  // 40-pixel surface and still reaches past its right edge.
  const Case cases[] = {
      {"long empty and full runs across word edges",
       {"...................#################...........#",
        "#........................................#######",
        "................................................"},
       {3, 2}},
      {"partial coverage beside full and empty",
       {"12345678#9.1#.2.#3.", "9#8#7#6#5#4#3#2#1#."},
       {1, 4}},
      {"clipped at the left and top",
       {"..##########....####....", "9999999999999999........"},
       {-7, -1}},
      {"clipped at the right and bottom",
       {"...........#############...##", "#####......333333333333333333"},
       {30, 9}},
      {"wider than the surface on both sides",
       {"..........######......1234......##########..........................",
        "################################################################5..."},
       {-11, 5}},
      {"an odd width shorter than a word", {"#.5", "..#", "7.."}, {0, 0}},
      {"entirely off the surface", {"########", "########"}, {-9, 3}},
      {"far off at the negative limit", {"####"}, {INT_MIN, INT_MIN}},
  };
  for (const Case& c : cases) {
    for (const PixelLayout layout : {XRGB8888, RGBA8888_BYTES}) {
      SCOPED_TRACE(c.name);
      const TextImage image{static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()),
                            INK, coverage_rows(c.rows)};
      // Every pixel of the background differs, so a pixel blended over the wrong one shows.
      Surface expected(40, 11, layout);
      Surface drawn(40, 11, layout);
      for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
          const Color noise{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 23),
                            static_cast<std::uint8_t>((x * y) % 256)};
          expected.set_pixel(x, y, noise);
          drawn.set_pixel(x, y, noise);
        }
      }
      blit_pixel_by_pixel(expected, image, c.at.x, c.at.y);
      blit_text(drawn, image, c.at.x, c.at.y);
      for (int y = 0; y < expected.height(); ++y) {
        // The raw 32-bit pixels are compared, so the bits outside the three colour channels must
        // match as well, in both layouts.
        ASSERT_EQ(0, std::memcmp(expected.row(y), drawn.row(y), 40 * sizeof(std::uint32_t)))
            << "row " << y;
      }
    }
  }
}

// The first drawing remembers where an image's ink lies; a copy changed before it is drawn, or
// an image given other coverage, is drawn by its own.
TEST(Drawing, TextDrawnAgainAfterItsCoverageWasReplacedShowsTheNewCoverage) {
  // The first image is drawn once with its ink at the top left, and then copied, so the copy is
  // made from an image that has already been drawn. Both then get ink in other places: the last
  // draws must mark (0, 3) for `first` and (5, 3) for `copy`. Using the old ink position would
  // look at (0, 2) and (2, 2) instead.
  TextImage first{4, 2, INK, coverage_rows({"#...", "...."})};
  Surface surface = blank(6, 4);
  blit_text(surface, first, 0, 0);
  TextImage copy = first;
  copy.alpha = coverage_rows({"....", "...#"});
  first.alpha = coverage_rows({"....", "#..."});
  Surface expected = blank(6, 4);
  blit_pixel_by_pixel(expected, first, 0, 2);
  blit_pixel_by_pixel(expected, copy, 2, 2);
  surface = blank(6, 4);
  blit_text(surface, first, 0, 2);
  blit_text(surface, copy, 2, 2);
  EXPECT_EQ(mask_of(surface, BG), mask_of(expected, BG));
}

TEST(Drawing, ImageWithTooFewCoverageValuesIsIgnored) {
  // A 4 x 3 image needs 12 values and has two. Both are full coverage, so drawing even the part
  // that is present would leave ink and fail.
  const TextImage broken{4, 3, INK, {255, 255}};
  Surface surface = blank(6, 6);
  blit_text(surface, broken, 0, 0);
  EXPECT_TRUE(boxes_of(surface, INK).empty());
}

TEST(Drawing, ImageWithoutPixelsOrNegativeSizeDrawsNothing) {
  // Each axis is negative in turn, then both together, where width times height is +12 and the
  // product alone does not reveal the bad size. The last image has zero width.
  const TextImage images[] = {
      {-4, 3, INK, {}},
      {-4, -3, INK, {255, 255}},
      {4, -3, INK, {}},
      {0, 3, INK, {}},
  };
  for (const TextImage& image : images) {
    SCOPED_TRACE(std::to_string(image.width) + "x" + std::to_string(image.height));
    for (const Point at : {Point{0, 0}, Point{3, 3}, Point{INT_MIN, INT_MIN}}) {
      Surface surface = blank(6, 6);
      blit_text(surface, image, at.x, at.y);
      EXPECT_TRUE(boxes_of(surface, INK).empty());
    }
  }
}

TEST(Drawing, RectanglesNearTheIntLimitsAreClippedWithoutOverflow) {
  constexpr int MAX = std::numeric_limits<int>::max();
  constexpr int MIN = std::numeric_limits<int>::min();
  struct Case {
    Rect rect;
    bool covers_all;  // the rect spans the whole 4 x 4 surface
  };
  // {MIN, MIN, MAX, MAX} ends at MIN + MAX = -1, just short of the surface, while a start of MIN /
  // 2 ends at 1073741823 and covers it. For {MAX, MAX, MAX, MAX} the true end does not fit in an
  // int.
  const Case cases[] = {
      {{MIN, MIN, MAX, MAX}, false}, {{MIN / 2, MIN / 2, MAX, MAX}, true},
      {{MAX, MAX, MAX, MAX}, false}, {{-10, -10, MAX, MAX}, true},
      {{MIN, 0, MAX, 4}, false},     {{0, 0, MIN, MIN}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rect.x) + "," + std::to_string(c.rect.y) + " " +
                 std::to_string(c.rect.w) + "x" + std::to_string(c.rect.h));
    for (const int radius : {0, 20, MAX, MIN}) {
      for (const int width : {1, MAX, MIN}) {
        Surface filled = blank(4, 4);
        fill_rect(filled, c.rect, INK);
        // No background left means that the whole surface was covered. For the other cases this
        // asks only that some background remains.
        EXPECT_EQ(boxes_of(filled, BG).empty(), c.covers_all);
        Surface outlined = blank(4, 4);
        // These calls have no expected pixels; they are run with each mix of extreme radius and
        // width and have to complete.
        fill_rounded_rect(outlined, c.rect, radius, INK);
        outline_rounded_rect(outlined, c.rect, radius, width, INK);
        blend_rect(outlined, c.rect, INK, 128);
      }
    }
  }
}

// Under a clip every operation gives, inside it, the pixels it gives without one, and leaves
// every pixel outside it as it was; a clip is kept within the surface, and a rebind lifts it.
TEST(Drawing, AClipKeepsEachOperationToItsPixelsThere) {
  constexpr int W = 45;
  constexpr int H = 33;
  RandomDrawing random(5, W, H);
  for (int i = 0; i < 2000; ++i) {
    const DrawCommand command = random.command();
    // Subtracting 5 lets the clip start left of or above the surface, and the sizes let it hang
    // over the far edges, so `clip_to` has to cut it down.
    const Rect clip{random.below(W + 10) - 5, random.below(H + 10) - 5, random.below(W),
                    random.below(H)};
    Surface whole(W, H);
    Surface clipped(W, H);
    for (Surface* s : {&whole, &clipped}) {
      for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
          // The multipliers keep each channel within a byte on a 45 x 33 surface: at most 220, 224
          // and 200. The pattern varies, so a blend that reads the wrong pixel underneath is
          // noticed.
          s->set_pixel(x, y,
                       {static_cast<std::uint8_t>(x * 5), static_cast<std::uint8_t>(y * 7),
                        static_cast<std::uint8_t>((x + y) % 3 * 100)});
        }
      }
    }
    // The pixels are copied before the clip is set and the command drawn, since they are what must
    // still be found outside the clip afterwards.
    const Surface before_pixels = [&] {
      Surface copy(W, H);
      for (int y = 0; y < H; ++y) {
        std::copy(clipped.row(y), clipped.row(y) + W, copy.row(y));
      }
      return copy;
    }();
    draw_command(whole, command);
    clipped.clip_to(clip);
    const Rect kept = clipped.clip();
    ASSERT_TRUE(kept.x >= 0 && kept.y >= 0 && kept.right() <= W && kept.bottom() <= H);
    draw_command(clipped, command);
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        // The test uses the clip as requested, not the reduced one from `clip()`. Within the
        // surface both must select the same pixels, so a clip reduced too far fails here.
        const Surface& expected = clip.contains(x, y) ? whole : before_pixels;
        ASSERT_EQ(clipped.get_pixel(x, y), expected.get_pixel(x, y))
            << "command " << i << " of kind " << static_cast<int>(command.kind) << " at " << x
            << "," << y;
      }
    }
  }
  std::vector<std::uint32_t> pixels(std::size_t{4} * 3);
  Surface view(pixels.data(), 4, 3, 16, XRGB8888);
  view.clip_to({1, 1, 1, 1});
  // Even a rebind to the same pixels and size must reset the clip to the full 4 x 3 surface;
  // otherwise the old 1 x 1 clip would go on limiting later drawing.
  view.rebind(pixels.data(), 4, 3, 16, XRGB8888);
  EXPECT_EQ(view.clip(), (Rect{0, 0, 4, 3}));
}

TEST(Rect, EdgesAndCentresSaturateAtTheIntLimits) {
  constexpr int MAX = std::numeric_limits<int>::max();
  constexpr int MIN = std::numeric_limits<int>::min();
  const Rect ordinary{160, 436, 1120, 126};
  EXPECT_EQ(ordinary.right(), 1280);
  EXPECT_EQ(ordinary.bottom(), 562);
  EXPECT_EQ(ordinary.centerx(), 720);
  EXPECT_EQ(ordinary.centery(), 499);
  // `inflate` adds the amount to the size and moves the corner back by half of it, so the centre
  // stays: 160 - 6 = 154 and 1120 + 12 = 1132.
  EXPECT_EQ(ordinary.inflate(12, 12), (Rect{154, 430, 1132, 138}));

  const Rect huge{MAX, MAX, MAX, MAX};
  EXPECT_EQ(huge.right(), MAX);
  EXPECT_EQ(huge.bottom(), MAX);
  EXPECT_EQ(huge.centerx(), MAX);
  EXPECT_EQ(huge.centery(), MAX);
  // The corner moves exactly, MAX - MAX / 2 = MAX / 2 + 1, while the doubled size does not fit and
  // stays at MAX.
  EXPECT_EQ(huge.inflate(MAX, MAX), (Rect{MAX / 2 + 1, MAX / 2 + 1, MAX, MAX}));
  const Rect low{MIN, MIN, MIN, MIN};
  EXPECT_EQ(low.right(), MIN);
  EXPECT_EQ(low.centery(), MIN);
  EXPECT_EQ(low.inflate(MIN, MIN), (Rect{MIN / 2, MIN / 2, MIN, MIN}));
  // Containment is exact, not saturated: the last int column lies outside a rect ending there.
  EXPECT_TRUE((Rect{MAX - 1, 0, 1, 1}).contains(MAX - 1, 0));
  EXPECT_FALSE((Rect{MAX - 1, 0, 1, 1}).contains(MAX, 0));
  // `right()` saturates to MAX for this rect, so a test of x < right() would wrongly leave out
  // column MAX.
  EXPECT_TRUE((Rect{MAX, 0, MAX, 1}).contains(MAX, 0));
  EXPECT_FALSE((Rect{MIN, MIN, MIN, MIN}).contains(MIN, MIN));
}

// `map` packs a colour into a pixel value and `unmap` must reverse it. A layout with alpha stores
// 0xFF there, as in 0xFF563412, and XRGB leaves its top byte zero.
TEST(PixelLayout, ChannelsLandWhereTheLayoutSays) {
  Surface xrgb(1, 1, XRGB8888);
  EXPECT_EQ(xrgb.map({0x12, 0x34, 0x56}), 0x00123456u);
  Surface rgba(1, 1, RGBA8888_BYTES);
  EXPECT_EQ(rgba.map({0x12, 0x34, 0x56}), 0xFF563412u);

  // The canvas reads R, G, B, A bytes in memory order.
  rgba.set_pixel(0, 0, {0x12, 0x34, 0x56});
  unsigned char bytes[4];
  std::memcpy(bytes, rgba.row(0), 4);
  // The layout's shifts give R, G, B, A byte order only where the lowest byte of a word comes
  // first, so the memory check is limited to little-endian machines.
  if constexpr (std::endian::native == std::endian::little) {
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 4),
              (std::vector<unsigned char>{0x12, 0x34, 0x56, 0xFF}));
  }

  // The third layout has its channels in the order of the second but no alpha, marked by a
  // negative shift, so the two properties are tested apart.
  for (const PixelLayout layout : {XRGB8888, RGBA8888_BYTES, PixelLayout{0, 8, 16, -1}}) {
    Surface surface(1, 1, layout);
    for (const Color c :
         {Color{0, 0, 0}, Color{255, 255, 255}, Color{1, 128, 254}, Color{236, 182, 92}}) {
      EXPECT_EQ(surface.unmap(surface.map(c)), c);
      // Every drawing path writes a full alpha when the layout has one.
      for (const auto& draw : std::vector<std::function<void()>>{
               [&] { fill(surface, c); },
               [&] {
                 fill_rounded_rect(surface, {0, 0, 1, 1}, 0, c);
               },
               [&] { blend_layer(surface, c, 255); },
               [&] {
                 blit_text(surface, TextImage{1, 1, c, {200}}, 0, 0);
               },
           }) {
        // Clearing the pixel before each draw removes the alpha written by the previous one;
        // without this an operation that forgets alpha would still pass. The text has coverage
        // 200, so a partial blend must write full alpha too.
        surface.row(0)[0] = 0;
        draw();
        // A negative shift cannot be used for shifting, so a layout without alpha counts as 255
        // and passes.
        const std::uint32_t alpha =
            layout.a_shift >= 0 ? (surface.row(0)[0] >> layout.a_shift) & 0xFF : 255;
        EXPECT_EQ(alpha, 255u);
      }
    }
  }
}

TEST(Surface, ViewDrawsIntoBorrowedPixelsWithItsPitch) {
  // Rows of 6 pixels of which the view uses 4; the spare pixels must stay untouched.
  std::vector<std::uint32_t> pixels(std::size_t{6} * 3, 0xDEADBEEF);
  // The pitch is in bytes: 6 pixels of 4 bytes make 24, so row y starts at pixel y * 6 although
  // the view is 4 wide.
  Surface view(pixels.data(), 4, 3, 6 * 4, XRGB8888);
  EXPECT_EQ(view.width(), 4);
  EXPECT_EQ(view.height(), 3);
  fill(view, {1, 2, 3});
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(pixels[y * 6 + x], x < 4 ? 0x00010203u : 0xDEADBEEFu) << x << "," << y;
    }
  }

  std::vector<std::uint32_t> resized(std::size_t{5} * 2, 0);
  view.rebind(resized.data(), 5, 2, 5 * 4, RGBA8888_BYTES);
  EXPECT_EQ(view.width(), 5);
  EXPECT_EQ(view.layout(), RGBA8888_BYTES);
  view.set_pixel(4, 1, {1, 2, 3});
  // With the new pitch pixel (4, 1) is element 1 * 5 + 4 = 9, and its value follows the new
  // layout. The next check shows that the old buffer keeps its earlier fill after the rebind.
  EXPECT_EQ(resized[9], 0xFF030201u);
  EXPECT_EQ(pixels[0], 0x00010203u);
}

TEST(Surface, OwningSurfaceKeepsItsPixelsWhenMoved) {
  Surface original(3, 2);
  fill(original, INK);
  Surface moved = std::move(original);
  EXPECT_EQ(moved.width(), 3);
  // (2, 1) is the last pixel of the 3 x 2 surface, so the size and the contents must both have
  // come across. The moved-from surface is not used again.
  EXPECT_EQ(moved.get_pixel(2, 1), INK);
}

}  // namespace

}  // namespace seulgi
