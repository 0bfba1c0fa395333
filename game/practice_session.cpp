/*
 * Runs one practice session over a bank of items: plans a question, takes its answer, moves on and
 * sums up. run_ is the working copy, and the steps that change it copy it into state_.run, so that
 * the state a caller stores can be resumed. begin() and resume() both reach _show_last(), which
 * builds the question on screen from the run's last entry. From there answer() and next() take
 * turns, until next() finds the length reached or nothing more to ask.
 */
#include "game/practice_session.hpp"

#include <algorithm>
#include <cassert>
#include <utility>

#include "game/practice_plan.hpp"

namespace seulgi {

namespace {

LocalTime _whole_seconds(LocalTime time) {
  return std::chrono::floor<std::chrono::seconds>(time);
}

// Option n above 0 is wrong[n - 1], so option 3 reads wrong[2].
std::string_view _option_text(const BankItem& item, int option) {
  return option == 0 ? item.answer : item.wrong[static_cast<std::size_t>(option - 1)];
}

// chosen is a shown index, so order turns it into the item's option first: with order {2, 0, 1} a
// press of 1 gives option 0 and is right. An unanswered question is not right either, so code that
// counts misses must test chosen as well.
bool _right(const AskedQuestion& asked) {
  return asked.chosen && asked.order[*asked.chosen] == 0;
}

}  // namespace

// The bank is held as a span and not copied: it must outlive the session and the item pointers the
// session gives out.
PracticeSession::PracticeSession(PracticeState state, PracticeRun run,
                                 std::span<const BankItem> bank)
    : state_(std::move(state)), run_(std::move(run)), bank_(bank) {}

PracticeSession PracticeSession::begin(const PracticeState& state, std::span<const BankItem> bank,
                                       int length, std::uint64_t seed, LocalTime started_at) {
  assert(!bank.empty() && length > 0);
  const LocalTime start = _whole_seconds(started_at);
  // A length of 12 with a bank of 5 items gives a run of 5.
  PracticeRun run{std::chrono::floor<std::chrono::days>(start),
                  start,
                  std::min(length, static_cast<int>(bank.size())),
                  seed,
                  {}};
  PracticeSession session(state, std::move(run), bank);
  session._ask_next();
  return session;
}

std::optional<PracticeSession> PracticeSession::resume(const PracticeState& state,
                                                       std::span<const BankItem> bank,
                                                       LocalTime started_at) {
  const auto in_bank = [&](std::string_view id) {
    return std::any_of(bank.begin(), bank.end(),
                       [&](const BankItem& item) { return item.id == id; });
  };
  if (!can_resume(state, in_bank, started_at)) {
    return std::nullopt;
  }
  PracticeRun run = *state.run;
  // Only the start changes; the date stays the day the run began, so resuming doesn't extend the
  // time it may be resumed in.
  run.started_at = _whole_seconds(started_at);
  PracticeSession session(state, std::move(run), bank);
  session._show_last();
  return session;
}

bool PracticeSession::can_resume(const PracticeState& state,
                                 const std::function<bool(std::string_view)>& in_bank,
                                 LocalTime now) {
  // The day counts, not the time passed: a run begun at 23:50 can't be resumed at 00:10. Every
  // asked id must be found because _show_last() and summary() dereference the item.
  return state.run && state.run->date == std::chrono::floor<std::chrono::days>(now) &&
         std::all_of(state.run->asked.begin(), state.run->asked.end(),
                     [&](const AskedQuestion& asked) { return in_bank(asked.id); });
}

std::optional<PracticeOutcome> PracticeSession::outcome() const {
  if (!answered()) {
    return std::nullopt;
  }
  return _outcome_of(run_.asked.back());
}

PracticeAnswer PracticeSession::answer(int index, LocalTime now,
                                       std::chrono::milliseconds time_to_answer) {
  assert(!finished_ && !answered());
  assert(index >= 0 && index < static_cast<int>(current_.options.size()));
  AskedQuestion& asked = run_.asked.back();
  // This makes answered() true, and _outcome_of() dereferences chosen, so it has to come first.
  asked.chosen = index;
  const PracticeOutcome outcome = _outcome_of(asked);
  const BankItem& item = *current_.item;
  AnswerRow row{_whole_seconds(now),
                run_.started_at,
                AnswerMode::practice,
                std::string(item.id),
                std::string(domain_of_item(item.id)),
                item.grade,
                static_cast<int>(current_.options.size()),
                std::string(current_.options[static_cast<std::size_t>(index)]),
                outcome.right,
                time_to_answer};
  record_answer(state_, row);
  // Without this copy a stored state would resume with the question still unanswered, though its
  // answer had already moved the staircase and the history.
  state_.run = run_;
  return {outcome, std::move(row)};
}

void PracticeSession::next() {
  assert(!finished_ && answered());
  if (position() >= length() || !_ask_next()) {
    finished_ = true;
    // Only the state's copy goes; run_ stays because summary() reads it.
    state_.run.reset();
  }
}

PracticeSummary PracticeSession::summary() const {
  PracticeSummary summary;
  summary.length = length();
  std::vector<std::string_view> domains;
  std::vector<std::string_view> missed_domains;
  int remember_misses = 0;
  for (const AskedQuestion& asked : run_.asked) {
    const BankItem* item = _item(asked.id);
    if (std::find(domains.begin(), domains.end(), item->domain) == domains.end()) {
      domains.push_back(item->domain);
    }
    if (_right(asked)) {
      ++summary.right;
      continue;
    }
    if (!asked.chosen) {
      continue;
    }
    missed_domains.push_back(item->domain);
    // The count covers the whole run, so both askings of an item missed twice see 2.
    const int misses = static_cast<int>(std::count_if(
        run_.asked.begin(), run_.asked.end(),
        [&](const AskedQuestion& q) { return q.id == asked.id && q.chosen && !_right(q); }));
    // Equal counts let the later miss win. With misses A, B, A the counts are 2, 1, 2, so A is
    // kept; with A, B they are 1, 1 and B is kept.
    if (misses >= remember_misses) {
      remember_misses = misses;
      summary.remember = item;
    }
  }
  for (const std::string_view domain : domains) {
    if (std::find(missed_domains.begin(), missed_domains.end(), domain) == missed_domains.end()) {
      summary.went_well.push_back(domain);
    }
  }
  return summary;
}

const BankItem* PracticeSession::_item(std::string_view id) const {
  const auto found =
      std::find_if(bank_.begin(), bank_.end(), [&](const BankItem& item) { return item.id == id; });
  return found == bank_.end() ? nullptr : &*found;
}

bool PracticeSession::_ask_next() {
  // When nothing is planned run_ is left as it was, its last question still answered.
  auto planned = plan_question(state_, run_, bank_);
  if (!planned) {
    return false;
  }
  run_.asked.push_back(std::move(*planned));
  _show_last();
  return true;
}

void PracticeSession::_show_last() {
  const AskedQuestion& asked = run_.asked.back();
  current_ = PracticeQuestion{_item(asked.id), {}, 0, asked.retry};
  for (std::size_t i = 0; i < asked.order.size(); ++i) {
    current_.options.push_back(_option_text(*current_.item, asked.order[i]));
    // Entry 0 is the right answer: order {2, 0, 1} gives right_index 1.
    if (asked.order[i] == 0) {
      current_.right_index = static_cast<int>(i);
    }
  }
  state_.run = run_;
}

// The question must be answered, as chosen is dereferenced; outcome() checks this and answer()
// sets it.
PracticeOutcome PracticeSession::_outcome_of(const AskedQuestion& asked) const {
  const BankItem& item = *_item(asked.id);
  const int right_index =
      static_cast<int>(std::find(asked.order.begin(), asked.order.end(), 0) - asked.order.begin());
  return {_right(asked), *asked.chosen, right_index, item.answer, item.reason};
}

}  // namespace seulgi
