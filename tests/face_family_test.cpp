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
  EXPECT_EQ(&family.at(49), &large);
  EXPECT_EQ(&family.at(80), &large);
  EXPECT_EQ(&family.at(34), &small);
  EXPECT_EQ(&family.at(-5), &small);
  FontFace& middle = family.at(40);
  EXPECT_EQ(middle.size(), 40);
  EXPECT_EQ(&family.at(40), &middle);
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
  EXPECT_EQ(family.at(11).size(), 9);
  EXPECT_EQ(family.at(10).size(), 9);

  FaceFamily without_loader(large, 8, nullptr);
  EXPECT_EQ(&without_loader.at(10), &large);
}

}  // namespace seulgi
