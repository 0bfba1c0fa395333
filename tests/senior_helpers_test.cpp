#include "senior_helpers.hpp"

#include <gtest/gtest.h>

#include <memory>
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

// Drawn through one memo, a text is set as without it, again after its width or the face's size
// changed, and again after another text was drawn in its place.
TEST(DrawWrappedText, AMemoSetsTheTextAsWithoutIt) {
  constexpr BlockMetrics SMALLER{.size = 6, .char_width = 4, .image_height = 9, .line_skip = 50};
  struct Draw {
    std::string text;
    int width;
    BlockMetrics metrics;
  };
  const Draw draws[] = {
      {"aaa bbbbb cc", 100, METRICS}, {"aaa bbbbb cc", 100, METRICS}, {"aaa bbbbb cc", 61, METRICS},
      {"aaa bbbbb cc", 61, SMALLER},  {"aaa bbbbb cc", 100, METRICS}, {"dd eeeee ff", 100, METRICS},
      {"aaa bbbbb cc", 61, METRICS},
  };
  LabelMemo memo;
  for (const Draw& draw : draws) {
    SCOPED_TRACE(draw.text + " at " + std::to_string(draw.width) + ", size " +
                 std::to_string(draw.metrics.size));
    BlockFace face(draw.metrics);
    const Rect rect{20, 30, draw.width, 224};
    Surface plain = blank(140, 300);
    draw_wrapped_text(plain, draw.text, face, INK, rect);
    Surface memoised = blank(140, 300);
    draw_wrapped_text(memoised, draw.text, face, INK, rect, memo);
    EXPECT_EQ(boxes_text(memoised, INK), boxes_text(plain, INK));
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

// Faces from 10 pixels down to 6: a character is `size` pixels wide and a line's image (all
// ink) is `size` + 4 tall.
class BlockFamily {
 public:
  explicit BlockFamily(std::vector<RenderCall>* log = nullptr)
      : largest_(metrics(10), log),
        smallest_(metrics(6), log),
        family_(largest_, 6,
                [log](int size) { return std::make_unique<BlockFace>(metrics(size), log); }) {
    family_.lend(smallest_);
  }
  FaceFamily& faces() { return family_; }
  LabelMemo& memo() { return memo_; }

 private:
  static BlockMetrics metrics(int size) {
    return {.size = size, .char_width = size, .image_height = size + 4, .line_skip = size + 8};
  }
  BlockFace largest_;
  BlockFace smallest_;
  FaceFamily family_;
  LabelMemo memo_;
};

struct LabelCase {
  const char* name;
  Rect button;  // the label's room is 14 pixels in from either side, 8 from top and bottom
  std::string label;
  std::vector<Rect> ink;
  int size;  // of every line drawn
};

TEST(DrawButton, LabelTakesTheLargestSettingThatFitsItsButton) {
  // clang-format off
  const LabelCase cases[] = {
      // Centre (64, 20): an image of width w starts w / 2 to the left, the odd pixel to the right.
      {"one line, as it is", {0, 0, 128, 40}, "abc", {{49, 13, 30, 14}}, 10},
      {"odd width", {0, 0, 128, 40}, "ab", {{54, 13, 20, 14}}, 10},
      {"exactly the room's width", {0, 0, 128, 40}, "abcdefghij", {{14, 13, 100, 14}}, 10},
      // 110 pixels do not fit 100: two lines, their ink 2 pixels apart and 2 from the room's
      // edges at least (a quarter of the size), the block centred.
      {"wraps onto two lines", {0, 0, 128, 52}, "aaaaa bbbbb", {{39, 11, 50, 14}, {39, 27, 50, 14}}, 10},
      // Two lines need 34 of only 24 rows, so the label shrinks: at 9 pixels one line fits.
      {"smaller when two lines are too tall", {0, 0, 128, 40}, "aaaaa bbbbb", {{15, 14, 99, 13}}, 9},
      {"two lines in a smaller size", {0, 0, 128, 48}, "aaaaaaa bbbbbbb", {{33, 10, 63, 13}, {33, 25, 63, 13}}, 9},
      // A word wider than the room even at the smallest size: drawn there, centred, uncut.
      {"fits nowhere", {0, 0, 128, 40}, "aaaaaaaaaaaaaaaaaaaa", {{4, 15, 120, 10}}, 6},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RenderCall> log;
    BlockFamily family(&log);
    Surface surface = blank(c.button.w, c.button.h);
    draw_button(surface, c.button, c.label, family.faces(), family.memo(), FILL, BORDER, INK);
    EXPECT_EQ(boxes_text(surface, INK), to_text(c.ink));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().size, c.size);

    // The next frame sets it the same way, rendering only the lines it draws.
    log.clear();
    Surface again = blank(c.button.w, c.button.h);
    draw_button(again, c.button, c.label, family.faces(), family.memo(), FILL, BORDER, INK);
    EXPECT_EQ(first_difference(again, surface), "");
    EXPECT_EQ(log.size(), c.ink.size());
  }
}

TEST(DrawButton, EmptyLabelLeavesThePanelAloneWithRadius18AndOutline3) {
  const Rect rect{10, 10, 101, 61};
  std::vector<RenderCall> log;
  BlockFamily family(&log);
  Surface button = blank(130, 80);
  draw_button(button, rect, "", family.faces(), family.memo(), FILL, BORDER, INK);
  Surface panel = blank(130, 80);
  draw_panel(panel, rect, FILL, BORDER, 18, 3);
  EXPECT_EQ(first_difference(button, panel), "");
  EXPECT_TRUE(log.empty());
}

TEST(InkRows, FirstAndLastRowsWithAnyCoverage) {
  struct Case {
    std::vector<std::string> rows;  // '.' no coverage, any other character some
    int first;
    int last;
  };
  const Case cases[] = {
      {{"....", "....", "...."}, 0, -1},
      {{"....", ".1..", "...."}, 1, 1},
      {{"#...", "....", "...#"}, 0, 2},
      {{"....", "....", "...#"}, 2, 2},
      {{"....", "#...", "....", "...1", "...."}, 1, 3},
      {{"..#."}, 0, 0},
  };
  for (const Case& c : cases) {
    TextImage image{static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()), INK, {}};
    for (const std::string& row : c.rows) {
      for (const char pixel : row) {
        image.alpha.push_back(pixel == '.' ? 0 : pixel == '#' ? 255 : 1);
      }
    }
    const InkRows rows = ink_rows(image);
    EXPECT_EQ(rows.first, c.first) << ::testing::PrintToString(c.rows);
    EXPECT_EQ(rows.last, c.last) << ::testing::PrintToString(c.rows);
  }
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
