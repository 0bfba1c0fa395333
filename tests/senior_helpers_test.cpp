#include "senior_helpers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/block_face.hpp"
#include "tests/pixel_probe.hpp"

namespace seulgi {

namespace {

constexpr Color BG{10, 20, 30};
constexpr Color FILL{255, 255, 255};
constexpr Color BORDER{200, 180, 146};
constexpr Color INK{52, 50, 44};

// Seven pixels a character, lines 50 apart, images 9 pixels tall.
constexpr BlockMetrics METRICS{.size = 10, .char_width = 7, .image_height = 9, .line_skip = 50};

Surface blank(int w, int h) {
  Surface surface(w, h);
  fill(surface, BG);
  return surface;
}

struct WrapCase {
  const char* name;
  std::string text;
  int max_width;
  std::vector<std::string> lines;
};

TEST(WrapText, GreedyWrapAtRunsOfWhitespace) {
  const WrapCase cases[] = {
      {"empty text", "", 100, {""}},
      {"whitespace only", "  \t\n  ", 100, {""}},
      {"word wider than the limit", "abcdefghijklmnop", 50, {"abcdefghijklmnop"}},
      {"exactly the limit", "abcd efgh", 63, {"abcd efgh"}},
      {"one pixel short", "abcd efgh", 62, {"abcd", "efgh"}},
      {"line break and spaces between words", "ab \n   cd", 100, {"ab cd"}},
      {"tabs and edges", "\t ab\tcd  ", 100, {"ab cd"}},
      {"greedy fill", "aa bb cc dd ee", 60, {"aa bb cc", "dd ee"}},
      {"long word between short ones", "a verylongword b", 30, {"a", "verylongword", "b"}},
      {"multi-byte characters", "가나 다라 마", 35, {"가나 다라", "마"}},
  };
  const BlockFace face(METRICS);
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_text(c.text, face, c.max_width), c.lines) << c.name;
  }
}

struct BlockCase {
  int rect_height;
  int line_gap;
  std::string text;
  int first_top;
  int line_count;
};

// Line tops in a rect at y 30: the block of lines is centred, the odd pixel going below.
TEST(DrawWrappedText, CentresTheBlockOfLinesVertically) {
  const std::string two = "aaaaaaaaaa bbbbbbbbbb";
  const std::string five = "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee";
  const BlockCase cases[] = {
      {224, 8, two, 30 + 58, 2},   // 2 * 58 - 8 = 108 pixels, 58 below the top
      {225, 8, two, 30 + 58, 2},   // the odd pixel goes below
      {226, 8, two, 30 + 59, 2},   //
      {224, 8, five, 30, 5},       // 282 pixels: starts at the top, runs 58 past the bottom
      {224, 0, two, 30 + 62, 2},   // 100 pixels
      {224, 20, two, 30 + 52, 2},  // 120 pixels
      {224, 8, "solo", 30 + 87, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.text << " in height " << c.rect_height << " gap " << c.line_gap);
    BlockFace face(METRICS);
    Surface surface = blank(140, 400);
    const Rect rect{20, 30, 100, c.rect_height};
    draw_wrapped_text(surface, c.text, face, INK, rect, c.line_gap);
    const auto boxes = boxes_of(surface, INK);
    ASSERT_EQ(static_cast<int>(boxes.size()), c.line_count) << boxes_text(surface, INK);
    for (int i = 0; i < c.line_count; ++i) {
      EXPECT_EQ(boxes[i].y, c.first_top + i * (METRICS.line_skip + c.line_gap)) << i;
    }
  }
}

TEST(DrawWrappedText, AlignsLinesLeftOrCentred) {
  // Lines "aaa" (21 wide) and "bbbbb" (35 wide) in a rect whose centre x is 20 + 61 / 2 = 50.
  const Rect rect{20, 30, 61, 224};
  const std::pair<std::string, std::vector<Rect>> cases[] = {
      {"left", {{20, 88, 21, 9}, {20, 146, 35, 9}}},
      {"center", {{40, 88, 21, 9}, {33, 146, 35, 9}}},
      {"right", {{40, 88, 21, 9}, {33, 146, 35, 9}}},
  };
  for (const auto& [align, expected] : cases) {
    BlockFace face(METRICS);
    Surface surface = blank(120, 300);
    draw_wrapped_text(surface, "aaa bbbbb", face, INK, rect, 8, align);
    EXPECT_EQ(boxes_text(surface, INK), to_text(expected)) << align;
  }
}

TEST(DrawWrappedText, EmptyTextDrawsNothing) {
  for (const std::string text : {"", "   "}) {
    BlockFace face(METRICS);
    Surface surface = blank(60, 60);
    draw_wrapped_text(surface, text, face, INK, {5, 5, 50, 50});
    EXPECT_EQ(boxes_text(surface, BG), to_text(std::vector<Rect>{{0, 0, 60, 60}})) << text;
  }
}

TEST(DrawButton, LabelIsCentredWithTheOddPixelToTheRight) {
  // Centre (10 + 101 / 2, 10 + 41 / 2) = (60, 30); a label of width w starts w / 2 to the left.
  const Rect rect{10, 10, 101, 41};
  const std::pair<std::string, Rect> cases[] = {
      {"abc", {50, 26, 21, 9}},
      {"ab", {53, 26, 14, 9}},
      {"abcdefghijklmnopq", {1, 26, 119, 9}},  // wider than the button: not clipped
  };
  for (const auto& [label, expected] : cases) {
    BlockFace face(METRICS);
    Surface surface = blank(130, 60);
    draw_button(surface, rect, label, face, FILL, BORDER, INK);
    EXPECT_EQ(boxes_text(surface, INK), to_text(expected)) << label;
  }
}

TEST(DrawButton, EmptyLabelLeavesThePanelAloneWithRadius18AndOutline3) {
  const Rect rect{10, 10, 101, 61};
  std::vector<RenderCall> log;
  BlockFace face(METRICS, &log);
  Surface button = blank(130, 80);
  draw_button(button, rect, "", face, FILL, BORDER, INK);
  Surface panel = blank(130, 80);
  draw_panel(panel, rect, FILL, BORDER, 18, 3);
  EXPECT_EQ(first_difference(button, panel), "");
  EXPECT_TRUE(log.empty());
}

TEST(DrawPanel, OutlineGoesOverTheFillInsideTheRect) {
  // Defaults: radius 20, outline 2.
  const Rect rect{10, 10, 100, 60};
  Surface surface = blank(120, 80);
  draw_panel(surface, rect, FILL, BORDER);
  const std::pair<Point, Color> probes[] = {
      {{10, 40}, BORDER}, {{11, 40}, BORDER}, {{12, 40}, FILL},    {{9, 40}, BG},
      {{60, 69}, BORDER}, {{60, 67}, FILL},   {{60, 70}, BG},      {{10, 10}, BG},
      {{109, 69}, BG},    {{60, 40}, FILL},   {{108, 40}, BORDER},
  };
  for (const auto& [at, color] : probes) {
    EXPECT_EQ(to_text(surface.get_pixel(at.x, at.y)), to_text(color)) << at.x << "," << at.y;
  }
  EXPECT_EQ(boxes_text(surface, BORDER), to_text(std::vector<Rect>{rect}));
}

}  // namespace

}  // namespace seulgi
