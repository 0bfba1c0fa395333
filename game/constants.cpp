/*
 * Derives the starting screen size, the font sizes and the scale between logical lengths and
 * pixels, and looks up a level's option count.
 */
#include "game/constants.hpp"

#include <algorithm>

namespace seulgi {

ScreenSize get_optimal_screen_size(bool is_web, const DesktopSizeQuery& desktop_size) {
  if (is_web) {
    return LOGICAL_SCREEN;
  }
  const std::optional<ScreenSize> desktop = desktop_size ? desktop_size() : std::nullopt;
  if (!desktop) {
    return LOGICAL_SCREEN;
  }
  // Each side is clamped on its own, so the desktop's proportions may be lost; a zero side becomes
  // 1.
  return {std::clamp(desktop->width, 1, LOGICAL_SCREEN.width),
          std::clamp(desktop->height, 1, LOGICAL_SCREEN.height)};
}

DisplaySettings DisplaySettings::for_screen(ScreenSize size, TextSize text) {
  // H * 0.075 rounded down equals H * 75 / 1000 for every height that can occur.
  const int h = size.height;
  // The minimums apply before the enlargement: at height 600 the first font is 45, raised to 52,
  // then 65 when LARGE.
  const int percent = text == TextSize::LARGE ? 125 : 100;
  const auto sized = [percent](int font) { return font * percent / 100; };
  return {size.width,
          size.height,
          sized(std::max(52, h * 75 / 1000)),
          sized(std::max(38, h * 55 / 1000)),
          sized(std::max(SMALLEST_FONT_SIZE, h * 38 / 1000)),
          percent};
}

int DisplaySettings::px(int logical) const {
  if (SCREEN_HEIGHT <= LOGICAL_SCREEN.height) {
    return logical;
  }
  return static_cast<int>(static_cast<long long>(logical) * SCREEN_HEIGHT / LOGICAL_SCREEN.height);
}

int DisplaySettings::from_px(int pixels) const {
  if (SCREEN_HEIGHT <= LOGICAL_SCREEN.height) {
    return pixels;
  }
  // Rounded up, so that a length taken back and forth never loses room.
  const long long scaled = static_cast<long long>(pixels) * LOGICAL_SCREEN.height;
  // At 1.5 times the logical height, px(3) gives 4 and this turns 4 back into 3.
  return static_cast<int>((scaled + SCREEN_HEIGHT - 1) / SCREEN_HEIGHT);
}

LevelConfig get_level_config(int level_index) {
  LevelConfig config{LEVEL_OPTIONS.front().option_count};
  // The last match wins, so entries must ascend by first_level; a level below them all keeps the
  // first entry's count.
  for (const LevelOptions& entry : LEVEL_OPTIONS) {
    if (entry.first_level <= level_index) {
      config.option_count = entry.option_count;
    }
  }
  return config;
}

}  // namespace seulgi
