#pragma once

#include <span>
#include <string_view>

namespace seulgi {

// The shapes of the game's content, whose data scripts/make_content.py makes from
// game/content/*.json into game/content_data.hpp in the build tree.

struct ScreenSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(ScreenSize, ScreenSize) = default;
};

struct Situation {
  std::string_view q;
  std::string_view answer;
  std::span<const std::string_view> wrong;
};

// From the 0-based level `first_level` on, until the next entry, a trial offers `option_count`
// options.
struct LevelOptions {
  int first_level = 0;
  int option_count = 0;
};

// The texts of one of the browser page's dialogs; one without a second button has no
// `secondary`.
struct DialogTexts {
  std::string_view kicker;
  std::string_view title;
  std::string_view body;
  std::string_view primary;
  std::string_view secondary;
};

}  // namespace seulgi
