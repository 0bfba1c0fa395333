#pragma once

#include <optional>
#include <span>

#include "game/content_types.hpp"
#include "game/practice_state.hpp"

namespace seulgi {

// At least this many other questions lie between a missed item and its retry.
inline constexpr int RETRY_GAP = 3;

// The next question of `run` (its `asked` so far) for a player in `state`, from `bank`.
// First a missed item's one retry, once RETRY_GAP other questions came after it (a question later
// when the last question was of its domain, unless this is the run's last question). Else an item
// not yet asked in the run, choosing in turn: one due from an earlier session, a domain other than
// the last question's and the run's least asked, the grade nearest the staircase's, the item seen
// least recently (never seen first), and the run's seeded generator for what is left. It shows
// the staircase's number of options, the right one and a seeded draw of the wrong ones, shuffled.
// The same run and state give the same question. Absent when every bank item was asked.
std::optional<AskedQuestion> plan_question(const PracticeState& state, const PracticeRun& run,
                                           std::span<const BankItem> bank);

}  // namespace seulgi
