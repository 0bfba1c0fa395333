#pragma once

#include <array>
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

// One item of the question bank: its stable id, its domain (one of the facts' "bankDomains"), its
// grade (1 one clear cue, 2 a plausible trap, 3 two steps, an order or a cue against habit), the
// question, the right answer, the three wrong ones, why the answer solves the problem, and the
// public guidance it follows (empty where none is named).
struct BankItem {
  std::string_view id;
  std::string_view domain;
  int grade = 0;
  std::string_view q;
  std::string_view answer;
  std::array<std::string_view, 3> wrong;
  std::string_view reason;
  std::string_view source;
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
