/*
 * Checks the functions that turn a browser's key, touch, mouse and wheel values into the game's
 * own input, called directly with plain values. A lookup with no meaning for the game gives an
 * empty optional, which leaves the event to the page. The pixel scaling has no such way out, so
 * degenerate sizes must still end in a valid int. The fractions compared with == are exact in
 * binary (0.25 and 0.5), so no tolerance is needed.
 */
#include "platform/web/browser_input.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace seulgi {

namespace {

TEST(BrowserInput, TakesOnlyTheGamesKeysByPhysicalCode) {
  struct Case {
    std::string code;
    std::optional<Key> key;
  };
  // Numpad4 shares Digit4's key, while NumpadEnter keeps one apart from Enter. Digit0 is refused
  // though its neighbours 1 and 9 are taken.
  const std::vector<Case> cases = {
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"Space", Key::Space},
      {"Enter", Key::Return},
      {"NumpadEnter", Key::KeypadEnter},
      {"Escape", Key::Escape},
      {"KeyI", Key::I},
      {"KeyP", Key::P},
      // R stays the page's: it reads the question aloud.
      {"KeyR", std::nullopt},
      {"KeyJ", std::nullopt},
      // The digits choose a player's tile; Tab moves through the page's own controls.
      {"Digit1", Key::Digit1},
      {"Digit9", Key::Digit9},
      {"Numpad4", Key::Digit4},
      {"Digit0", std::nullopt},
      {"Tab", std::nullopt},
      {"PageDown", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game_key_for_code(c.code), c.key) << c.code;
  }
}

TEST(BrowserInput, LeavesKeysWithCtrlAltOrMetaToThePage) {
  // With a Korean layout `key` is "Process" or a jamo; only `code` is read.
  EXPECT_EQ(key_down_for({.code = "KeyI"})->key, Key::I);
  // KeyI is taken when pressed alone, so the refusal here comes from the modifier.
  EXPECT_FALSE(key_down_for({.code = "KeyI", .ctrl = true}));
  EXPECT_FALSE(key_down_for({.code = "ArrowDown", .alt = true}));
  EXPECT_FALSE(key_down_for({.code = "Space", .meta = true}));
  EXPECT_FALSE(key_down_for({.code = "KeyR", .ctrl = true}));
}

TEST(BrowserInput, LeavesSpaceAndEnterToAFocusedPageButton) {
  // A browser activates a focused button with these keys; taking them here would keep the press
  // from that button. Without the focus the same codes must still reach the game.
  for (const char* code : {"Space", "Enter", "NumpadEnter"}) {
    EXPECT_FALSE(key_down_for({.code = code, .on_page_control = true})) << code;
    EXPECT_TRUE(key_down_for({.code = code})) << code;
  }
  for (const char* code : {"ArrowDown", "Escape", "KeyI"}) {
    EXPECT_TRUE(key_down_for({.code = code, .on_page_control = true})) << code;
  }
}

TEST(BrowserInput, NormalisesATouchToTheReportedViewportElseToTheCanvas) {
  const TouchPlace touch{.client_x = 350,
                         .client_y = 450,
                         .target_x = 250,
                         .target_y = 400,
                         .canvas_width = 1000,
                         .canvas_height = 800,
                         .viewport_width = 1400,
                         .viewport_height = 900};
  // Both routes give the same place: 350 / 1400 and 250 / 1000 are 0.25, 450 / 900 and 400 / 800
  // are 0.5.
  EXPECT_EQ(normalised_touch(touch), std::pair(0.25, 0.5));
  TouchPlace no_viewport = touch;
  no_viewport.viewport_height = 0;
  EXPECT_EQ(normalised_touch(no_viewport), std::pair(0.25, 0.5));
  // Had the client position been used, x would now be 0; 0.25 shows that the canvas position was.
  no_viewport.client_x = 0;
  EXPECT_EQ(normalised_touch(no_viewport), std::pair(0.25, 0.5));
  TouchPlace nothing = no_viewport;
  // With neither extent usable there is nothing to divide by, so no place is given.
  nothing.canvas_width = 0;
  EXPECT_FALSE(normalised_touch(nothing));
  TouchPlace not_a_number = touch;
  // A NaN is neither above nor below zero, so it must not pass as a usable width.
  not_a_number.viewport_width = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(normalised_touch(not_a_number), std::pair(0.25, 0.5));
}

TEST(BrowserInput, PassesARepeatOnForTheGameToIgnore) {
  const auto held = key_down_for({.code = "ArrowDown", .repeat = true});
  // Stops here on an empty result, since the next line dereferences it.
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->repeat);
  EXPECT_FALSE(key_down_for({.code = "ArrowDown"})->repeat);
}

TEST(BrowserInput, MapsMouseButtons) {
  EXPECT_EQ(mouse_button_for(0), MouseButton::Left);
  EXPECT_EQ(mouse_button_for(1), MouseButton::Middle);
  EXPECT_EQ(mouse_button_for(2), MouseButton::Right);
  EXPECT_FALSE(mouse_button_for(3));
}

TEST(BrowserInput, ScalesCssPixelsToTheSurface) {
  EXPECT_EQ(scale_to_surface(360, 720, 1440), 720);
  EXPECT_EQ(scale_to_surface(719, 720, 1440), 1438);
  EXPECT_EQ(scale_to_surface(100, 1440, 1440), 100);
  // A point left of the surface stays negative and is not pulled to 0.
  EXPECT_EQ(scale_to_surface(-1, 720, 1440), -2);
  EXPECT_EQ(scale_to_surface(100, 0, 1440), 0);
  // A near-zero extent scales beyond the int range: clamped, not an overflowing cast.
  EXPECT_EQ(scale_to_surface(100, 1e-300, 1440), std::numeric_limits<int>::max());
  EXPECT_EQ(scale_to_surface(-100, 1e-300, 1440), std::numeric_limits<int>::min());
  EXPECT_EQ(scale_to_surface(100, std::numeric_limits<double>::infinity(), 1440), 0);
  EXPECT_EQ(scale_to_surface(std::numeric_limits<double>::quiet_NaN(), 720, 1440), 0);
  // 1e308 doubled is beyond the largest double, so even an infinite product must clamp.
  EXPECT_EQ(scale_to_surface(1e308, 720, 1440), std::numeric_limits<int>::max());
}

TEST(BrowserInput, CountsWheelTurnsAsTheGameDoes) {
  // The sign is flipped and the size dropped: 120 units make one step, as 3 do.
  EXPECT_EQ(wheel_steps(-120), 1);
  EXPECT_EQ(wheel_steps(3), -1);
  EXPECT_EQ(wheel_steps(0), 0);
}

}  // namespace

}  // namespace seulgi
