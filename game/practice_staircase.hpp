#pragma once

namespace seulgi {

// How hard a practice question is: the grade of the item (1..3) and how many options it shows
// (3 or 4).
struct Difficulty {
  int grade = 1;
  int options = 3;
  friend bool operator==(const Difficulty&, const Difficulty&) = default;
};

// The difficulty a player's answers lead to: one step up the ladder (1/3, 1/4, 2/3, 2/4, 3/3,
// 3/4) after three right answers in a row, one step down after a wrong one. Success then settles
// near 80 %, the middle of the band in which practice teaches best; the run of right answers
// starts again after every step, so each step rests on fresh answers.
struct Staircase {
  static constexpr int UP_AFTER = 3;

  Difficulty difficulty;
  int right_in_a_row = 0;  // since the last step, 0..UP_AFTER-1

  void record(bool right);
  // True when the fields are ones record() can reach.
  bool valid() const;

  friend bool operator==(const Staircase&, const Staircase&) = default;
};

}  // namespace seulgi
