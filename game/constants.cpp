#include "game/constants.hpp"

#include <algorithm>

namespace seulgi {

ScreenSize get_optimal_screen_size(bool is_web, const DesktopSizeQuery& desktop_size) {
  constexpr ScreenSize fallback{1440, 900};
  if (is_web) {
    return fallback;
  }
  const std::optional<ScreenSize> desktop = desktop_size ? desktop_size() : std::nullopt;
  if (!desktop) {
    return fallback;
  }
  return {std::min(1440, std::max(1100, desktop->width - 60)),
          std::min(900, std::max(740, desktop->height - 90))};
}

DisplaySettings DisplaySettings::for_screen(ScreenSize size) {
  // H * 0.075 rounded down equals H * 75 / 1000 for every height that can occur.
  const int h = size.height;
  return {size.width, size.height, std::max(52, h * 75 / 1000), std::max(38, h * 55 / 1000),
          std::max(SMALLEST_FONT_SIZE, h * 38 / 1000)};
}

LevelConfig get_level_config(int level_index) {
  return {level_index <= 9 ? 3 : 4};
}

}  // namespace seulgi
