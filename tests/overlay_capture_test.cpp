/*
 * Checks that a colour triple becomes lower-case hex, two digits a channel (10 gives 0a), while a
 * colour text passes unchanged.
 */
#include "game/overlay_capture.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "game/constants.hpp"

namespace seulgi {

namespace {

TEST(CssColor, TriplesAndTexts) {
  EXPECT_EQ(_css_color(COLORS.BLACK), "#34322c");
  EXPECT_EQ(_css_color(Color{0, 10, 255}), "#000aff");
  EXPECT_EQ(_css_color(std::string_view("#34322c")), "#34322c");
  EXPECT_EQ(_css_color(std::string_view("red")), "red");
}

}  // namespace

}  // namespace seulgi
