/*
 * Chooses the next question of a practice run and the order its options are shown in. A generator
 * seeded from the run is set up first; a due retry then wins outright, and otherwise every item
 * not yet asked gets a rank and the smallest one is kept. Nothing is remembered between calls, so
 * the caller must add each question to the run before planning the next.
 */
#include "game/practice_plan.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <random>
#include <string_view>
#include <tuple>

#include "game/answer_row.hpp"

namespace seulgi {

namespace {

// The first missed question of the run whose retry is due now. One of the last question's domain
// waits a question, unless this is the run's last.
std::optional<std::size_t> _retry(const PracticeRun& run) {
  const std::size_t position = run.asked.size();
  const bool last = static_cast<int>(position) + 1 >= run.length;
  // With a gap of 3 and four questions asked, only i = 0 passes (0 + 3 < 4), leaving questions 1
  // to 3 in between. The body never runs on an empty run, so back() is valid.
  for (std::size_t i = 0; i + RETRY_GAP < position; ++i) {
    const AskedQuestion& missed = run.asked[i];
    // Option 0 of an item is the right one, so a 0 at the chosen place means it was not missed.
    if (missed.retry || !missed.chosen || missed.order[*missed.chosen] == 0 ||
        (!last && domain_of_item(missed.id) == domain_of_item(run.asked.back().id))) {
      continue;
    }
    const bool asked_again =
        std::any_of(run.asked.begin() + static_cast<long>(i) + 1, run.asked.end(),
                    [&](const AskedQuestion& later) { return later.id == missed.id; });
    if (!asked_again) {
      return i;
    }
  }
  return std::nullopt;
}

// Option numbers in screen order: 0 is always among them, with count - 1 of the three wrong ones.
// count must lie in 1 to 4; 3 might give {2, 0, 1}.
std::vector<int> _options(int count, std::mt19937_64& random) {
  std::array<int, 3> wrong{1, 2, 3};
  std::shuffle(wrong.begin(), wrong.end(), random);
  std::vector<int> order{0};
  order.insert(order.end(), wrong.begin(), wrong.begin() + (count - 1));
  std::shuffle(order.begin(), order.end(), random);
  return order;
}

}  // namespace

std::optional<AskedQuestion> plan_question(const PracticeState& state, const PracticeRun& run,
                                           std::span<const BankItem> bank) {
  std::seed_seq seeds{static_cast<std::uint32_t>(run.seed),
                      static_cast<std::uint32_t>(run.seed >> 32),
                      static_cast<std::uint32_t>(run.asked.size())};
  std::mt19937_64 random(seeds);
  const Difficulty difficulty = state.staircase.difficulty;
  if (const auto retry = _retry(run)) {
    return AskedQuestion{run.asked[*retry].id, _options(difficulty.options, random), {}, true};
  }

  std::map<std::string_view, int> domain_counts;
  for (const AskedQuestion& asked : run.asked) {
    ++domain_counts[domain_of_item(asked.id)];
  }
  const std::string_view last_domain =
      run.asked.empty() ? std::string_view() : domain_of_item(run.asked.back().id);
  using Rank = std::tuple<bool, bool, int, int, std::optional<LocalTime>, std::uint64_t>;
  std::optional<Rank> best_rank;
  const BankItem* best = nullptr;
  for (const BankItem& item : bank) {
    // Drawn before the asked check, so that an item's tie number depends on its place in the bank
    // and not on how many items before it are skipped.
    const std::uint64_t tie = random();
    const bool asked = std::any_of(run.asked.begin(), run.asked.end(),
                                   [&](const AskedQuestion& q) { return q.id == item.id; });
    if (asked) {
      continue;
    }
    const auto history = state.items.find(item.id);
    const bool due = history != state.items.end() && history->second.due();
    const std::optional<LocalTime> seen =
        history == state.items.end() ? std::nullopt : history->second.last_seen;
    const std::string_view domain = domain_of_item(item.id);
    const auto count = domain_counts.find(domain);
    // Compared from left to right, the smaller winning. False sorts before true, hence !due: a due
    // item three grades away beats one at the right grade that is not due. An empty time sorts
    // before every set one, which puts unseen items first.
    const Rank rank{!due,
                    !last_domain.empty() && domain == last_domain,
                    count == domain_counts.end() ? 0 : count->second,
                    std::abs(item.grade - difficulty.grade),
                    seen,
                    tie};
    if (!best_rank || rank < *best_rank) {
      best_rank = rank;
      best = &item;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  return AskedQuestion{std::string(best->id), _options(difficulty.options, random), {}, false};
}

}  // namespace seulgi
