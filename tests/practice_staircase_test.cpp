#include "game/practice_staircase.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace seulgi {

namespace {

// '1' a right answer, '0' a wrong one.
Staircase after(const std::string& answers, Staircase staircase = {}) {
  for (const char c : answers) {
    staircase.record(c == '1');
  }
  return staircase;
}

TEST(Staircase, StartsAtTheEasiestAndMovesOneStepAtATime) {
  EXPECT_EQ(Staircase{}.difficulty, (Difficulty{1, 3}));
  const struct {
    std::string answers;
    Difficulty difficulty;
    int right_in_a_row;
  } cases[] = {
      {"", {1, 3}, 0},
      {"11", {1, 3}, 2},
      {"111", {1, 4}, 0},
      {"111111", {2, 3}, 0},
      {"111111111", {2, 4}, 0},
      {"111111111111", {3, 3}, 0},
      {"111111111111111", {3, 4}, 0},
      {"111111111111111111", {3, 4}, 0},  // no step above the hardest
      {"0", {1, 3}, 0},                   // none below the easiest
      {"000", {1, 3}, 0},
      {"1101", {1, 3}, 1},  // a wrong answer breaks the run
      {"1110", {1, 3}, 0},  // one step up, one down
      {"111111110", {1, 4}, 0},
      {"11111111110", {2, 3}, 0},
      {"1111111111100", {1, 4}, 0},  // from 2/4 down twice
      {"111011", {1, 3}, 2},
      {"1110111", {1, 4}, 0},
  };
  for (const auto& c : cases) {
    const Staircase staircase = after(c.answers);
    EXPECT_EQ(staircase.difficulty, c.difficulty) << c.answers;
    EXPECT_EQ(staircase.right_in_a_row, c.right_in_a_row) << c.answers;
    EXPECT_TRUE(staircase.valid()) << c.answers;
  }
}

TEST(Staircase, OnlyReachableFieldsAreValid) {
  for (const Staircase staircase :
       {Staircase{{0, 3}, 0}, Staircase{{4, 3}, 0}, Staircase{{1, 2}, 0}, Staircase{{2, 5}, 0},
        Staircase{{1, 3}, -1}, Staircase{{1, 3}, Staircase::UP_AFTER}}) {
    EXPECT_FALSE(staircase.valid());
  }
}

// The step a difficulty stands on, 0 the easiest.
int step_of(Difficulty difficulty) {
  return (difficulty.grade - 1) * 2 + (difficulty.options - 3);
}

// Simulated players: the chance of a right answer falls with the difficulty's step along a
// logistic curve around the player's `ability`, never below guessing among the options shown.
// Whatever the ability within the ladder and however steep the curve, success over a long run
// settles within the band in which practice teaches best.
TEST(Staircase, KeepsSuccessInBandForPlayersOfEveryAbility) {
  constexpr int ANSWERS = 20000;
  for (const double slope : {0.4, 0.8, 1.5}) {
    for (const double ability : {1.0, 2.0, 3.0, 4.0, 4.6}) {
      std::mt19937 random(7);
      Staircase staircase;
      int right = 0;
      for (int i = 0; i < ANSWERS; ++i) {
        const double guess = 1.0 / staircase.difficulty.options;
        const double knows =
            1.0 / (1.0 + std::exp((step_of(staircase.difficulty) - ability) / slope));
        // mt19937's numbers are the same in every library, unlike its distributions'.
        const bool correct =
            static_cast<double>(random()) / 4294967296.0 < knows + (1.0 - knows) * guess;
        right += correct ? 1 : 0;
        staircase.record(correct);
      }
      const double success = static_cast<double>(right) / ANSWERS;
      std::printf("ability %.1f, slope %.1f: success %.1f %%\n", ability, slope, 100 * success);
      EXPECT_GE(success, 0.70) << "ability " << ability << ", slope " << slope;
      EXPECT_LE(success, 0.85) << "ability " << ability << ", slope " << slope;
    }
  }
}

// A player who knows every answer climbs to the hardest step within a session of 20, and one who
// only guesses stays at the easiest.
TEST(Staircase, ReachesTheEndsOfTheLadder) {
  EXPECT_EQ(after(std::string(15, '1')).difficulty, (Difficulty{3, 4}));
  std::mt19937 random(3);
  Staircase staircase;
  int easiest = 0;
  for (int i = 0; i < 1000; ++i) {
    staircase.record(random() % 3 == 0);
    easiest += staircase.difficulty == Difficulty{1, 3} ? 1 : 0;
  }
  EXPECT_GT(easiest, 900);
}

}  // namespace

}  // namespace seulgi
