/*
 * Checks the practice state both as text, written and read back, and as the record that answers
 * change, one by one or all at once when it is rebuilt from rows. `sample_state` and `SAMPLE_TEXT`
 * are the same state in its two forms, so a change to one needs the same change in the other. The
 * damage tests all start from that text, and they hold the reader to one rule: a text is read
 * whole or gives nothing.
 */
#include "game/practice_state.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace seulgi {

namespace {

using namespace std::chrono;

LocalTime at(int day, int h, int m, int s = 0, int ms = 0) {
  return local_days{year{2026} / December / day} + hours{h} + minutes{m} + seconds{s} +
         milliseconds{ms};
}

// Takes in the cases the format has to tell apart: an item missed and not yet right again, one
// without a miss, one right twice since, a last question still unanswered, and the largest 64-bit
// unsigned number, which a signed type could not hold.
PracticeState sample_state() {
  PracticeState state;
  state.staircase = Staircase{{2, 4}, 2};
  state.items["health-001"] = {at(18, 10, 1), at(18, 10, 1), 0};
  state.items["kitchen-010"] = {at(19, 9, 30, 5), std::nullopt, 0};
  state.items["money-027"] = {at(19, 9, 31), at(17, 8, 0), 2};
  state.run = PracticeRun{local_days{year{2026} / December / 19},
                          at(19, 9, 29),
                          12,
                          18446744073709551615ULL,
                          {{"kitchen-010", {2, 0, 1}, 1, false},
                           {"money-027", {0, 3, 1, 2}, 0, false},
                           {"phone-004", {1, 3, 0, 2}, std::nullopt, false}}};
  return state;
}

// A "-" stands for an absent value. In an ask line the digits are the options in the order shown,
// 0 being the right answer, and the next number is the place chosen: "201 1" chose the second
// option shown, which is 0, the right one.
const std::string SAMPLE_TEXT =
    "seulgi-practice 1\n"
    "staircase 2 4 2\n"
    "item health-001 2026-12-18T10:01:00 2026-12-18T10:01:00 0\n"
    "item kitchen-010 2026-12-19T09:30:05 - 0\n"
    "item money-027 2026-12-19T09:31:00 2026-12-17T08:00:00 2\n"
    "run 2026-12-19 2026-12-19T09:29:00 12 18446744073709551615\n"
    "ask kitchen-010 201 1 0\n"
    "ask money-027 0312 0 0\n"
    "ask phone-004 1302 - 0\n"
    "end\n";

TEST(PracticeStateText, WrittenAsLinesAndReadBack) {
  EXPECT_EQ(write_practice_state(sample_state()), SAMPLE_TEXT);
  EXPECT_EQ(read_practice_state(SAMPLE_TEXT), sample_state());

  PracticeState fresh;
  EXPECT_EQ(write_practice_state(fresh), "seulgi-practice 1\nstaircase 1 3 0\nend\n");
  EXPECT_EQ(read_practice_state(write_practice_state(fresh)), fresh);

  // Without a run the text goes from the items straight to "end", with no ask lines either.
  PracticeState no_run = sample_state();
  no_run.run.reset();
  EXPECT_EQ(read_practice_state(write_practice_state(no_run)), no_run);
}

TEST(PracticeStateText, EveryCutReadsAsNothing) {
  // The sizes stop one short of the full text, so the last cut takes away just the final line
  // break. A cut between two lines leaves whole lines, and there the absent "end" is what gives it
  // away.
  for (std::size_t size = 0; size < SAMPLE_TEXT.size(); ++size) {
    EXPECT_EQ(read_practice_state(SAMPLE_TEXT.substr(0, size)), std::nullopt) << size;
  }
}

TEST(PracticeStateText, ALineOutOfPlaceReadsAsNothing) {
  // Each replaces the line that begins as `line` does (or adds it before "end").
  const struct {
    // Found by its first occurrence in the sample, so it has to be long enough to pick out one
    // line: "item health" rather than "item".
    std::string line;
    std::string replacement;
  } cases[] = {
      {"seulgi-practice", "seulgi-practice 2"},
      {"seulgi-practice", "seulgi-practice  1"},
      {"staircase", "staircase 0 3 0"},
      {"staircase", "staircase 1 5 0"},
      {"staircase", "staircase 1 3 3"},
      {"staircase", "staircase 1 3 -1"},
      {"staircase", "staircase 1 3"},
      {"staircase", "staircase +1 3 0"},
      {"item health", "item health-001 2026-12-18T10:01:00 2026-12-18T10:01:00 3"},
      {"item health", "item health-001 2026-12-18T10:01:00 - 1"},  // right since no miss
      {"item health", "item health-001 2026-12-18T10:01:00 yesterday 1"},
      {"item health", "item health-001 2026-12-18 2026-12-18T10:01:00 1"},
      {"item health", "item Health-001 - - 1"},
      {"item health", "item kitchen-010 - - 1"},  // twice
      {"item health", "item health-001 - - 1 extra"},
      {"item health", "item  health-001 - - 1"},
      {"item health", "run 2026-12-19 2026-12-19T09:29:00 12 1"},  // a run before the items
      {"run", "run 2026-12-19 2026-12-19T09:29:00 0 1"},
      {"run", "run 2026-12-19 2026-12-19T09:29:00 2 1"},  // three asked of two
      {"run", "run 2026-12-19 2026-12-19T09:29:00 12 -1"},
      {"run", "run 2026-12-19 2026-12-19T09:29:00 12 18446744073709551616"},
      {"run", "run 2026-12-32 2026-12-19T09:29:00 12 1"},
      {"run", "run 2026-12-19T00:00:00 2026-12-19T09:29:00 12 1"},
      {"run", "item phone-004 - - 0"},             // asks without a run
      {"ask kitchen", "ask kitchen-010 201 - 0"},  // unanswered before the last
      {"ask kitchen", "ask kitchen-010 21 1 0"},
      {"ask kitchen", "ask kitchen-010 221 1 0"},
      {"ask kitchen", "ask kitchen-010 214 1 0"},
      {"ask kitchen", "ask kitchen-010 213 1 0"},  // no right answer among them
      {"ask kitchen", "ask kitchen-010 21034 1 0"},
      {"ask kitchen", "ask kitchen-010 201 3 0"},
      {"ask kitchen", "ask kitchen-010 201 1 2"},
      {"ask kitchen", "ask kitchen-010 201 1"},
      {"ask kitchen", "item kitchen-010 - - 0"},  // an item after the run
      {"ask phone", "ask phone-004 1302 x 0"},
      {"end", "end "},
      {"end", "fin"},
      {"end", "end\nend"},
      {"end", "unknown line\nend"},
      {"end", "\nend"},
  };
  for (const auto& c : cases) {
    std::string text = SAMPLE_TEXT;
    const std::size_t start = text.find(c.line);
    ASSERT_NE(start, std::string::npos) << c.line;
    // The line's own break is left in place, so a replacement with a break inside it adds a line:
    // "end\nend" puts a second "end" after the first.
    const std::size_t end = text.find('\n', start);
    text.replace(start, end - start, c.replacement);
    EXPECT_EQ(read_practice_state(text), std::nullopt) << c.replacement;
  }
  std::string crlf;
  for (const char c : SAMPLE_TEXT) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  EXPECT_EQ(read_practice_state(crlf), std::nullopt);
  EXPECT_EQ(read_practice_state("garbage"), std::nullopt);
  // The length is given because a view made from the literal alone would stop at the zero byte: 17
  // characters, the zero and the line break make 19.
  EXPECT_EQ(read_practice_state(std::string_view("seulgi-practice 1\0\n", 19)), std::nullopt);
}

// Random damage never crashes the reader, and what it accepts writes back to a text it reads the
// same.
TEST(PracticeStateText, RandomDamageNeverCrashes) {
  std::mt19937 random(11);
  // Mostly characters the format itself uses, so some damaged texts still read as valid and reach
  // the check at the end of the loop.
  const std::string noise = " -0123456789\n:Tabcz";
  for (int round = 0; round < 3000; ++round) {
    std::string text = SAMPLE_TEXT;
    for (int e = 1 + static_cast<int>(random() % 4); e > 0; --e) {
      const std::size_t where = random() % text.size();
      if (random() % 2 == 0) {
        text[where] = noise[random() % noise.size()];
      } else {
        text.erase(where, 1 + random() % 8);
      }
      // `random() % text.size()` would divide by zero on an empty text.
      if (text.empty()) {
        break;
      }
    }
    const auto state = read_practice_state(text);
    if (state) {
      // Damage may turn one valid state into another, for example by changing a digit of a time,
      // so the state is compared with itself after a round trip and not with the sample.
      EXPECT_EQ(read_practice_state(write_practice_state(*state)), state) << text;
    }
  }
}

// The domain is looked up from the id, while grade 1 and three options are fixed, so the tests
// vary just the item, the result and the two times.
AnswerRow practice(const std::string& id, bool right, LocalTime answered, LocalTime started) {
  return {answered,  started, AnswerMode::practice, id, std::string(domain_of_item(id)), 1, 3,
          "고른 답", right,   milliseconds{3000}};
}

TEST(PracticeAnswers, AMissIsDueUntilAnsweredRightTwiceSince) {
  PracticeState state;
  const LocalTime first = at(18, 10, 0);
  record_answer(state, practice("home-002", true, at(18, 10, 0, 30), first));
  // Right answers are counted only after a miss, so here the count stays at 0.
  EXPECT_EQ(state.items.at("home-002"), (ItemHistory{at(18, 10, 0, 30), std::nullopt, 0}));
  EXPECT_FALSE(state.items.at("home-002").due());
  record_answer(state, practice("home-002", false, at(18, 10, 1, 30), first));
  EXPECT_EQ(state.items.at("home-002"), (ItemHistory{at(18, 10, 1, 30), at(18, 10, 1, 30), 0}));
  // Its retry in the same session, right, leaves it due for the next one.
  record_answer(state, practice("home-002", true, at(18, 10, 5), first));
  EXPECT_EQ(state.items.at("home-002"), (ItemHistory{at(18, 10, 5), at(18, 10, 1, 30), 1}));
  EXPECT_TRUE(state.items.at("home-002").due());
  // Missed again in the next session it starts over; then two right answers, and it is learnt.
  record_answer(state, practice("home-002", false, at(19, 9, 1), at(19, 9, 0)));
  EXPECT_EQ(state.items.at("home-002").rights_since_missed, 0);
  record_answer(state, practice("home-002", true, at(19, 9, 6), at(19, 9, 0)));
  EXPECT_TRUE(state.items.at("home-002").due());
  record_answer(state, practice("home-002", true, at(20, 9, 1), at(20, 9, 0)));
  EXPECT_EQ(state.items.at("home-002"), (ItemHistory{at(20, 9, 1), at(19, 9, 1), 2}));
  EXPECT_FALSE(state.items.at("home-002").due());
  // A third right answer leaves the count at 2. The text reader refuses a 3, so a count that went
  // on rising would make a stored state unreadable.
  record_answer(state, practice("home-002", true, at(21, 9, 1), at(21, 9, 0)));
  EXPECT_EQ(state.items.at("home-002").rights_since_missed, 2);
}

TEST(PracticeAnswers, TheStateIsRebuiltFromThePracticeRowsAlone) {
  const LocalTime first = at(18, 10, 0);
  std::vector<AnswerRow> rows{
      practice("home-002", true, at(18, 10, 1), first),
      practice("phone-010", true, at(18, 10, 2), first),
      practice("money-003", true, at(18, 10, 3), first),
      practice("weather-020", false, at(18, 10, 4, 0, 999), first),
      practice("outing-001", true, at(19, 8, 1), at(19, 8, 0)),
  };
  // The specified game's answers leave the practice state as it is.
  AnswerRow game = practice("health-001", false, at(18, 11, 0), at(18, 11, 0));
  // Made to look like a game row: an item that is no bank id, with no domain and no grade.
  game.mode = AnswerMode::game;
  game.item = "5";
  game.domain.clear();
  game.grade.reset();
  rows.insert(rows.begin() + 2, game);

  const PracticeState state = rebuild_practice_state(rows);
  EXPECT_EQ(state.staircase, (Staircase{{1, 3}, 1}));  // up after three, down after the miss
  EXPECT_EQ(state.items.size(), 5u);
  EXPECT_FALSE(state.items.contains("5"));
  // Answered at 10:04:00.999 and kept as 10:04:00: the fraction is cut off, not rounded up.
  EXPECT_EQ(state.items.at("weather-020"), (ItemHistory{at(18, 10, 4), at(18, 10, 4), 0}));
  EXPECT_EQ(state.items.at("outing-001"), (ItemHistory{at(19, 8, 1), std::nullopt, 0}));
  EXPECT_EQ(state.run, std::nullopt);
  EXPECT_EQ(rebuild_practice_state({}), PracticeState{});
}

// The staircase is remembered between sessions through the text.
TEST(PracticeStateText, TheStaircaseCarriesOverBetweenSessions) {
  PracticeState state;
  for (int i = 0; i < 5; ++i) {
    state.staircase.record(true);
  }
  // Five right answers go up once, to 1/4, and leave two in a row. The sixth goes up again to 2/3
  // only if those two came through the text; with the count lost it would stay at 1/4.
  const auto read = read_practice_state(write_practice_state(state));
  ASSERT_TRUE(read);
  PracticeState next = *read;
  next.staircase.record(true);
  EXPECT_EQ(next.staircase.difficulty, (Difficulty{2, 3}));
}

}  // namespace

}  // namespace seulgi
