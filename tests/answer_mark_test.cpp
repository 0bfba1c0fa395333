#include "game/answer_mark.hpp"

#include <gtest/gtest.h>

#include "tests/pixel_probe.hpp"

namespace seulgi {

namespace {

constexpr Color PAPER{252, 250, 244};
constexpr Color GREEN{46, 94, 42};
constexpr Color WHITE{255, 255, 255};

int ink_at(const TextImage& image, double fx, double fy) {
  const int x = static_cast<int>(fx * image.width);
  const int y = static_cast<int>(fy * image.height);
  return image.alpha[static_cast<std::size_t>(y) * image.width + x];
}

TEST(AnswerMark, TickAndCrossInkWhereTheirStrokesRun) {
  struct Probe {
    AnswerMark mark;
    double x, y;
    bool inked;
  };
  const Probe probes[] = {
      // The cross's centre and both diagonals; none at the middle of its edges.
      {AnswerMark::WRONG, 0.5, 0.5, true},
      {AnswerMark::WRONG, 0.36, 0.36, true},
      {AnswerMark::WRONG, 0.64, 0.36, true},
      {AnswerMark::WRONG, 0.5, 0.35, false},
      {AnswerMark::WRONG, 0.35, 0.5, false},
      // The tick's corner low in the middle, its long arm up to the right; its left top empty.
      {AnswerMark::RIGHT, 0.43, 0.67, true},
      {AnswerMark::RIGHT, 0.7, 0.39, true},
      {AnswerMark::RIGHT, 0.3, 0.3, false},
      {AnswerMark::RIGHT, 0.5, 0.35, false},
  };
  for (const int diameter : {28, 52, 61}) {
    for (const Probe& p : probes) {
      const auto image = answer_mark_symbol(p.mark, diameter);
      ASSERT_EQ(image->width, diameter);
      ASSERT_EQ(image->height, diameter);
      EXPECT_EQ(image->color, WHITE);
      SCOPED_TRACE(testing::Message() << diameter << " at " << p.x << "," << p.y);
      if (p.inked) {
        EXPECT_GE(ink_at(*image, p.x, p.y), 200);
      } else {
        EXPECT_EQ(ink_at(*image, p.x, p.y), 0);
      }
    }
  }
  EXPECT_NE(*answer_mark_symbol(AnswerMark::RIGHT, 40), *answer_mark_symbol(AnswerMark::WRONG, 40));
  // A badge too small to draw still gives an image to blit.
  EXPECT_EQ(answer_mark_symbol(AnswerMark::RIGHT, 0)->width, 1);
}

TEST(AnswerMark, BadgeIsARoundPatchOfItsColourUnderTheWhiteSymbol) {
  Surface surface(100, 80);
  fill(surface, PAPER);
  draw_answer_mark(surface, AnswerMark::WRONG, 20, 10, 52, GREEN);
  EXPECT_EQ(surface.get_pixel(20 + 26, 10 + 26), WHITE);  // the cross's centre
  EXPECT_EQ(surface.get_pixel(20 + 3, 10 + 26), GREEN);   // the rim, left
  EXPECT_EQ(surface.get_pixel(20 + 26, 10 + 2), GREEN);   // the rim, top
  EXPECT_EQ(surface.get_pixel(20 + 1, 10 + 1), PAPER);    // outside the round corner
  EXPECT_EQ(surface.get_pixel(19, 36), PAPER);
  EXPECT_EQ(surface.get_pixel(72, 36), PAPER);
  EXPECT_EQ(boxes_of(surface, GREEN).size(), 1u);
}

}  // namespace

}  // namespace seulgi
