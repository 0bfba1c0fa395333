#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/answer_row.hpp"
#include "game/content_types.hpp"
#include "game/practice_state.hpp"
#include "record_text.hpp"

namespace seulgi {

// The question on screen.
struct PracticeQuestion {
  const BankItem* item = nullptr;
  std::vector<std::string_view> options;  // in shown order
  int right_index = 0;
  bool retry = false;
};

// What an answer shows.
struct PracticeOutcome {
  bool right = false;
  int chosen = 0;  // shown indices
  int right_index = 0;
  std::string_view right_answer;
  std::string_view reason;
  friend bool operator==(const PracticeOutcome&, const PracticeOutcome&) = default;
};

// An answer just given: what it shows and the answers.csv row it makes.
struct PracticeAnswer {
  PracticeOutcome outcome;
  AnswerRow row;
};

struct PracticeSummary {
  int right = 0;   // right answers, retries among them
  int length = 0;  // questions asked
  // The domains (as the player reads them) whose every answer was right, in order of first asking.
  std::vector<std::string_view> went_well;
  // One item to remember: the one missed last, its retry missed too if any was.
  const BankItem* remember = nullptr;
};

// One practice session: the questions, their answers and what they change in the player's state,
// which state() gives at every moment (with the run while it is unfinished) to be stored after
// every answer and every next(). Times are passed in and kept to the whole second.
class PracticeSession {
 public:
  // A new session of `length` questions (no more than the bank holds), begun at `started_at`,
  // the session row's start. Any run in `state` is dropped.
  static PracticeSession begin(const PracticeState& state, std::span<const BankItem> bank,
                               int length, std::uint64_t seed, LocalTime started_at);
  // The state's run, when it began on the day of `started_at` and the bank still holds its
  // questions; its new part's session row began at `started_at`. It stands where it stopped: at
  // the question on screen, answered or not.
  static std::optional<PracticeSession> resume(const PracticeState& state,
                                               std::span<const BankItem> bank,
                                               LocalTime started_at);
  // Whether resume() would give a session with a bank that holds the items `in_bank` says it
  // holds, by their ids.
  static bool can_resume(const PracticeState& state,
                         const std::function<bool(std::string_view)>& in_bank, LocalTime now);

  const PracticeQuestion& current() const { return current_; }
  int position() const { return static_cast<int>(run_.asked.size()); }  // 1-based
  int length() const { return run_.length; }
  bool answered() const { return run_.asked.back().chosen.has_value(); }
  // The answer given to the question on screen, once it is answered.
  std::optional<PracticeOutcome> outcome() const;
  bool finished() const { return finished_; }

  // The press of shown option `index` at `now`, `time_to_answer` after the question appeared.
  // Once per question; the staircase and the item's history move at once.
  PracticeAnswer answer(int index, LocalTime now, std::chrono::milliseconds time_to_answer);
  // On to the next question after an answer, or to the end after the last one.
  void next();

  PracticeSummary summary() const;
  const PracticeState& state() const { return state_; }

 private:
  PracticeSession(PracticeState state, PracticeRun run, std::span<const BankItem> bank);
  const BankItem* _item(std::string_view id) const;
  // Asks the next planned question; false when there is none.
  bool _ask_next();
  // Shows the run's last question and puts the run into the state.
  void _show_last();
  PracticeOutcome _outcome_of(const AskedQuestion& asked) const;

  PracticeState state_;  // holds run_ until the session is finished
  PracticeRun run_;
  std::span<const BankItem> bank_;
  PracticeQuestion current_;
  bool finished_ = false;
};

}  // namespace seulgi
