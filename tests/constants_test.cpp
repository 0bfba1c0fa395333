/*
 * Pins down the constants and small rules the game is built on. The screen tests pass a reported
 * desktop size through get_optimal_screen_size and give the result to DisplaySettings::for_screen,
 * whose font sizes and pixel scaling are compared with worked values. The palette tests compute
 * luminance, contrast and hue from the colours themselves. The rest cover the state tables, the
 * option count by level and the situation texts. The tests share no state.
 */
#include "game/constants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

namespace seulgi {

namespace {

struct ScreenCase {
  std::optional<ScreenSize> desktop;
  ScreenSize screen;
  int large;
  int medium;
  int small;
};

TEST(DisplaySettings, ScreenAndFontSizesFollowTheDesktop) {
  // The desktop's usable area less the window frame, as the media library reports it: the screen
  // is never larger, and never larger than the logical screen.
  const ScreenCase cases[] = {
      {ScreenSize{1918, 1055}, {1440, 900}, 67, 49, 34},
      {ScreenSize{1600, 850}, {1440, 850}, 63, 46, 32},
      {ScreenSize{1364, 703}, {1364, 703}, 52, 38, 28},
      {ScreenSize{1366, 768}, {1366, 768}, 57, 42, 29},
      {ScreenSize{1024, 700}, {1024, 700}, 52, 38, 28},
      {ScreenSize{1500, 990}, {1440, 900}, 67, 49, 34},
      {ScreenSize{3840, 2160}, {1440, 900}, 67, 49, 34},
      {ScreenSize{1400, 858}, {1400, 858}, 64, 47, 32},
      {std::nullopt, {1440, 900}, 67, 49, 34},
  };
  for (const auto& c : cases) {
    const ScreenSize screen = get_optimal_screen_size(false, [&] { return c.desktop; });
    EXPECT_EQ(screen, c.screen) << (c.desktop ? c.desktop->width : -1);
    const DisplaySettings settings = DisplaySettings::for_screen(screen);
    EXPECT_EQ(settings.SCREEN_WIDTH, c.screen.width);
    EXPECT_EQ(settings.SCREEN_HEIGHT, c.screen.height);
    EXPECT_EQ(settings.FONT_SIZE_LARGE, c.large) << c.screen.height;
    EXPECT_EQ(settings.FONT_SIZE_MEDIUM, c.medium) << c.screen.height;
    EXPECT_EQ(settings.FONT_SIZE_SMALL, c.small) << c.screen.height;
  }
}

// Above a height of 900, lengths grow by height / 900: at 1080, 130 becomes 130 * 1080 / 900 =
// 156. At 740 they are not shrunk.
TEST(DisplaySettings, ATallerScreenShowsTheFrameLargerByItsHeight) {
  const struct {
    int height;
    int logical;
    int pixels;
  } cases[] = {
      {740, 130, 130},   {900, 130, 130}, {901, 900, 901}, {1080, 130, 156},
      {1080, 900, 1080}, {1800, 24, 48},  {1080, 0, 0},
  };
  for (const auto& c : cases) {
    const DisplaySettings s = DisplaySettings::for_screen({1920, c.height});
    EXPECT_EQ(s.px(c.logical), c.pixels) << c.height << " " << c.logical;
    // Rounding up makes the way back exact: at 901, 130 pixels are 130 * 900 / 901 = 129.9, which
    // returns to 130.
    EXPECT_EQ(s.from_px(c.pixels), c.logical) << c.height << " " << c.pixels;
  }
  // Taken back, a length is rounded up: no room lost.
  EXPECT_EQ(DisplaySettings::for_screen({1920, 1080}).from_px(157), 131);
}

TEST(DisplaySettings, BrowserBuildNeverAsksTheDisplay) {
  bool asked = false;
  // The display offers less than the logical screen, so using its answer would show in the size as
  // well as in `asked`.
  const ScreenSize screen = get_optimal_screen_size(true, [&] {
    asked = true;
    return std::optional<ScreenSize>(ScreenSize{800, 600});
  });
  EXPECT_EQ(screen, (ScreenSize{1440, 900}));
  EXPECT_FALSE(asked);
}

TEST(DisplaySettings, FontRulesMatchTheIntegerFormAtEveryHeight) {
  // Down to 740 the products do not fall below the floors: 0.038 * 740 = 28.12 still gives 28.
  // Whole products, such as 0.075 * 800 = 60, are where a different rounding would show.
  for (int h = 740; h <= 900; ++h) {
    const DisplaySettings s = DisplaySettings::for_screen({1440, h});
    EXPECT_EQ(s.FONT_SIZE_LARGE, std::max(52, static_cast<int>(0.075 * h))) << h;
    EXPECT_EQ(s.FONT_SIZE_MEDIUM, std::max(38, static_cast<int>(0.055 * h))) << h;
    EXPECT_EQ(s.FONT_SIZE_SMALL, std::max(28, static_cast<int>(0.038 * h))) << h;
  }
}

TEST(Palette, ColoursAsListed) {
  struct Entry {
    Color color;
    Color expected;
  };
  const Entry entries[] = {
      {COLORS.WHITE, {255, 255, 255}},       {COLORS.BLACK, {52, 50, 44}},
      {COLORS.DARK_GRAY, {112, 108, 98}},    {COLORS.BACKGROUND, {252, 250, 244}},
      {COLORS.PANEL_BORDER, {161, 131, 81}}, {COLORS.SUCCESS, {98, 156, 92}},
      {COLORS.ERROR, {206, 100, 84}},        {COLORS.ACCENT, {184, 123, 21}},
      {COLORS.HEADER, {148, 118, 72}},       {COLORS.SUCCESS_TEXT, {46, 94, 42}},
      {COLORS.ERROR_TEXT, {140, 47, 34}},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(e.color, e.expected);
  }
}

// Channels are made linear before they are weighted, and the weights add up to 1, so pure black
// gives 0 and white 1. Values up to 10 (10 / 255 = 0.039) use the straight part of the curve, 11
// (0.043) already the power.
double relative_luminance(Color c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Color a, Color b) {
  const double first = relative_luminance(a);
  const double second = relative_luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Hue in degrees. The colour must not be grey, for its span is zero. `high` is one of the three
// values unchanged, so == is exact here. {206, 100, 84} has red highest: (100 - 84) / 122 * 60 =
// 7.9.
double hue(Color c) {
  const double r = c.r / 255.0;
  const double g = c.g / 255.0;
  const double b = c.b / 255.0;
  const double high = std::max({r, g, b});
  const double span = high - std::min({r, g, b});
  const double sixths = high == r   ? std::fmod((g - b) / span, 6.0)
                        : high == g ? (b - r) / span + 2
                                    : (r - g) / span + 4;
  // With red highest and more blue than green, `sixths` is negative; adding 360 first turns, say,
  // -10 into 350.
  return std::fmod(sixths * 60.0 + 360.0, 360.0);
}

// Outlines and the ring stand out from the background and the white they lie between, the answer
// messages read well on their white box, and the darker shades keep the colours they came from.
TEST(Palette, ControlsAndMessagesHaveTheirContrast) {
  // `was` is the shade whose hue must be kept to within 6 degrees. The message box rows give the
  // colour itself, so there the contrast alone decides.
  const struct {
    const char* name;
    Color color;
    double least;
    Color was;
  } cases[] = {
      {"outline", COLORS.PANEL_BORDER, 3.0, {200, 180, 146}},
      {"focus ring", COLORS.ACCENT, 3.0, {236, 182, 92}},
      {"message box, right", COLORS.SUCCESS, 3.0, COLORS.SUCCESS},
      {"message box, wrong", COLORS.ERROR, 3.0, COLORS.ERROR},
      {"message text, right", message_text_color(COLORS.SUCCESS), 7.0, COLORS.SUCCESS},
      {"message text, wrong", message_text_color(COLORS.ERROR), 7.0, COLORS.ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_GE(contrast(c.color, COLORS.BACKGROUND), c.least);
    EXPECT_GE(contrast(c.color, COLORS.WHITE), c.least);
    EXPECT_NEAR(hue(c.color), hue(c.was), 6.0);
  }
  // The label stays as readable on a button under the pointer or pressed, which differ from an
  // idle one.
  for (const Color fill : {COLORS.HOVER, COLORS.PRESSED}) {
    EXPECT_GE(contrast(COLORS.BLACK, fill), 7.0);
    EXPECT_NE(fill, COLORS.WHITE);
  }
  EXPECT_NE(COLORS.HOVER, COLORS.PRESSED);
}

TEST(GameStates, SixDistinctValues) {
  std::set<std::string_view> values;
  for (const auto& entry : GAME_STATES) {
    values.insert(entry.value);
  }
  EXPECT_EQ(values, (std::set<std::string_view>{"menu", "playing", "feedback", "level_complete",
                                                "game_complete", "license"}));
  EXPECT_EQ(state_value(GameState::LEVEL_COMPLETE), "level_complete");
  EXPECT_EQ(state_value(GameState::MENU), "menu");
}

TEST(GameStates, EveryStateHasOneValueAcrossTheThreeTables) {
  std::set<std::string_view> values;
  for (const auto& table : {std::span<const GameStateEntry>(GAME_STATES),
                            std::span<const GameStateEntry>(PRACTICE_STATES),
                            std::span<const GameStateEntry>(PLAYER_STATES)}) {
    for (const auto& entry : table) {
      // insert reports false for a value already in the set, so a repeat within one table or
      // between two fails and names the value.
      EXPECT_TRUE(values.insert(entry.value).second) << entry.value;
      EXPECT_EQ(state_value(entry.state), entry.value);
    }
  }
  EXPECT_EQ(values.size(), 10u);
  EXPECT_EQ(state_value(GameState::PLAYER_PICK), "player_pick");
}

// Levels count from 0, so the tenth level is 9 and the first with four options is 10.
TEST(LevelConfig, ThreeOptionsUpToLevelTenThenFour) {
  EXPECT_EQ(get_level_config(0).option_count, 3);
  EXPECT_EQ(get_level_config(9).option_count, 3);
  EXPECT_EQ(get_level_config(10).option_count, 4);
  EXPECT_EQ(get_level_config(19).option_count, 4);
  // Outside the game's levels the rule still holds: at most 9 gives three.
  EXPECT_EQ(get_level_config(-1).option_count, 3);
  EXPECT_EQ(get_level_config(20).option_count, 4);
}

// The page lays its text out for the browser's screen and never below the small size, which the
// content gives it: both must be what the game computes.
TEST(DisplaySettings, TheContentsScreenAndSmallTextAreTheGames) {
  EXPECT_EQ(LOGICAL_SCREEN, (ScreenSize{1440, 900}));
  EXPECT_EQ(DisplaySettings::for_screen(LOGICAL_SCREEN).FONT_SIZE_SMALL, SMALL_TEXT_SIZE);
  const DisplaySettings defaults;
  EXPECT_EQ((ScreenSize{defaults.SCREEN_WIDTH, defaults.SCREEN_HEIGHT}), LOGICAL_SCREEN);
  EXPECT_EQ(defaults.FONT_SIZE_SMALL, SMALL_TEXT_SIZE);
}

TEST(SituationBank, TwelveSituationsWithFiveDistinctTexts) {
  // Stops on a wrong count, since the last checks index the bank directly.
  ASSERT_EQ(SITUATIONS.size(), 12u);
  for (const auto& s : SITUATIONS) {
    // Equal texts merge in the set: one repeat leaves 4 instead of 5.
    std::set<std::string_view> texts{s.answer, s.wrong[0], s.wrong[1], s.wrong[2], s.q};
    EXPECT_EQ(texts.size(), 5u) << s.q;
    EXPECT_TRUE(s.q.ends_with("?")) << s.q;
  }
  EXPECT_EQ(SITUATIONS[9].answer, "불을 켜지 말고 밸브를 잠근 뒤 창문을 열어 환기한다");
  EXPECT_EQ(SITUATIONS[0].wrong[1], "약을 서랍에 넣어 둔다");
}

}  // namespace

}  // namespace seulgi
