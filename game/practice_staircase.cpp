/*
 * Moves the difficulty one rung at a time along a fixed ladder, staying put at either end, and
 * checks that stored values lie on it.
 */
#include "game/practice_staircase.hpp"

#include <algorithm>
#include <array>

namespace seulgi {

namespace {

constexpr std::array<Difficulty, 6> LADDER{{{1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 3}, {3, 4}}};

// A difficulty off the ladder gives 6, the ladder's size, which valid() turns down.
int _step_of(Difficulty difficulty) {
  const auto* const found = std::find(LADDER.begin(), LADDER.end(), difficulty);
  return static_cast<int>(found - LADDER.begin());
}

}  // namespace

void Staircase::record(bool right) {
  const int step = _step_of(difficulty);
  if (!right) {
    difficulty = LADDER[static_cast<std::size_t>(std::max(step - 1, 0))];
    right_in_a_row = 0;
  } else if (++right_in_a_row == UP_AFTER) {
    difficulty = LADDER[static_cast<std::size_t>(std::min(step + 1, int(LADDER.size()) - 1))];
    right_in_a_row = 0;
  }
}

bool Staircase::valid() const {
  return _step_of(difficulty) < static_cast<int>(LADDER.size()) && right_in_a_row >= 0 &&
         right_in_a_row < UP_AFTER;
}

}  // namespace seulgi
