/*
 * Plays whole practice sessions through begin, answer, next and resume, and checks the questions,
 * rows, stored state and summary against each other. A fake clock supplies the times, `press`
 * turns right or wrong into an option, and `play` loops to the end, asking a callback how to
 * answer. Seeds and times are fixed, so a failure repeats exactly. State passes from one session
 * to the next through `state()`: directly, as text, or rebuilt from the rows.
 */
#include "game/practice_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/content_data.hpp"
#include "game/practice_plan.hpp"
#include "tests/practice_bank.hpp"

namespace seulgi {

namespace {

using namespace std::chrono;

LocalTime at(int day, int h, int m = 0, int s = 0) {
  return local_days{year{2026} / December / day} + hours{h} + minutes{m} + seconds{s};
}

// A fake clock that moves on by a few seconds, and a little more, at each reading.
class FakeClock {
 public:
  explicit FakeClock(LocalTime start) : now_(start) {}
  // Moves before it reads, so the first reading is already 4.3 s after the start. The second from
  // 9:00:00 is 9:00:08.6, which a stored state holds as 9:00:08.
  LocalTime operator()() { return now_ += milliseconds{4300}; }

 private:
  LocalTime now_;
};

// Which option a player presses: the right one when `right`.
int press(const PracticeSession& session, bool right) {
  const PracticeQuestion& question = session.current();
  // A wrong press takes the option after the right one and wraps at the end: with three options
  // and the right one at index 2, (2 + 1) % 3 gives 0.
  return right ? question.right_index : (question.right_index + 1) % int(question.options.size());
}

// Plays `session` on to its end, each answer right or not as `right` says, and gives the rows the
// answers made.
std::vector<AnswerRow> play(PracticeSession& session, FakeClock& clock,
                            const std::function<bool(const PracticeSession&)>& right) {
  std::vector<AnswerRow> rows;
  while (!session.finished()) {
    // A session resumed just after an answer stands at a question already answered; it needs just
    // `next()`, and its row was made before the break.
    if (!session.answered()) {
      // The callback sees the question before it is answered, and once for each row, so callbacks
      // may note misses or draw random numbers.
      rows.push_back(
          session.answer(press(session, right(session)), clock(), milliseconds{2500}).row);
    }
    session.next();
  }
  return rows;
}

// Right but at the given positions (1-based).
std::function<bool(const PracticeSession&)> missing(const std::vector<int>& positions) {
  // Holds its own copy of the positions, as it outlives the argument. It depends on the position
  // alone, so a resumed session is answered like an unbroken one.
  return [positions](const PracticeSession& session) {
    return std::find(positions.begin(), positions.end(), session.position()) == positions.end();
  };
}

TEST(PracticeSession, TheFirstSessionStartsAtGradeOneWithThreeOptions) {
  PracticeSession session = PracticeSession::begin({}, BANK, 12, 5, at(19, 10));
  EXPECT_EQ(session.position(), 1);
  EXPECT_EQ(session.length(), 12);
  EXPECT_FALSE(session.answered());
  EXPECT_FALSE(session.finished());
  const PracticeQuestion& question = session.current();
  ASSERT_NE(question.item, nullptr);
  EXPECT_EQ(question.item->grade, 1);
  ASSERT_EQ(question.options.size(), 3u);
  EXPECT_EQ(question.options[static_cast<std::size_t>(question.right_index)],
            question.item->answer);
  for (std::size_t i = 0; i < question.options.size(); ++i) {
    if (static_cast<int>(i) != question.right_index) {
      EXPECT_NE(
          std::find(question.item->wrong.begin(), question.item->wrong.end(), question.options[i]),
          question.item->wrong.end());
    }
  }
  // The run is in the state from the beginning, with the first question already among those asked,
  // so a session left before its first answer can be resumed too.
  ASSERT_TRUE(session.state().run);
  EXPECT_EQ(session.state().run->date, local_days{year{2026} / December / 19});
  EXPECT_EQ(session.state().run->asked.size(), 1u);
}

TEST(PracticeSession, AnAnswerShowsTheRightOneAndItsReasonAndMakesItsRow) {
  PracticeSession session = PracticeSession::begin({}, BANK, 6, 8, at(19, 10, 0, 0));
  const PracticeQuestion question = session.current();
  const int wrong = press(session, false);
  // Answered 12.7 s after the start, with 11.96 s measured. The row cuts the time to the whole
  // second, 10:00:12, but rounds the duration to a tenth, 12.0.
  const PracticeAnswer answer =
      session.answer(wrong, at(19, 10, 0, 12) + milliseconds{700}, milliseconds{11960});
  EXPECT_FALSE(answer.outcome.right);
  EXPECT_EQ(answer.outcome.chosen, wrong);
  EXPECT_EQ(answer.outcome.right_index, question.right_index);
  EXPECT_EQ(answer.outcome.right_answer, question.item->answer);
  EXPECT_EQ(answer.outcome.reason, question.item->reason);
  EXPECT_EQ(session.outcome(), answer.outcome);
  EXPECT_TRUE(session.answered());
  EXPECT_EQ(format_answer_row(answer.row),
            "2026-12-19T10:00:12,2026-12-19T10:00:00,practice," + std::string(question.item->id) +
                "," + std::string(domain_of_item(question.item->id)) + ",1,3," +
                csv_field(question.options[static_cast<std::size_t>(wrong)]) + ",wrong,12.0\r\n");
  // The state drops the 700 ms as the row does; without that, a state rebuilt from rows could not
  // equal the live one.
  EXPECT_EQ(session.state().items.at(std::string(question.item->id)).last_missed,
            at(19, 10, 0, 12));
  session.next();
  EXPECT_EQ(session.position(), 2);
  EXPECT_FALSE(session.answered());
  EXPECT_EQ(session.outcome(), std::nullopt);
}

// Sessions of every length, seeded differently, answered at random: each item once but for one
// retry of a missed one after at least three other questions, exactly `length` questions, and
// then no run in the state.
TEST(PracticeSession, NoRepeatButOneRetryAfterThreeOthers) {
  std::mt19937 random(17);
  PracticeState state;
  int retries = 0;
  // Twenty sessions of each length, each starting from the state the last one left, so items still
  // due from earlier rounds are mixed with new ones.
  for (int round = 0; round < 60; ++round) {
    const int length = std::array{6, 12, 20}[round % 3];
    PracticeSession session =
        PracticeSession::begin(state, BANK, length, static_cast<std::uint64_t>(round), at(19, 9));
    FakeClock clock(at(19, 9));
    std::vector<std::string> ids;
    std::vector<bool> results;
    while (!session.finished()) {
      const std::string id(session.current().item->id);
      const auto earlier = std::find(ids.begin(), ids.end(), id);
      if (earlier == ids.end()) {
        EXPECT_FALSE(session.current().retry);
      } else {
        const auto index = earlier - ids.begin();
        EXPECT_TRUE(session.current().retry) << id;
        EXPECT_FALSE(results[static_cast<std::size_t>(index)]) << id << " was right";
        // `ids` does not hold the current question yet, so this counts the questions strictly
        // between: missed at index 1 and back when five are listed gives 5 - 1 - 1 = 3.
        EXPECT_GE(static_cast<long>(ids.size()) - index - 1, RETRY_GAP) << id;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id << " a third time";
        ++retries;
      }
      ids.push_back(id);
      const bool right = random() % 3 != 0;
      results.push_back(right);
      session.answer(press(session, right), clock(), milliseconds{3000});
      session.next();
    }
    EXPECT_EQ(static_cast<int>(ids.size()), length);
    EXPECT_EQ(session.state().run, std::nullopt);
    state = session.state();
  }
  // The retry checks above run only when an item comes back, so without this the test could pass
  // with no retry at all.
  EXPECT_GT(retries, 60) << "retries were asked at all";
}

TEST(PracticeSession, MissedItemsComeFirstInTheNextSession) {
  FakeClock clock(at(18, 9));
  PracticeSession first = PracticeSession::begin({}, BANK, 12, 1, at(18, 9));
  // Missed at 2 and retried right at 6; missed at 10 and too late for a retry.
  std::vector<std::string> missed;
  // Three other questions after position 2 put the retry at 6. A miss at 10 could come back at 14
  // at the earliest, past the end of a session of 12.
  play(first, clock, [&](const PracticeSession& session) {
    if (session.position() == 2 || session.position() == 10) {
      missed.emplace_back(session.current().item->id);
      return false;
    }
    return true;
  });
  ASSERT_EQ(missed.size(), 2u);
  PracticeSession second = PracticeSession::begin(first.state(), BANK, 12, 2, at(19, 9));
  std::vector<std::string> firsts{std::string(second.current().item->id)};
  second.answer(press(second, true), clock(), milliseconds{1000});
  second.next();
  firsts.emplace_back(second.current().item->id);
  // The one seen longer ago first.
  EXPECT_EQ(firsts, missed);
  // Right now, once since its retry: learnt, so not first a third time.
  second.answer(press(second, true), clock(), milliseconds{1000});
  // The first item has two right answers since its miss, its retry and the one in this session, so
  // it is no longer due. The second has one and stays due.
  EXPECT_FALSE(second.state().items.at(missed[0]).due());
  EXPECT_TRUE(second.state().items.at(missed[1]).due());
}

// A reference session played without a break, and the same session left at each moment the
// game stores the state (after each answer, after each "다음"), stored as text, read back and
// resumed later that day: it stands at the same question with the same options and counts, and
// played on the same way it ends with the same state.
TEST(PracticeSession, ResumedFromItsTextAfterEachAnswerAndEachNext) {
  const auto right = missing({2, 4, 9});
  PracticeState before;
  before.staircase = Staircase{{1, 4}, 1};
  before.items["health-001"] = {at(18, 9), at(18, 9), 0};

  FakeClock reference_clock(at(19, 10));
  PracticeSession reference = PracticeSession::begin(before, BANK, 12, 77, at(19, 10));
  const std::vector<AnswerRow> reference_rows = play(reference, reference_clock, right);
  ASSERT_EQ(reference_rows.size(), 12u);

  // Each question takes two steps, an answer and a `next()`, so 12 questions make 24. Leaving at
  // 23 is after the last answer; at 24 the session would be finished, with no run to resume.
  for (int leave_at = 0; leave_at < 24; ++leave_at) {
    FakeClock clock(at(19, 10));
    PracticeSession session = PracticeSession::begin(before, BANK, 12, 77, at(19, 10));
    std::vector<AnswerRow> rows;
    for (int step = 0; step < leave_at; ++step) {
      if (!session.answered()) {
        rows.push_back(
            session.answer(press(session, right(session)), clock(), milliseconds{2500}).row);
      } else {
        session.next();
      }
    }
    const std::string text = write_practice_state(session.state());
    const auto read = read_practice_state(text);
    ASSERT_TRUE(read) << text;
    const LocalTime resumed_at = at(19, 15, leave_at);
    auto resumed = PracticeSession::resume(*read, BANK, resumed_at);
    ASSERT_TRUE(resumed) << leave_at;
    EXPECT_EQ(resumed->position(), session.position()) << leave_at;
    EXPECT_EQ(resumed->length(), 12);
    EXPECT_EQ(resumed->answered(), session.answered()) << leave_at;
    EXPECT_EQ(resumed->outcome(), session.outcome()) << leave_at;
    EXPECT_EQ(resumed->current().item, session.current().item) << leave_at;
    EXPECT_EQ(resumed->current().options, session.current().options) << leave_at;
    EXPECT_EQ(resumed->current().right_index, session.current().right_index) << leave_at;
    EXPECT_EQ(resumed->summary().right, session.summary().right) << leave_at;

    // Goes on with the same clock, which was not read during the break, so the answer times still
    // match those of the reference.
    const std::vector<AnswerRow> after = play(*resumed, clock, right);
    rows.insert(rows.end(), after.begin(), after.end());
    ASSERT_EQ(rows.size(), reference_rows.size()) << leave_at;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      AnswerRow expected = reference_rows[i];
      // Even steps are answers, so (leave_at + 1) / 2 rows were made before the break: leaving at
      // 3 means answer, next, answer, and (3 + 1) / 2 = 2. Rows from that index on name the time
      // of resuming as their session start.
      if (static_cast<int>(i) >= (leave_at + 1) / 2) {
        expected.session_started_at = floor<seconds>(resumed_at);  // the new part's row
      }
      EXPECT_EQ(rows[i], expected) << leave_at << " " << i;
    }
    EXPECT_EQ(resumed->state(), reference.state()) << leave_at;
    EXPECT_EQ(resumed->summary().right, reference.summary().right);
  }
}

TEST(PracticeSession, ARunOfAnotherDayOrOfAnotherBankIsNotResumed) {
  PracticeSession session = PracticeSession::begin({}, BANK, 12, 3, at(19, 23, 50));
  session.answer(press(session, true), at(19, 23, 51), milliseconds{1000});
  const PracticeState state = session.state();
  // `can_resume` asks about ids alone, through this predicate, while `resume` needs the items
  // themselves.
  const auto holds = [](std::span<const BankItem> bank) {
    return [bank](std::string_view id) {
      return std::any_of(bank.begin(), bank.end(),
                         [&](const BankItem& item) { return item.id == id; });
    };
  };
  EXPECT_TRUE(PracticeSession::can_resume(state, holds(BANK), at(19, 23, 59, 59)));
  EXPECT_FALSE(PracticeSession::can_resume(state, holds(BANK), at(20, 0, 0, 1)));
  // An earlier day is refused as well as a later one: the run's date has to be the same day.
  EXPECT_FALSE(PracticeSession::can_resume(state, holds(BANK), at(18, 12)));
  EXPECT_FALSE(PracticeSession::can_resume({}, holds(BANK), at(19, 23, 55)));
  const PracticeBank other(2, {1}, 3);
  EXPECT_FALSE(PracticeSession::can_resume(state, holds(other.items()), at(19, 23, 55)));
  EXPECT_FALSE(PracticeSession::resume(state, other.items(), at(19, 23, 55)));

  // A new session drops the old run but keeps what its answers taught.
  const PracticeSession next = PracticeSession::begin(state, BANK, 6, 4, at(20, 9));
  // The old run had length 12, so a length of 6 with one question asked shows that the run is the
  // new session's.
  ASSERT_TRUE(next.state().run);
  EXPECT_EQ(next.state().run->length, 6);
  EXPECT_EQ(next.state().run->asked.size(), 1u);
  EXPECT_EQ(next.state().items, state.items);
}

// The state rebuilt from answers.csv, written and read as text, equals the one the same answers
// made live: over several sessions, one of them left and resumed, with the specified game's rows
// among them.
TEST(PracticeSession, TheStateRebuiltFromAnswersEqualsTheLiveOne) {
  std::mt19937 random(5);
  const auto sometimes = [&](const PracticeSession&) { return random() % 4 != 0; };
  std::string answers(answers_header());
  PracticeState live;
  for (int day = 10; day < 16; ++day) {
    FakeClock clock(at(day, 9));
    PracticeSession session =
        PracticeSession::begin(live, BANK, 12, std::uint64_t(day), at(day, 9));
    // Each answer is followed by `next()`, so the session is left at its sixth question, not yet
    // answered, and seven more answers follow after resuming.
    for (int i = 0; i < 5; ++i) {
      answers += format_answer_row(
          session.answer(press(session, sometimes(session)), clock(), milliseconds{4000}).row);
      session.next();
    }
    // A wrong answer from the other mode, placed in the middle of the practice rows; rebuilding
    // has to pass over it.
    AnswerRow game{clock(), at(day, 8), AnswerMode::game,  "3", "", std::nullopt, 3,
                   "답",    false,      milliseconds{9000}};
    answers += format_answer_row(game);
    auto resumed = PracticeSession::resume(
        *read_practice_state(write_practice_state(session.state())), BANK, at(day, 11));
    ASSERT_TRUE(resumed);
    for (const AnswerRow& row : play(*resumed, clock, sometimes)) {
      answers += format_answer_row(row);
    }
    live = resumed->state();
  }
  const ParsedAnswers parsed = parse_answers(answers);
  EXPECT_EQ(parsed.unreadable, 0);
  // Each of the six days gives 5 + 1 + 7 = 13 rows, the one being the game's.
  EXPECT_EQ(parsed.rows.size(), 6u * 13);
  const PracticeState rebuilt = rebuild_practice_state(parsed.rows);
  EXPECT_EQ(rebuilt.staircase, live.staircase);
  EXPECT_EQ(rebuilt.items, live.items);
  EXPECT_EQ(rebuilt, live) << "no run once finished";
  // Two states that had both stayed at their defaults would be equal as well, so this shows that
  // there was something to rebuild.
  EXPECT_NE(live.staircase.difficulty, Difficulty{}) << "the answers moved it";
}

TEST(PracticeSession, TheSummarySaysWhatWentWellAndWhatToRemember) {
  const PracticeBank bank(3, {1}, 4);
  FakeClock clock(at(19, 10));
  PracticeSession session = PracticeSession::begin({}, bank.items(), 8, 9, at(19, 10));
  std::string missed_twice;
  std::map<std::string, bool> domain_missed;
  play(session, clock, [&](const PracticeSession& s) {
    const std::string id(s.current().item->id);
    // Misses positions 1 and 3 and the retry of the first item, so 8 - 3 = 5 are right. It is
    // worked out before `missed_twice` is set, which is why position 1 is named by itself.
    const bool miss =
        s.position() == 1 || (s.current().retry && id == missed_twice) || s.position() == 3;
    if (s.position() == 1) {
      missed_twice = id;
    }
    // One miss marks the domain for good; the third question's right retry does not clear it, and
    // the summary must agree.
    domain_missed[std::string(s.current().item->domain)] |= miss;
    return !miss;
  });
  const PracticeSummary summary = session.summary();
  EXPECT_EQ(summary.length, 8);
  EXPECT_EQ(summary.right, 5);
  ASSERT_NE(summary.remember, nullptr);
  EXPECT_EQ(summary.remember->id, missed_twice) << "the one missed on its retry too";
  for (const auto& [domain, missed] : domain_missed) {
    EXPECT_EQ(std::count(summary.went_well.begin(), summary.went_well.end(), domain),
              missed ? 0 : 1)
        << domain;
  }

  PracticeSession perfect = PracticeSession::begin({}, bank.items(), 4, 9, at(19, 11));
  play(perfect, clock, [](const PracticeSession&) { return true; });
  EXPECT_EQ(perfect.summary().right, 4);
  EXPECT_EQ(perfect.summary().remember, nullptr);
  // Four right answers over three domains: a domain met twice is listed once.
  EXPECT_EQ(perfect.summary().went_well.size(), 3u);
}

TEST(PracticeSession, NoLongerThanTheBank) {
  const PracticeBank bank(1, {1}, 3);
  FakeClock clock(at(19, 10));
  PracticeSession session = PracticeSession::begin({}, bank.items(), 20, 1, at(19, 10));
  // The 20 asked for is cut to the three items there are. Even with each answer wrong no retry
  // fits, since a miss at 1 could return at 5 at the earliest.
  EXPECT_EQ(session.length(), 3);
  EXPECT_EQ(play(session, clock, [](const PracticeSession&) { return false; }).size(), 3u);
}

}  // namespace

}  // namespace seulgi
