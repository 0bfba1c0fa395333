/*
 * Checks a family of font faces that spans a smallest to a largest size, and the search that
 * shrinks text until it fits. The family hands out lent faces as they are and gets the sizes
 * between from a loader function. shrink_until_fits then asks a predicate about sizes from the
 * largest down.
 */
#include "face_family.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/block_face.hpp"

namespace seulgi {

namespace {

BlockMetrics metrics(int size) {
  return {.size = size, .char_width = 1, .image_height = 1, .line_skip = 1};
}

}  // namespace

TEST(FaceFamily, LendsTheEndsAndOpensTheSizesBetweenOnce) {
  BlockFace large(metrics(49));
  BlockFace small(metrics(34));
  std::vector<int> opened;
  FaceFamily family(large, 34, [&opened](int size) {
    opened.push_back(size);
    return std::make_unique<BlockFace>(metrics(size));
  });
  family.lend(small);
  EXPECT_EQ(family.largest_size(), 49);
  EXPECT_EQ(family.smallest_size(), 34);
  // Sizes beyond the ends are clamped: 80 gives the face of 49 and -5 that of 34, the very objects
  // that were lent.
  EXPECT_EQ(&family.at(49), &large);
  EXPECT_EQ(&family.at(80), &large);
  EXPECT_EQ(&family.at(34), &small);
  EXPECT_EQ(&family.at(-5), &small);
  FontFace& middle = family.at(40);
  EXPECT_EQ(middle.size(), 40);
  EXPECT_EQ(&family.at(40), &middle);
  // Neither lent face went through the loader, and the second request for 40 reused the first
  // face.
  EXPECT_EQ(opened, std::vector<int>{40});
}

TEST(FaceFamily, ASizeThatCannotOpenGivesTheNextSmallerThatCan) {
  BlockFace large(metrics(12));
  FaceFamily family(large, 8, [](int size) -> std::unique_ptr<FontFace> {
    if (size == 11) {
      throw std::runtime_error("damaged face");
    }
    if (size == 10) {
      return nullptr;
    }
    return std::make_unique<BlockFace>(metrics(size));
  });
  // 11 throws and 10 gives null, so both requests end at 9, the next size that opens.
  EXPECT_EQ(family.at(11).size(), 9);
  EXPECT_EQ(family.at(10).size(), 9);

  FaceFamily without_loader(large, 8, nullptr);
  // With no loader and no small face lent, the largest is the only face left to give.
  EXPECT_EQ(&without_loader.at(10), &large);
}

// The sizes asked, largest first, up to the first one accepted; the smallest, asked last, is the
// answer whatever `fits` says there, so what a caller sets aside in `fits` is of the size given.
TEST(FaceFamily, ShrinksUntilASizeFits) {
  struct Case {
    const char* name;
    int fits_from;  // the largest size accepted
    std::vector<int> asked;
    int given;
  };
  const Case cases[] = {
      {"the largest fits", 12, {12}, 12},
      {"one between", 10, {12, 11, 10}, 10},
      {"only the smallest", 8, {12, 11, 10, 9, 8}, 8},
      {"none", 0, {12, 11, 10, 9, 8}, 8},
  };
  BlockFace large(metrics(12));
  FaceFamily family(large, 8, [](int size) { return std::make_unique<BlockFace>(metrics(size)); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> asked;
    const int given = shrink_until_fits(family, [&](int size) {
      asked.push_back(size);
      return size <= c.fits_from;
    });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(asked.back(), given);
  }

  // Smallest and largest are both 12, so a refusal leaves nothing else to try.
  FaceFamily one_size(large, 12, nullptr);
  EXPECT_EQ(shrink_until_fits(one_size, [](int) { return false; }), 12);
}

}  // namespace seulgi
