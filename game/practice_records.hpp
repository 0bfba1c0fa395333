#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answer_log.hpp"
#include "game/practice_session.hpp"
#include "game/practice_state.hpp"
#include "game/practice_store.hpp"
#include "game/practice_texts.hpp"
#include "game/question_bank.hpp"
#include "shared_session_logger.hpp"

namespace seulgi {

// The practice's game key: its sessions have a session file of their own beside the game's.
std::string practice_game_key();

// The question on screen, as the practice's screens show it.
struct PracticeAsked {
  std::string prompt;
  std::vector<std::string> options;
  int right_index = 0;
  std::string reason;
  // Set when the question on screen was answered before the run was left, so that a resumed run
  // shows that answer again.
  std::optional<int> answered;
};

struct PracticeAnswered {
  bool right = false;
  int right_index = 0;
  int praises_before = 0;  // right answers given before this one since the program started
};

// The practice's records and its model together: the player's state (loaded from the store, or
// rebuilt from the answers file when the store has none it can read), the session in progress,
// its session file (a SessionLogger of the practice's key) and its rows in the answers file. The
// state is saved after every answer and every move to the next question, so that a crash loses
// no answer; a session left before its end keeps its run for "이어서 하기" the same day.
class PracticeRecords {
 public:
  // `logger` is the game's session log options with the game's folder; `store` may be null (the
  // state then lives in memory only); `answers` is the game's answers log; `bank` may be null
  // for this build's own.
  PracticeRecords(const SessionLoggerOptions& logger, std::shared_ptr<PracticeStore> store,
                  AnswerLog& answers, std::uint64_t seed, std::shared_ptr<QuestionBank> bank);

  // Whether a run of today can be resumed; as it stood when the menu was last reached.
  bool can_resume() const { return resumable_; }
  // Where the bank's items stand, asked for when they are not here: a session begins or resumes
  // only once they are.
  QuestionBank::Items ask_bank() { return bank_->ask(); }
  // A new session of `length` questions, its session row opened.
  void begin(int length);
  // Today's run continued where it stopped, its new part's row opened; false when there is none.
  bool resume();
  // A session is open: between begin or resume and its end or leave().
  bool active() const { return session_.has_value(); }

  PracticeAsked asked() const;
  int position() const;
  int length() const;
  // Option `index` of the question on screen pressed: its answers row written, the session
  // row's counts moved, the state saved.
  PracticeAnswered answer(int index);
  // On after an answer: true when another question follows; false when that was the last, the
  // row then finished as "completed".
  bool next();
  // What the summary of the session just finished says.
  PracticeSummaryWords summary() const;

  // Left before its end (Esc, the window or the tab closed, the program ending): the row finished
  // as "stopped", the run kept in the state for "이어서 하기".
  void leave();
  // The program is ending: an open session left as leave() does, and every row still held written.
  void close();

  const PracticeState& state() const { return state_; }
  SessionLogger& logger() { return logger_; }

 private:
  void _save();
  void _open_row();
  void _update_resumable();

  SessionLogger logger_;
  LocalClock clock_;
  std::shared_ptr<PracticeStore> store_;
  std::shared_ptr<QuestionBank> bank_;
  AnswerLog& answers_;
  std::uint64_t seed_;
  PracticeState state_;
  std::optional<PracticeSession> session_;
  std::optional<PracticeSummary> finished_;
  LocalTime shown_at_{};
  int part_right_ = 0;
  int praises_ = 0;
  int sessions_begun_ = 0;
  bool resumable_ = false;
};

}  // namespace seulgi
