#include "platform/web/canvas_copy.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace seulgi {

namespace {

constexpr Color BACKGROUND{252, 250, 244};
constexpr Color WHITE{255, 255, 255};
constexpr Color RING{30, 90, 200};

// What the canvas holds after each put: only the rectangles handed to it are copied over.
struct FakeCanvas {
  int width;
  int height;
  std::vector<std::uint32_t> pixels;

  // The pixels start at zero, unlike any colour drawn here, so an area that was never put shows up
  // as a difference.
  FakeCanvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}

  // The frame must have the canvas's size, as the same x and y index both; right and bottom are
  // exclusive.
  void put(const Surface& frame, const std::vector<Rect>& rects) {
    for (const Rect& r : rects) {
      for (int y = r.y; y < r.bottom(); ++y) {
        std::copy(frame.row(y) + r.x, frame.row(y) + r.right(),
                  pixels.begin() + static_cast<std::ptrdiff_t>(y * width + r.x));
      }
    }
  }

  bool shows(const Surface& frame) const {
    for (int y = 0; y < height; ++y) {
      if (!std::equal(frame.row(y), frame.row(y) + width,
                      pixels.begin() + static_cast<std::ptrdiff_t>(y * width))) {
        return false;
      }
    }
    return true;
  }
};

// Whether each rectangle is as tight as the pixels that changed in it: its first and last rows
// and columns each hold a changed pixel.
bool tight(const Surface& before, const Surface& after, const Rect& r) {
  // Compares by position, so both surfaces must cover the rectangle.
  const auto changed = [&](int x, int y) { return before.row(y)[x] != after.row(y)[x]; };
  bool top = false;
  bool bottom = false;
  bool left = false;
  bool right = false;
  for (int x = r.x; x < r.right(); ++x) {
    top = top || changed(x, r.y);
    bottom = bottom || changed(x, r.bottom() - 1);
  }
  for (int y = r.y; y < r.bottom(); ++y) {
    left = left || changed(r.x, y);
    right = right || changed(r.right() - 1, y);
  }
  return top && bottom && left && right;
}

// A play screen's like: three option buttons, the focus ring around one of them.
void draw_options(Surface& s, int focused) {
  // Clears the ring of the previous call, as the same surface is drawn again for each focus.
  fill(s, BACKGROUND);
  for (int i = 0; i < 3; ++i) {
    fill_rounded_rect(s, {40, 20 + 60 * i, 200, 36}, 10, WHITE);
  }
  outline_rounded_rect(s, Rect{40, 20 + 60 * focused, 200, 36}.inflate(8, 8), 12, 3, RING);
}

// Both surfaces must have the same size.
void copy_pixels(const Surface& from, Surface& to) {
  for (int y = 0; y < from.height(); ++y) {
    std::copy(from.row(y), from.row(y) + from.width(), to.row(y));
  }
}

TEST(CanvasCopy, PutsTheWholeFirstFrameThenNothingForTheSameFrame) {
  Surface frame(64, 40, RGBA8888_BYTES);
  fill(frame, BACKGROUND);
  CanvasCopy copy;
  EXPECT_EQ(copy.take(frame), (std::vector<Rect>{{0, 0, 64, 40}}));
  EXPECT_EQ(copy.take(frame), std::vector<Rect>{});
}

TEST(CanvasCopy, GivesTightRectanglesAndJoinsRowsThatLieClose) {
  struct Case {
    std::string name;
    std::vector<Point> changed;
    std::vector<Rect> rects;
  };
  // In the fourth case rows 10 and 19 leave rows 11 to 18 unchanged, which is eight, so one
  // rectangle spans x 5 to 20 (16 wide) and y 10 to 19 (10 high). Moving the second pixel to row
  // 20 makes the gap nine and splits them.
  const std::vector<Case> cases = {
      {"one pixel", {{10, 5}}, {{10, 5, 1, 1}}},
      {"the corners' columns", {{0, 3}, {63, 3}}, {{0, 3, 64, 1}}},
      {"the last row", {{7, 39}}, {{7, 39, 1, 1}}},
      {"eight unchanged rows between share one", {{5, 10}, {20, 19}}, {{5, 10, 16, 10}}},
      {"nine do not", {{5, 10}, {20, 20}}, {{5, 10, 1, 1}, {20, 20, 1, 1}}},
  };
  for (const Case& c : cases) {
    Surface frame(64, 40, RGBA8888_BYTES);
    fill(frame, BACKGROUND);
    CanvasCopy copy;
    // Uses up the whole-frame answer, so the next take reports just the changed pixels.
    copy.take(frame);
    for (const Point& p : c.changed) {
      // The same surface is changed in place, so the copy must hold pixels of its own to notice.
      frame.set_pixel(p.x, p.y, RING);
    }
    EXPECT_EQ(copy.take(frame), c.rects) << c.name;
  }
}

TEST(CanvasCopy, AFocusMovePutsTwoBandsAndTheCanvasShowsEveryFrame) {
  Surface frame(280, 200, RGBA8888_BYTES);
  Surface before(280, 200, RGBA8888_BYTES);
  FakeCanvas canvas(280, 200);
  CanvasCopy copy;
  draw_options(frame, 0);
  canvas.put(frame, copy.take(frame));
  // Starting from 0, the moves go to a neighbour and across two buttons, in both directions.
  for (const int focused : {1, 2, 0, 2, 1}) {
    // Must come before the redraw, which overwrites the old frame that tight() compares with.
    copy_pixels(frame, before);
    draw_options(frame, focused);
    const std::vector<Rect> rects = copy.take(frame);
    // One band is where the ring was, the other where it is now.
    ASSERT_EQ(rects.size(), 2U) << "to " << focused;
    for (const Rect& r : rects) {
      EXPECT_TRUE(tight(before, frame, r)) << "to " << focused;
      // A quarter of the frame is 14000 pixels.
      EXPECT_LT(r.w * r.h, 280 * 200 / 4);
    }
    canvas.put(frame, rects);
    // Stale pixels from any earlier step would show here, since the canvas is kept through the
    // loop.
    EXPECT_TRUE(canvas.shows(frame)) << "to " << focused;
  }
}

TEST(CanvasCopy, ANewSizeOrAFailedPutGivesTheWholeFrame) {
  CanvasCopy copy;
  Surface small(32, 20, RGBA8888_BYTES);
  fill(small, BACKGROUND);
  // Makes the small frame the remembered one, so the next take meets a change of size.
  copy.take(small);
  Surface large(48, 30, RGBA8888_BYTES);
  fill(large, BACKGROUND);
  EXPECT_EQ(copy.take(large), (std::vector<Rect>{{0, 0, 48, 30}}));
  // After a failed put the canvas may not hold the frame last taken, so that frame can no longer
  // serve for comparison.
  copy.forget();
  EXPECT_EQ(copy.take(large), (std::vector<Rect>{{0, 0, 48, 30}}));
  EXPECT_EQ(copy.take(large), std::vector<Rect>{});
}

TEST(CanvasCopy, AnEmptyFrameHasNothingToPut) {
  CanvasCopy copy;
  // Even the first take must give no rectangle here, not one of zero size.
  Surface empty(0, 0, RGBA8888_BYTES);
  EXPECT_EQ(copy.take(empty), std::vector<Rect>{});
  EXPECT_EQ(copy.take(empty), std::vector<Rect>{});
}

}  // namespace

}  // namespace seulgi
