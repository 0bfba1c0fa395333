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
  return {std::min(LOGICAL_SCREEN.width, std::max(1100, desktop->width - 60)),
          std::min(LOGICAL_SCREEN.height, std::max(740, desktop->height - 90))};
}

DisplaySettings DisplaySettings::for_screen(ScreenSize size) {
  // H * 0.075 rounded down equals H * 75 / 1000 for every height that can occur.
  const int h = size.height;
  return {size.width, size.height, std::max(52, h * 75 / 1000), std::max(38, h * 55 / 1000),
          std::max(SMALLEST_FONT_SIZE, h * 38 / 1000)};
}

LevelConfig get_level_config(int level_index) {
  LevelConfig config{LEVEL_OPTIONS.front().option_count};
  for (const LevelOptions& entry : LEVEL_OPTIONS) {
    if (entry.first_level <= level_index) {
      config.option_count = entry.option_count;
    }
  }
  return config;
}

}  // namespace seulgi
