/*
 * Runs a practice session and keeps its traces in step: the saved state, the session row and the
 * answers rows. Opening a session opens a row and builds the session from the row's start time;
 * answers and moves then go through the session, whose state is copied back and saved. Each ending
 * saves first, then drops the session, then ends the row. Calls must alternate between answer and
 * next while a session is open, which the asserts check.
 */
#include "game/practice_records.hpp"

#include <cassert>
#include <utility>

#include "game/content_data.hpp"

namespace seulgi {

namespace {

// Tries the store's saved text first and falls back to the answers file when it is absent or
// unreadable. An absent answers file is parsed as empty text. Without a store the state starts at
// its defaults.
PracticeState _load_state(PracticeStore* store) {
  if (store == nullptr) {
    return {};
  }
  if (const std::optional<std::string> text = store->load()) {
    if (std::optional<PracticeState> state = read_practice_state(*text)) {
      return std::move(*state);
    }
  }
  // Lost or damaged: what the answers file remembers of the practice is put together again.
  const std::optional<std::string> answers = store->load_answers();
  return rebuild_practice_state(parse_answers(answers.value_or("")).rows);
}

}  // namespace

std::string practice_game_key() {
  return std::string(GAME_KEY) + "_practice";
}

// The state is loaded through store_, not the moved-from parameter, so store_ must stay declared
// before state_ in the class.
PracticeRecords::PracticeRecords(const SessionLoggerOptions& logger,
                                 std::shared_ptr<PracticeStore> store, AnswerLog& answers,
                                 std::uint64_t seed, std::shared_ptr<QuestionBank> bank)
    : logger_(practice_game_key(), logger),
      clock_(logger.clock),
      store_(std::move(store)),
      bank_(bank ? std::move(bank) : this_build_question_bank()),
      answers_(answers),
      seed_(seed),
      state_(_load_state(store_.get())) {
  _update_resumable();
}

void PracticeRecords::begin(int length) {
  assert(!session_ && !bank_->items().empty());
  _open_row();
  // The count added to the seed gives each new session of this program run a different seed. The
  // row must already be open, since started_at() is read here.
  session_ = PracticeSession::begin(state_, bank_->items(), length, seed_ + sessions_begun_,
                                    *logger_.started_at());
  ++sessions_begun_;
  shown_at_ = clock_();
  _save();
}

bool PracticeRecords::resume() {
  if (session_) {
    return false;
  }
  // Checked before the row opens, so that a run of another day leaves no empty row.
  if (!PracticeSession::resume(state_, bank_->items(), clock_())) {
    // Refreshes the kept flag, so the menu stops offering a run that can no longer be continued.
    _update_resumable();
    return false;
  }
  _open_row();
  session_ = PracticeSession::resume(state_, bank_->items(), *logger_.started_at());
  if (!session_) {
    // The day ended between the two readings: nothing was answered in the row just opened.
    logger_.finish("stopped");
    _update_resumable();
    return false;
  }
  // Waiting time counts from here, so the time away from the run is not added to the next answer.
  shown_at_ = clock_();
  _save();
  return true;
}

PracticeAsked PracticeRecords::asked() const {
  assert(session_);
  const PracticeQuestion& question = session_->current();
  PracticeAsked asked{
      .prompt = std::string(question.item->q),
      .options = std::vector<std::string>(question.options.begin(), question.options.end()),
      .right_index = question.right_index,
      .reason = std::string(question.item->reason),
      .answered = std::nullopt,
  };
  if (const std::optional<PracticeOutcome> outcome = session_->outcome()) {
    asked.answered = outcome->chosen;
  }
  return asked;
}

int PracticeRecords::position() const {
  return session_ ? session_->position() : 0;
}

int PracticeRecords::length() const {
  return session_ ? session_->length() : 0;
}

// Expects a question on screen that has no answer yet. The answers row is appended before the
// state is saved.
PracticeAnswered PracticeRecords::answer(int index) {
  assert(session_ && !session_->answered());
  const LocalTime now = clock_();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - shown_at_);
  const PracticeAnswer answer = session_->answer(index, now, waited);
  answers_.append(format_answer_row(answer.row));
  // Takes the count of praises before it is raised, so the first right answer reports 0.
  PracticeAnswered answered{answer.outcome.right, answer.outcome.right_index, praises_};
  if (answer.outcome.right) {
    ++part_right_;
    ++praises_;
    logger_.increment("correct_actions");
  } else {
    logger_.increment("wrong_actions");
  }
  logger_.set_metric("score", part_right_);
  _save();
  return answered;
}

bool PracticeRecords::next() {
  assert(session_ && session_->answered());
  session_->next();
  if (session_->finished()) {
    // Taken while the session still exists; it is dropped below, and summary() reads this copy
    // afterwards.
    finished_ = session_->summary();
  }
  _save();
  if (!session_->finished()) {
    shown_at_ = clock_();
    return true;
  }
  session_.reset();
  logger_.finish("completed");
  _update_resumable();
  return false;
}

// Gives empty words until a session has been finished, and again once a new row is opened. The
// question to remember stays blank when the session names none.
PracticeSummaryWords PracticeRecords::summary() const {
  PracticeSummaryWords words;
  if (!finished_) {
    return words;
  }
  words.right = finished_->right;
  words.length = finished_->length;
  words.domains_well.assign(finished_->went_well.begin(), finished_->went_well.end());
  if (finished_->remember != nullptr) {
    words.remember_question = finished_->remember->q;
    words.remember_answer = finished_->remember->answer;
  }
  return words;
}

void PracticeRecords::leave() {
  if (!session_) {
    return;
  }
  // Must come before the reset: _save copies the state out of the open session, and after it the
  // latest progress would be gone.
  _save();
  session_.reset();
  logger_.finish("stopped");
  _update_resumable();
}

void PracticeRecords::close() {
  if (session_) {
    _save();
    session_.reset();
  }
  logger_.close("stopped");
}

// With no session open it writes state_ as it stands; with no store the state is only updated in
// memory.
void PracticeRecords::_save() {
  if (session_) {
    state_ = session_->state();
  }
  if (store_) {
    store_->save(write_practice_state(state_));
  }
}

void PracticeRecords::_open_row() {
  finished_.reset();
  part_right_ = 0;
  logger_.start("ko");
}

// The answer is kept, not worked out on each query, so it has to be called after every change that
// affects it, and after session_ is reset, since an open session makes it false.
void PracticeRecords::_update_resumable() {
  // By the bank's ids, which every build knows before its items are here.
  resumable_ = !session_ && state_.run &&
               PracticeSession::can_resume(
                   state_, [this](std::string_view id) { return bank_->has(id); }, clock_());
}

}  // namespace seulgi
