/*
 * Pins how keyboard focus moves between rectangles and how the focus ring is drawn. The move tests
 * give move_rect_focus a list of rectangles, a current index and a key, and compare the returned
 * index, mostly through tables that hold one result per arrow. The drawing tests render
 * draw_rect_focus onto small surfaces and read pixels back, either along lines outward from a
 * button or against a plain outline drawn beside it. Coordinates and sizes at the limits of int
 * are covered for both functions.
 */
#include "keyboard_nav.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <vector>

#include "senior_helpers.hpp"
#include "tests/pixel_probe.hpp"

namespace seulgi {

namespace {

// A rectangle whose centre is (cx, cy).
Rect centred_at(int cx, int cy) {
  // The fixed size of 20 by 10 halves without a remainder, so the centre is exact: (100, 50) gives
  // {90, 45, 20, 10}.
  return {cx - 10, cy - 5, 20, 10};
}

const char* key_name(Key key) {
  switch (key) {
    case Key::Left:
      return "Left";
    case Key::Right:
      return "Right";
    case Key::Up:
      return "Up";
    case Key::Down:
      return "Down";
    default:
      return "other";
  }
}

// The order matters: expect_moves uses the position of a key here as the column of its table.
constexpr Key ARROWS[] = {Key::Left, Key::Right, Key::Up, Key::Down};

// One row per current index: the result for Left, Right, Up, Down.
void expect_moves(const std::vector<Rect>& rects, const std::vector<std::array<int, 4>>& table) {
  // The loop follows the table and not the rectangles, so a table needs a row for each rectangle
  // to cover them all.
  for (std::size_t current = 0; current < table.size(); ++current) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(move_rect_focus(rects, static_cast<int>(current), ARROWS[k]), table[current][k])
          << "from " << current << " " << key_name(ARROWS[k]);
    }
  }
}

TEST(MoveRectFocus, SingleColumnOfButtons) {
  // Centres (720, 499), (720, 649), (720, 799).
  const std::vector<Rect> column = {
      {160, 436, 1120, 126}, {160, 586, 1120, 126}, {160, 736, 1120, 126}};
  // Left and Right find nothing beside a single column and keep the index, and the two ends stay
  // put instead of wrapping.
  expect_moves(column, {{0, 0, 0, 1}, {1, 1, 0, 2}, {2, 2, 1, 2}});
}

TEST(MoveRectFocus, TwoByTwoGrid) {
  // Indices run along the rows: 0 and 1 on top, 2 and 3 below. From 1, Left gives 0 and Down gives
  // 3, while Right and Up have no target and return 1.
  const std::vector<Rect> grid = {centred_at(100, 50), centred_at(320, 50), centred_at(100, 170),
                                  centred_at(320, 170)};
  expect_moves(grid, {{0, 1, 0, 2}, {0, 1, 1, 3}, {2, 3, 0, 2}, {2, 3, 1, 3}});
}

struct MoveCase {
  const char* name;
  std::vector<Rect> rects;
  std::optional<int> current;
  Key key;
  int expected;
};

TEST(MoveRectFocus, EdgeCases) {
  const std::vector<Rect> column = {centred_at(50, 50), centred_at(50, 150), centred_at(50, 250)};
  const std::vector<Rect> grid = {centred_at(100, 50), centred_at(320, 50), centred_at(100, 170),
                                  centred_at(320, 170)};
  const std::vector<Rect> same_centre = {centred_at(100, 100), centred_at(100, 100),
                                         centred_at(300, 100)};
  // An empty list gives 0 whatever the index. An absent, negative or too large index counts as 0,
  // so Down in the column lands on 1. Distance along the arrow decides first: going right from
  // (100, 100), the rectangle 150 across and 200 down beats the one 200 across and only 10 down,
  // although the latter is closer in a straight line. Rectangles sharing a centre are in no
  // direction from each other.
  const MoveCase cases[] = {
      {"empty, no index", {}, std::nullopt, Key::Down, 0},
      {"empty, index 3", {}, 3, Key::Left, 0},
      {"empty, index -1", {}, -1, Key::Up, 0},
      {"index past the end", column, 5, Key::Down, 1},
      {"negative index", column, -1, Key::Down, 1},
      {"absent index", column, std::nullopt, Key::Down, 1},
      {"nearer along beats better aligned",
       {centred_at(100, 100), centred_at(300, 110), centred_at(250, 300)},
       0,
       Key::Right,
       2},
      {"equal offsets: lower index",
       {centred_at(100, 100), centred_at(200, 150), centred_at(200, 50)},
       0,
       Key::Right,
       1},
      {"equal offsets: lower index, reversed",
       {centred_at(100, 100), centred_at(200, 50), centred_at(200, 150)},
       0,
       Key::Right,
       1},
      {"level candidate is not in the direction",
       {centred_at(100, 100), centred_at(100, 300)},
       0,
       Key::Left,
       0},
      {"same centre, from the higher index", same_centre, 1, Key::Left, 0},
      {"same centre, from the lower index", same_centre, 0, Key::Left, 0},
      {"same centre, right", same_centre, 1, Key::Right, 2},
      {"never wraps to the other side", column, 2, Key::Down, 2},
      {"other key: bottom line nearest in x", grid, 1, Key::Space, 3},
      {"other key from the bottom line", grid, 2, Key::Other, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(move_rect_focus(c.rects, c.current, c.key), c.expected) << c.name;
  }
}

TEST(MoveRectFocus, RectanglesAtTheIntLimitsStillFollowTheDirection) {
  constexpr int MAX = std::numeric_limits<int>::max();
  constexpr int MIN = std::numeric_limits<int>::min();
  // Centres far more than INT_MAX apart: the deltas would overflow in int.
  const std::vector<Rect> rects{
      {MIN, MIN, 2, 2}, {MAX - 2, MIN, 2, 2}, {MIN, MAX - 2, 2, 2}, {MAX - 2, MAX - 2, 2, 2}};
  // The centres lie at MIN + 1 and MAX - 1, a distance of 4294967293, yet the table is the same as
  // for the ordinary two by two grid.
  expect_moves(rects, {{0, 1, 0, 2}, {0, 1, 1, 3}, {2, 3, 0, 2}, {2, 3, 1, 3}});
  // With negative sizes as extreme as these no particular target is expected, only an index that
  // is valid for the list.
  const std::vector<Rect> corners{{MIN, MIN, MIN, MIN}, {MAX, MAX, MIN, MIN}};
  for (const Key key : ARROWS) {
    for (const int current : {0, 1}) {
      const int moved = move_rect_focus(corners, current, key);
      EXPECT_TRUE(moved == 0 || moved == 1) << key_name(key);
    }
  }
}

TEST(DrawRectFocus, AnyPaddingWidthAndRadiusStaysOnTheSurface) {
  constexpr int MAX = std::numeric_limits<int>::max();
  constexpr int MIN = std::numeric_limits<int>::min();
  for (const int padding : {MIN, -6, 6, MAX}) {
    for (const int width : {MIN, 4, MAX}) {
      for (const int radius : {MIN, 18, MAX}) {
        // There is no expectation on the pixels: the check is that the calls return for every
        // combination. One rectangle lies far off the surface and the other inside it, so both
        // clipping and plain drawing meet the extreme arguments.
        Surface surface(8, 8);
        draw_rect_focus(surface, {MAX - 4, MIN, MAX, MAX}, {1, 2, 3}, padding, width, radius);
        draw_rect_focus(surface, {2, 2, 4, 4}, {1, 2, 3}, padding, width, radius);
      }
    }
  }
}

TEST(MoveRectFocus, SingleRectangleStaysPut) {
  const std::vector<Rect> one = {centred_at(10, 10)};
  for (Key key : ARROWS) {
    EXPECT_EQ(move_rect_focus(one, 0, key), 0) << key_name(key);
  }
}

// The four colours differ from one another, so a single pixel tells which band it belongs to.
constexpr Color BG{252, 250, 244};
constexpr Color RING{236, 182, 92};
constexpr Color BORDER{200, 180, 146};
constexpr Color FILL{255, 255, 255};

TEST(DrawRectFocus, RingSitsSixToThreePixelsOutsideLeavingATwoPixelGap) {
  const Rect button{30, 30, 60, 40};
  Surface surface(120, 100);
  fill(surface, BG);
  draw_panel(surface, button, FILL, BORDER, 18, 3);
  // Padding, width and radius are left to their defaults, which this test thereby pins: the ring
  // starts 6 pixels out and is 4 wide.
  draw_rect_focus(surface, button, RING);
  // Going outward from the button's edge along the middle of each side: 3 outline pixels
  // inside, then 2 of gap, 4 of ring, then background.
  const Color outward[] = {FILL, BORDER, BORDER, BORDER, BG, BG, RING, RING, RING, RING, BG};
  // With d = 3 - i, step 0 is 3 pixels inside the edge, step 3 the outermost pixel of the button,
  // steps 4 and 5 the gap, 6 to 9 the ring and 10 the background beyond. The middle of a side is
  // used because rounded corners would shift the bands.
  for (int i = 0; i < 11; ++i) {
    const int d = 3 - i;  // pixels inside the edge, negative outside
    const std::pair<const char*, Point> sides[] = {
        {"left", {button.x + d, button.centery()}},
        {"right", {button.right() - 1 - d, button.centery()}},
        {"top", {button.centerx(), button.y + d}},
        {"bottom", {button.centerx(), button.bottom() - 1 - d}},
    };
    for (const auto& [side, at] : sides) {
      EXPECT_EQ(to_text(surface.get_pixel(at.x, at.y)), to_text(outward[i])) << side << " " << i;
    }
  }
  // 6 pixels on each side turn {30, 30, 60, 40} into {24, 24, 72, 52}.
  EXPECT_EQ(boxes_text(surface, RING), to_text(std::vector<Rect>{{24, 24, 72, 52}}));
}

struct RingCase {
  Rect rect;
  int padding;
  int width;
  int radius;
  Rect ring;
  int ring_radius;
};

// The ring equals the plain outline of the inflated rect with the corner radius
// max(8, min(radius, w / 2, h / 2)).
TEST(DrawRectFocus, OutlinesTheInflatedRectWithTheRingRadius) {
  // Each row works the rule through. The 20 by 10 rectangle padded by 6 is 32 by 22, so radius 18
  // is cut to min(18, 16, 11) = 11, while radius 4 is raised to 8.
  const RingCase cases[] = {
      {{160, 436, 1120, 126}, 6, 4, 18, {154, 430, 1132, 138}, 18},
      {{20, 20, 100, 100}, 6, 4, 4, {14, 14, 112, 112}, 8},
      {{20, 20, 100, 100}, 6, 4, 30, {14, 14, 112, 112}, 30},
      {{20, 20, 20, 10}, 6, 4, 18, {14, 14, 32, 22}, 11},
      {{20, 20, 100, 60}, 3, 2, 18, {17, 17, 106, 66}, 18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_text(c.rect));
    // The margin of 10 past the ring leaves room for a ring drawn too large to show up as a
    // difference.
    const int w = c.ring.right() + 10;
    const int h = c.ring.bottom() + 10;
    Surface focused(w, h);
    Surface expected(w, h);
    fill(focused, BG);
    fill(expected, BG);
    draw_rect_focus(focused, c.rect, RING, c.padding, c.width, c.radius);
    outline_rounded_rect(expected, c.ring, c.ring_radius, c.width, RING);
    EXPECT_EQ(first_difference(focused, expected), "");
    // Two surfaces left blank would also be equal, so this makes sure that a ring was drawn, and
    // at the expected place.
    EXPECT_EQ(boxes_text(focused, RING), to_text(std::vector<Rect>{c.ring}));
  }
}

}  // namespace

}  // namespace seulgi
