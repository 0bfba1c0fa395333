/*
 * Checks how plan_question picks the next question from a practice state, a run and a bank. The
 * tests describe a run by the questions already asked, in order, and look at the id, option order
 * and retry flag that come back. Some plan a single question; others feed each planned question
 * back into the run as answered and plan again, so that later choices depend on earlier ones.
 * Option 0 is the right answer throughout, and an answer counts as right when the chosen place in
 * the order holds 0.
 */
#include "game/practice_plan.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/answer_row.hpp"
#include "game/content_data.hpp"
#include "tests/practice_bank.hpp"

namespace seulgi {

namespace {

using namespace std::chrono;

LocalTime at(int day, int h, int m = 0) {
  return local_days{year{2026} / December / day} + hours{h} + minutes{m};
}

// Every run takes place on 19 December at 19:10, so the times the tests put into the state, on
// earlier days of that month, are all in the past.
PracticeRun run_of(std::vector<AskedQuestion> asked, std::uint64_t seed = 1) {
  return {local_days{year{2026} / December / 19}, at(19, 10), 12, seed, std::move(asked)};
}

// An answered question: `right` pressed the right option.
AskedQuestion asked(const std::string& id, bool right, bool retry = false) {
  // The right option sits in the second place, so choosing place 1 picks option 0, while choosing
  // place 0 picks option 1, a wrong one.
  return {id, {1, 0, 2}, right ? 1 : 0, retry};
}

TEST(PracticePlan, TheOptionsAreTheRightOneAndADrawOfTheWrongOnes) {
  const PracticeBank bank(8, {1, 2, 3}, 3);
  PracticeState state;
  // Collects the distinct orders over 200 seeds, 100 for each option count. Three options leave 3
  // ways to pick two of the three wrong ones, times 6 arrangements, which makes 18; four options
  // use them all in 24 arrangements, so 42 are expected.
  std::set<std::vector<int>> orders;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    state.staircase.difficulty.options = seed % 2 == 0 ? 3 : 4;
    const auto question = plan_question(state, run_of({}, seed), bank.items());
    ASSERT_TRUE(question);
    ASSERT_EQ(question->order.size(), static_cast<std::size_t>(state.staircase.difficulty.options));
    EXPECT_EQ(std::count(question->order.begin(), question->order.end(), 0), 1);
    EXPECT_EQ(std::set<int>(question->order.begin(), question->order.end()).size(),
              question->order.size());
    // A freshly planned question has no answer yet; the caller fills in chosen later.
    EXPECT_FALSE(question->chosen);
    EXPECT_FALSE(question->retry);
    orders.insert(question->order);
  }
  // Every place of the right answer and every choice of wrong ones turns up.
  EXPECT_EQ(orders.size(), 6u * 3 + 24u);
}

TEST(PracticePlan, TheSameRunGivesTheSameQuestion) {
  const PracticeBank bank(8, {1, 2, 3}, 3);
  const PracticeState state;
  // The same seed and history must give an equal question on every call, so the planner may not
  // draw on any randomness outside the run.
  const PracticeRun run = run_of({asked("da-100", true)}, 99);
  EXPECT_EQ(plan_question(state, run, bank.items()), plan_question(state, run, bank.items()));
  std::set<std::string> firsts;
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    firsts.insert(plan_question(state, run_of({}, seed), bank.items())->id);
  }
  EXPECT_GT(firsts.size(), 8u) << "ties are broken by the seed";
}

TEST(PracticePlan, TheGradeIsTheStaircasesOrTheNearestLeft) {
  const PracticeBank bank(4, {1, 3}, 2);
  PracticeState state;
  // Works only for ids from this bank, because the found item is dereferenced directly.
  const auto grade_of = [&](const AskedQuestion& question) {
    return std::find_if(bank.items().begin(), bank.items().end(),
                        [&](const BankItem& item) { return item.id == question.id; })
        ->grade;
  };
  for (const int grade : {1, 3}) {
    state.staircase.difficulty.grade = grade;
    EXPECT_EQ(grade_of(*plan_question(state, run_of({}), bank.items())), grade);
  }
  // Grade 3 used up: the nearest is 1.
  state.staircase.difficulty.grade = 3;
  // All are answered right, so no retry can come up and hide the fall back to another grade.
  std::vector<AskedQuestion> all_hard;
  for (const BankItem& item : bank.items()) {
    if (item.grade == 3) {
      all_hard.push_back(asked(std::string(item.id), true));
    }
  }
  EXPECT_EQ(grade_of(*plan_question(state, run_of(all_hard), bank.items())), 1);
}

TEST(PracticePlan, AMissedItemComesBackOnceAfterThreeOtherQuestions) {
  const PracticeBank bank(8, {1}, 5);
  const PracticeState state;
  // Each case is a history and the retry expected next. A miss needs three later questions: da-100
  // at index 0 is still held back after index 2 and comes due after index 3. When two are due, the
  // earlier miss goes first.
  const struct {
    std::string name;
    std::vector<AskedQuestion> asked;
    std::string retry;  // empty: no retry now
  } cases[] = {
      {"one between", {asked("da-100", false), asked("db-100", true)}, ""},
      {"two between", {asked("da-100", false), asked("db-100", true), asked("dc-100", true)}, ""},
      {"three between",
       {asked("da-100", false), asked("db-100", true), asked("dc-100", true),
        asked("dd-100", true)},
       "da-100"},
      {"the first missed first",
       {asked("da-100", false), asked("db-100", false), asked("dc-100", true),
        asked("dd-100", true), asked("de-100", true)},
       "da-100"},
      {"the second once the first came back",
       {asked("da-100", false), asked("db-100", false), asked("dc-100", true),
        asked("dd-100", true), asked("da-100", true, true)},
       "db-100"},
      {"once only, even when missed again",
       {asked("da-100", false), asked("db-100", true), asked("dc-100", true), asked("dd-100", true),
        asked("da-100", false, true), asked("de-100", true), asked("df-100", true),
        asked("dg-100", true)},
       ""},
      {"not after a question of its own domain",
       {asked("da-100", false), asked("db-100", true), asked("dc-100", true),
        asked("da-101", true)},
       ""},
      {"then one question later",
       {asked("da-100", false), asked("db-100", true), asked("dc-100", true), asked("da-101", true),
        asked("dd-100", true)},
       "da-100"},
      {"right the first time",
       {asked("da-100", true), asked("db-100", true), asked("dc-100", true), asked("dd-100", true)},
       ""},
  };
  for (const auto& c : cases) {
    const auto question = plan_question(state, run_of(c.asked), bank.items());
    ASSERT_TRUE(question) << c.name;
    if (c.retry.empty()) {
      EXPECT_FALSE(question->retry) << c.name;
      // Without a retry the planner must offer an item that this run has not asked yet.
      EXPECT_TRUE(std::none_of(c.asked.begin(), c.asked.end(),
                               [&](const AskedQuestion& q) { return q.id == question->id; }))
          << c.name << ": " << question->id;
    } else {
      EXPECT_TRUE(question->retry) << c.name;
      EXPECT_EQ(question->id, c.retry) << c.name;
    }
  }
}

TEST(PracticePlan, DueItemsFirstThenTheLeastRecentlySeen) {
  const PracticeBank bank(4, {1}, 3);
  PracticeState state;
  // Every item seen, the later the further along the bank; two of them missed.
  int minute = 0;
  for (const BankItem& item : bank.items()) {
    // Gives 08:01 to 08:12 on the 10th, so each item has its own time and no tie is left to the
    // seed.
    state.items[std::string(item.id)].last_seen = at(10, 8, ++minute);
  }
  // The last number decides what is due here: 0 and 1 are, 2 is not. Of the due pair db-102 goes
  // first, being last seen on the 17th rather than the 18th.
  state.items["dc-101"] = {at(18, 9), at(18, 9), 0};
  state.items["db-102"] = {at(17, 9), at(17, 9), 1};
  state.items["da-100"] = {at(16, 9), at(16, 9), 2};  // learnt: not due
  // After db-102 and dc-101, only da and dd are unasked, and da-101 (08:02) is older than dd-100
  // (08:10). Once each domain has had one, da-102 (08:03) leads again. da-100, seen on the 16th,
  // comes last.
  std::vector<std::string> order;
  PracticeRun run = run_of({});
  for (std::size_t i = 0; i < bank.items().size(); ++i) {
    const auto question = plan_question(state, run, bank.items());
    ASSERT_TRUE(question);
    order.push_back(question->id);
    // The state stays as it was, so only this growing list keeps an item from being asked twice.
    run.asked.push_back(*question);
    run.asked.back().chosen = 0;
    run.asked.back().order = {0, 1, 2};  // right, so nothing comes back
  }
  // The due ones, the longer unseen first; then the least recently seen of the domains least
  // asked so far, never the last question's domain.
  EXPECT_EQ(order,
            (std::vector<std::string>{"db-102", "dc-101", "da-101", "dd-100", "da-102", "db-100",
                                      "dc-100", "dd-101", "db-101", "dc-102", "dd-102", "da-100"}));
}

// da-101 has no entry in the state and wins even over db-101, the one seen longest ago.
TEST(PracticePlan, NeverSeenComesBeforeSeen) {
  const PracticeBank bank(2, {1}, 2);
  PracticeState state;
  state.items["da-100"].last_seen = at(1, 8);
  state.items["db-100"].last_seen = at(1, 9);
  state.items["db-101"].last_seen = at(1, 7);
  EXPECT_EQ(plan_question(state, run_of({}), bank.items())->id, "da-101");
}

// Runs of 20, every third answer missed so that retries come in too.
TEST(PracticePlan, DomainsAreMixedInTheRealBank) {
  PracticeState state;
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    PracticeRun run = run_of({}, seed);
    // Must match the loops below, which treat index 19 as the last question.
    run.length = 20;
    for (int i = 0; i < 20; ++i) {
      const auto question = plan_question(state, run, BANK);
      ASSERT_TRUE(question);
      run.asked.push_back(*question);
      run.asked.back().chosen = 0;
      // Choosing place 0 is wrong when i is 1, 4, 7 and so on up to 19, seven misses in all. The
      // planned order is overwritten because only the outcome matters here.
      run.asked.back().order = i % 3 == 1 ? std::vector<int>{1, 0, 2} : std::vector<int>{0, 1, 2};
    }
    std::vector<std::string_view> new_items;
    int retries = 0;
    for (int i = 0; i < 20; ++i) {
      const std::string_view domain = domain_of_item(run.asked[i].id);
      if (run.asked[i].retry) {
        ++retries;
      } else {
        new_items.push_back(domain);
      }
      // Only the last question may be a retry of the domain before it.
      if (i > 0 && !(i == 19 && run.asked[i].retry)) {
        EXPECT_NE(domain, domain_of_item(run.asked[i - 1].id)) << seed << " " << i;
      }
    }
    EXPECT_GT(retries, 2);
    // The miss at index 19 comes too late to return, so with one retry per item at most six of the
    // 20 are retries. That leaves at least 14 new items, enough for the first eight.
    EXPECT_EQ(std::set<std::string_view>(new_items.begin(), new_items.begin() + 8).size(), 8u)
        << "every domain before any comes twice";
  }
}

TEST(PracticePlan, NothingLeftToAsk) {
  // Both items of the bank are used up and neither was missed, so there is no new item and no
  // retry to give.
  const PracticeBank bank(1, {1}, 2);
  EXPECT_EQ(plan_question({}, run_of({asked("da-100", true), asked("da-101", true)}), bank.items()),
            std::nullopt);
}

}  // namespace

}  // namespace seulgi
