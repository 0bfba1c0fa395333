/*
 * Checks the level manager, which draws four situations from the bank for a level, shuffles their
 * options and keeps score. The first half pins the rules of play: start_level() draws and resets,
 * check_answer() scores, next_trial() moves on and next_level() only raises the level number. The
 * LevelDraws half counts the outcomes of thousands of seeded draws and compares them with an even
 * spread. Helper functions turn a trial back into its bank index and an order of values into a
 * cell number for that counting.
 */
#include "game/levels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "game/constants.hpp"

namespace seulgi {

namespace {

// Finds a trial's place in the bank by its prompt, so prompts there must differ from each other.
// An unknown prompt records a failure and returns the bank's size, one past the last valid index.
std::size_t situation_of(const Trial& trial) {
  for (std::size_t i = 0; i < SITUATIONS.size(); ++i) {
    if (SITUATIONS[i].q == trial.prompt) {
      return i;
    }
  }
  ADD_FAILURE() << "prompt not in the bank: " << trial.prompt;
  return SITUATIONS.size();
}

// Pearson's statistic of observed counts against equal expected counts.
double chi_square_uniform(const std::vector<long>& counts) {
  long total = 0;
  for (const long c : counts) {
    total += c;
  }
  const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
  double chi = 0.0;
  for (const long c : counts) {
    // Each cell adds its squared distance from the expected count, divided by that count. Counts
    // of 10, 20 and 30 have an expected 20 and give (100 + 0 + 100) / 20 = 10; equal counts give
    // 0.
    chi += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
  }
  return chi;
}

// Index of `order` among the permutations of its sorted values, in lexicographic order.
std::size_t permutation_rank(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::size_t rank = 0;
  // Walks the permutations from the sorted one upwards until it meets the order. For {7, 2, 5} the
  // walk is 257, 275, 527, 572, 725, so the rank is 4. Four different values give ranks 0 to 23.
  do {
    if (sorted == order) {
      return rank;
    }
    ++rank;
  } while (std::next_permutation(sorted.begin(), sorted.end()));
  return rank;
}

TEST(Trial, CorrectIndexIsTheFirstOptionEqualToTheAnswer) {
  struct Case {
    std::vector<std::string> options;
    int correct_index;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, 0},
      {{"b", "c", "a"}, 2},
      {{"b", "a", "c", "d"}, 1},
      {{"b", "a", "a"}, 1},
  };
  // In the last case the answer stands at 1 and 2, and the lower index wins.
  for (const auto& c : cases) {
    const Trial trial("q?", "a", c.options);
    EXPECT_EQ(trial.correct_index, c.correct_index) << c.options[0] << c.options[1];
    EXPECT_EQ(trial.prompt, "q?");
    EXPECT_EQ(trial.answer, "a");
    EXPECT_EQ(trial.options, c.options);
  }
}

TEST(LevelManager, NothingIsAskedBeforeTheFirstLevel) {
  LevelManager levels(std::mt19937_64(1));
  EXPECT_EQ(levels.get_current_trial(), nullptr);
  EXPECT_FALSE(levels.check_answer(0));
  EXPECT_EQ(levels.score, 0);
  EXPECT_TRUE(levels.trials.empty());
  EXPECT_EQ(levels.current_level, 0);
}

TEST(LevelManager, EveryLevelAsksFourDifferentSituationsWithValidOptions) {
  LevelManager levels(std::mt19937_64(7));
  for (int round = 0; round < 50; ++round) {
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
      levels.start_level(level);
      // Level indexes start at 0, so 0 to 9 are the levels with three options and 10 onwards have
      // four.
      const std::size_t option_count = level <= 9 ? 3 : 4;
      ASSERT_EQ(levels.trials.size(), 4u);
      // The current trial is a pointer into the trials vector, not a copy, which is why addresses
      // can be compared.
      ASSERT_EQ(levels.get_current_trial(), levels.trials.data());
      std::set<std::size_t> asked;
      for (const Trial& trial : levels.trials) {
        const std::size_t s = situation_of(trial);
        ASSERT_LT(s, SITUATIONS.size());
        // The set drops repeats, so it reaches four entries only when the four prompts are
        // different situations.
        asked.insert(s);
        const Situation& situation = SITUATIONS[s];
        EXPECT_EQ(trial.answer, situation.answer);
        ASSERT_EQ(trial.options.size(), option_count) << level;
        EXPECT_EQ(trial.options[static_cast<std::size_t>(trial.correct_index)], trial.answer);
        // Exactly one option may equal the answer; a second one would be marked wrong, as
        // correct_index names a single place.
        EXPECT_EQ(std::count(trial.options.begin(), trial.options.end(), trial.answer), 1);
        const std::set<std::string> distinct(trial.options.begin(), trial.options.end());
        EXPECT_EQ(distinct.size(), option_count);
        for (const std::string& option : trial.options) {
          const bool known = option == situation.answer ||
                             std::find(situation.wrong.begin(), situation.wrong.end(), option) !=
                                 situation.wrong.end();
          EXPECT_TRUE(known) << option;
        }
      }
      EXPECT_EQ(asked.size(), 4u) << "a situation was asked twice in level " << level;
    }
  }
}

TEST(LevelManager, GivenSituationsListTheirTexts) {
  // Situation 10 in level 15 always shows all four of its texts; situation 1 in level 3 shows
  // its answer and two of its three wrong answers.
  LevelManager levels(std::mt19937_64(11));
  // Starts the level again until the wanted prompt is drawn. Four of twelve situations are asked,
  // so a try succeeds one time in three and a thousand misses in a row are out of the question in
  // practice. The returned pointer leads into levels.trials and holds only until the next
  // start_level().
  const auto find_trial = [&](int level_index, std::string_view prompt) -> const Trial* {
    for (int attempt = 0; attempt < 1000; ++attempt) {
      levels.start_level(level_index);
      for (const Trial& trial : levels.trials) {
        if (trial.prompt == prompt) {
          return &trial;
        }
      }
    }
    return nullptr;
  };

  const Trial* gas = find_trial(14, SITUATIONS[9].q);
  ASSERT_NE(gas, nullptr);
  // The texts are copied here, before the second search starts new levels and replaces the trials
  // that gas points to. A multiset keeps repeats, so an option shown twice would fail the
  // comparison.
  const std::multiset<std::string> gas_texts(gas->options.begin(), gas->options.end());
  EXPECT_EQ(gas_texts, (std::multiset<std::string>{
                           "불을 켜지 말고 밸브를 잠근 뒤 창문을 열어 환기한다",
                           "불을 켜서 확인한다", "선풍기를 켠다", "문을 모두 닫는다"}));

  const Trial* medicine = find_trial(2, SITUATIONS[0].q);
  ASSERT_NE(medicine, nullptr);
  ASSERT_EQ(medicine->options.size(), 3u);
  EXPECT_EQ(medicine->answer, "식탁 위 잘 보이는 곳에 약을 두고 밥 먹은 뒤 바로 먹는다");
  const std::set<std::string> wrong{"생각날 때마다 한 번씩 먹는다", "약을 서랍에 넣어 둔다",
                                    "아플 때만 먹는다"};
  int wrong_shown = 0;
  for (const std::string& option : medicine->options) {
    wrong_shown += wrong.contains(option) ? 1 : 0;
  }
  EXPECT_EQ(wrong_shown, 2);
}

TEST(LevelManager, ConsecutiveLevelsMayShareSituations) {
  LevelManager levels(std::mt19937_64(3));
  bool shared = false;
  std::set<std::size_t> previous;
  // Two independent draws of 4 from 12 have a situation in common with a chance of 1 - 70/495,
  // about 86 percent, so the loop normally ends after a few levels. It would run through all 200
  // only if a level avoided the situations of the one before.
  for (int level = 0; level < 200 && !shared; ++level) {
    levels.start_level(level % TOTAL_LEVELS);
    std::set<std::size_t> current;
    for (const Trial& trial : levels.trials) {
      current.insert(situation_of(trial));
    }
    for (const std::size_t s : current) {
      shared = shared || previous.contains(s);
    }
    previous = current;
  }
  EXPECT_TRUE(shared);
}

TEST(LevelManager, SameSeedSameLevelsOtherSeedOtherLevels) {
  // Builds a fresh manager for the seed and collects prompts and options in the order shown, so a
  // change in either the draw or the shuffle makes the lists differ.
  const auto prompts_and_options = [](std::uint64_t seed) {
    LevelManager levels{std::mt19937_64(seed)};
    std::vector<std::string> texts;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
      levels.start_level(level);
      for (const Trial& trial : levels.trials) {
        texts.push_back(trial.prompt);
        texts.insert(texts.end(), trial.options.begin(), trial.options.end());
      }
    }
    return texts;
  };
  EXPECT_EQ(prompts_and_options(42), prompts_and_options(42));
  EXPECT_NE(prompts_and_options(42), prompts_and_options(43));
}

TEST(LevelManager, LevelInfoAndLastLevel) {
  struct Case {
    int level_index;
    bool last;
  };
  // The indexes lie on both sides of the two limits: 9 and 10, where the option count changes, and
  // 18 and 19, where the last level begins.
  const Case cases[] = {{0, false}, {9, false}, {10, false}, {18, false}, {19, true}};
  LevelManager levels(std::mt19937_64(5));
  for (const auto& c : cases) {
    levels.start_level(c.level_index);
    // The fields are the level counted from 1, the question counted from 1, the number of
    // questions and the score. Index 9 gives {10, 1, 4, 0}.
    EXPECT_EQ(levels.get_level_info(), (LevelInfo{c.level_index + 1, 1, 4, 0})) << c.level_index;
    EXPECT_EQ(levels.is_last_level(), c.last) << c.level_index;
  }
}

TEST(LevelManager, NextLevelOnlyCountsUp) {
  LevelManager levels(std::mt19937_64(5));
  levels.start_level(18);
  const std::vector<std::string> options = levels.get_current_trial()->options;
  levels.check_answer(levels.get_current_trial()->correct_index);
  levels.next_trial();
  // next_level() raises the level number and leaves the trials, the question and the score as they
  // were. The info therefore reads level 20, question 2, score 1 until start_level() draws anew
  // and resets both.
  levels.next_level();
  EXPECT_EQ(levels.current_level, 19);
  EXPECT_TRUE(levels.is_last_level());
  EXPECT_EQ(levels.get_level_info(), (LevelInfo{20, 2, 4, 1}));
  levels.start_level(levels.current_level);
  EXPECT_EQ(levels.get_level_info(), (LevelInfo{20, 1, 4, 0}));
}

TEST(LevelManager, AnswersAreScoredWithoutMovingOn) {
  LevelManager levels(std::mt19937_64(9));
  // One level with three options and one with four.
  for (const int level : {0, 10}) {
    levels.start_level(level);
    const Trial* trial = levels.get_current_trial();
    const int option_count = static_cast<int>(trial->options.size());
    // Runs one step past each end, so -1 and the option count are tried as well; both must count
    // as wrong answers and not as an access outside the options.
    for (int index = -1; index <= option_count; ++index) {
      if (index == trial->correct_index) {
        continue;
      }
      EXPECT_FALSE(levels.check_answer(index)) << index;
      EXPECT_EQ(levels.score, 0) << index;
    }
    EXPECT_TRUE(levels.check_answer(trial->correct_index));
    EXPECT_EQ(levels.score, 1);
    // The same right answer scores again, because check_answer() doesn't remember that the
    // question was answered. Its caller has to move on with next_trial() after a right answer.
    EXPECT_TRUE(levels.check_answer(trial->correct_index));
    EXPECT_EQ(levels.score, 2);
    EXPECT_EQ(levels.get_current_trial(), trial);
    EXPECT_EQ(levels.current_trial_index, 0);
  }
}

TEST(LevelManager, TrialsMoveForwardAndStopAtTheFourth) {
  LevelManager levels(std::mt19937_64(13));
  levels.start_level(4);
  for (int question = 1; question <= 4; ++question) {
    EXPECT_EQ(levels.get_current_trial(), &levels.trials[static_cast<std::size_t>(question - 1)]);
    EXPECT_EQ(levels.get_level_info().question, question);
    levels.check_answer(levels.get_current_trial()->correct_index);
    // next_trial() reports whether another question follows: true after the first three and false
    // after the fourth.
    EXPECT_EQ(levels.next_trial(), question < 4) << question;
  }
  EXPECT_EQ(levels.get_current_trial(), &levels.trials[3]);
  // The index has gone one past the last trial, yet get_current_trial() keeps returning the
  // fourth, so a caller still has a question to show when the level is over.
  EXPECT_EQ(levels.current_trial_index, 4);
  EXPECT_EQ(levels.score, 4);
  EXPECT_FALSE(levels.next_trial());
  EXPECT_EQ(levels.get_current_trial(), &levels.trials[3]);

  levels.start_level(5);
  EXPECT_EQ(levels.get_level_info(), (LevelInfo{6, 1, 4, 0}));
  EXPECT_EQ(levels.get_current_trial(), levels.trials.data());
}

// The draws below use a fixed seed, so each statistic is reproducible; the bounds are the
// chi-square critical values at p = 0.001: 13.816 (2 degrees of freedom), 16.266 (3), 31.264
// (11), 49.728 (23). A draw that keeps the bank order, drops the same wrong answer or puts the
// answer in a fixed place exceeds them by far.

TEST(LevelDraws, FirstAskedSituationIsUniform) {
  // 12 cells, 11 degrees of freedom. Drawing the set and keeping bank order would ask
  // situation 1 first a third of the time.
  LevelManager levels(std::mt19937_64(20240314));
  // The 12000 runs put an expected 1000 in each of the 12 cells, and the changing level covers
  // both option counts.
  std::vector<long> first(SITUATIONS.size());
  for (int run = 0; run < 12000; ++run) {
    levels.start_level(run % TOTAL_LEVELS);
    ++first[situation_of(levels.trials[0])];
  }
  EXPECT_LT(chi_square_uniform(first), 31.264);
}

TEST(LevelDraws, OrderOfTheAskedSituationsIsUniform) {
  // Of the four drawn situations, the order they are asked in relative to the bank order:
  // 24 cells, 23 degrees of freedom. A sorted sample always gives the same order.
  LevelManager levels(std::mt19937_64(77));
  // There is one cell for each of the 4! = 24 orders, with 500 expected in each from 12000 runs.
  std::vector<long> orders(24);
  for (int run = 0; run < 12000; ++run) {
    levels.start_level(run % TOTAL_LEVELS);
    std::vector<std::size_t> asked;
    for (const Trial& trial : levels.trials) {
      asked.push_back(situation_of(trial));
    }
    // Only the relative order counts, so bank indexes {7, 2, 9, 5} fall in the same cell as {2, 0,
    // 3, 1}.
    ++orders[permutation_rank(asked)];
  }
  EXPECT_LT(chi_square_uniform(orders), 49.728);
}

TEST(LevelDraws, LeftOutWrongAnswerIsUniform) {
  // Levels 1 to 10: which of the three stored wrong answers is missing, 3 cells, 2 degrees of
  // freedom.
  LevelManager levels(std::mt19937_64(99));
  std::vector<long> left_out(3);
  for (int run = 0; run < 3000; ++run) {
    // Stays within indexes 0 to 9, where three options are shown and so one wrong answer is
    // missing from each trial. That makes 3000 * 4 = 12000 counts, 4000 expected per cell.
    levels.start_level(run % 10);
    for (const Trial& trial : levels.trials) {
      const Situation& situation = SITUATIONS[situation_of(trial)];
      for (std::size_t w = 0; w < situation.wrong.size(); ++w) {
        if (std::find(trial.options.begin(), trial.options.end(), situation.wrong[w]) ==
            trial.options.end()) {
          ++left_out[w];
        }
      }
    }
  }
  EXPECT_LT(chi_square_uniform(left_out), 13.816);
}

TEST(LevelDraws, RightAnswerPositionIsUniform) {
  // 3 positions (2 degrees of freedom) in levels 1 to 10, 4 positions (3) in levels 11 to 20.
  LevelManager levels(std::mt19937_64(123));
  // Positions are counted apart because the two groups have different numbers of cells. Each group
  // gets 12000 of the 24000 trials, so 4000 are expected per cell in the first and 3000 in the
  // second.
  std::vector<long> three(3);
  std::vector<long> four(4);
  for (int run = 0; run < 6000; ++run) {
    const int level = run % TOTAL_LEVELS;
    levels.start_level(level);
    for (const Trial& trial : levels.trials) {
      auto& counts = level <= 9 ? three : four;
      ++counts[static_cast<std::size_t>(trial.correct_index)];
    }
  }
  EXPECT_LT(chi_square_uniform(three), 13.816);
  EXPECT_LT(chi_square_uniform(four), 16.266);
}

TEST(LevelDraws, OptionOrderIsUniform) {
  // Levels 11 to 20 show all four texts of a situation; their order against the stored order
  // (wrong answers, then the answer): 24 cells, 23 degrees of freedom.
  LevelManager levels(std::mt19937_64(321));
  std::vector<long> orders(24);
  for (int run = 0; run < 3000; ++run) {
    levels.start_level(10 + run % 10);
    for (const Trial& trial : levels.trials) {
      const Situation& situation = SITUATIONS[situation_of(trial)];
      std::array<std::string_view, 4> stored{situation.wrong[0], situation.wrong[1],
                                             situation.wrong[2], situation.answer};
      std::vector<std::size_t> order;
      for (const std::string& option : trial.options) {
        // Turns the shown options into their places in the stored order. The answer followed by
        // the three wrong answers in order gives {3, 0, 1, 2}, which has rank 18.
        order.push_back(static_cast<std::size_t>(std::find(stored.begin(), stored.end(), option) -
                                                 stored.begin()));
      }
      ++orders[permutation_rank(order)];
    }
  }
  EXPECT_LT(chi_square_uniform(orders), 49.728);
}

}  // namespace

}  // namespace seulgi
