#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/answer_row.hpp"
#include "game/practice_staircase.hpp"
#include "record_text.hpp"

namespace seulgi {

// What the player's practice has left with one bank item. Times are whole seconds.
struct ItemHistory {
  // A missed item is due, to come first in the next session, until it was answered right this
  // many times since: its retry in the session that missed it, and once more in a later one.
  static constexpr int RIGHTS_TO_LEARN = 2;

  std::optional<LocalTime> last_seen;    // when it was last answered
  std::optional<LocalTime> last_missed;  // when it was last answered wrong
  int rights_since_missed = 0;           // 0..RIGHTS_TO_LEARN, 0 when never missed

  bool due() const { return last_missed && rights_since_missed < RIGHTS_TO_LEARN; }
  friend bool operator==(const ItemHistory&, const ItemHistory&) = default;
};

// One question of a session in progress.
struct AskedQuestion {
  std::string id;
  // The options in shown order, as indices into the item's answers: 0 the right one, 1..3 its
  // wrong ones in the bank's order.
  std::vector<int> order;
  std::optional<int> chosen;  // the shown index pressed, once answered
  bool retry = false;         // the second asking of an item missed earlier in the session
  friend bool operator==(const AskedQuestion&, const AskedQuestion&) = default;
};

// A session in progress, enough to go on with it at the question where it stopped.
struct PracticeRun {
  std::chrono::local_days date;  // the day it began; it may be resumed that day only
  LocalTime started_at;          // the session row of its current part began
  int length = 0;
  std::uint64_t seed = 0;
  // Every question asked so far, the one on screen last; all but that one answered.
  std::vector<AskedQuestion> asked;
  friend bool operator==(const PracticeRun&, const PracticeRun&) = default;
};

// The player's practice between sessions.
struct PracticeState {
  Staircase staircase;
  std::map<std::string, ItemHistory, std::less<>> items;  // by item id
  std::optional<PracticeRun> run;
  friend bool operator==(const PracticeState&, const PracticeState&) = default;
};

// What one practice answer changes in the state: the staircase and the item's history. A row of
// the specified game changes nothing.
void record_answer(PracticeState& state, const AnswerRow& row);

// The state the practice rows of answers.csv lead to, replayed in their order; no run.
PracticeState rebuild_practice_state(const std::vector<AnswerRow>& rows);

// A small versioned text of lines, and its reader: anything damaged, cut short or out of range
// reads as absent, never throws.
std::string write_practice_state(const PracticeState& state);
std::optional<PracticeState> read_practice_state(std::string_view text);

}  // namespace seulgi
