/*
 * Draws a level's questions at random and tracks the player's place and score in them. start_level
 * fills `trials`; check_answer then judges an option against the current trial, and next_trial
 * moves on until it returns false. next_level only raises the level number, so start_level must
 * follow it to draw new trials and reset the score. Every draw and shuffle advances the same
 * generator, so the order of calls decides what a seed yields.
 */
#include "game/levels.hpp"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <utility>

#include "game/constants.hpp"

namespace seulgi {

namespace {

// `count` distinct indices below `size`, in drawing order: a partial Fisher-Yates shuffle, so
// every ordered selection is equally likely (std::sample alone would keep the input order).
std::vector<std::size_t> _draw_indices(std::size_t size, std::size_t count, std::mt19937_64& rng) {
  std::vector<std::size_t> indices(size);
  std::iota(indices.begin(), indices.end(), std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) {
    // Slots before `i` are already drawn, so with size 5 the first pick is from 0 to 4 and the
    // second from 1 to 4. `count` must not exceed `size`; when both are 0 the loop is skipped and
    // `size - 1` cannot wrap.
    std::uniform_int_distribution<std::size_t> pick(i, size - 1);
    std::swap(indices[i], indices[pick(rng)]);
  }
  indices.resize(count);
  return indices;
}

}  // namespace

Trial::Trial(std::string prompt, std::string answer, std::vector<std::string> options)
    : prompt(std::move(prompt)), answer(std::move(answer)), options(std::move(options)) {
  // `this->` is needed: the parameters of the same names have been moved from.
  const auto found = std::find(this->options.begin(), this->options.end(), this->answer);
  assert(found != this->options.end());
  correct_index = static_cast<int>(found - this->options.begin());
}

LevelManager::LevelManager(std::mt19937_64 rng) : rng_(rng) {}

void LevelManager::start_level(int level_index) {
  current_level = level_index;
  current_trial_index = 0;
  score = 0;
  const auto option_count = static_cast<std::size_t>(get_level_config(level_index).option_count);

  const std::size_t situation_count =
      std::min(static_cast<std::size_t>(TRIALS_PER_LEVEL), SITUATIONS.size());
  const std::vector<std::size_t> drawn = _draw_indices(SITUATIONS.size(), situation_count, rng_);

  trials.clear();
  for (const std::size_t s : drawn) {
    const Situation& situation = SITUATIONS[s];
    // One place is kept for the answer: 3 options take 2 wrong ones, and a situation with a single
    // wrong one offers just 2 options.
    const std::size_t wrong_count = std::min(option_count - 1, situation.wrong.size());
    std::vector<std::string> options;
    for (const std::size_t w : _draw_indices(situation.wrong.size(), wrong_count, rng_)) {
      options.emplace_back(situation.wrong[w]);
    }
    options.emplace_back(situation.answer);
    std::shuffle(options.begin(), options.end(), rng_);
    trials.emplace_back(std::string(situation.q), std::string(situation.answer),
                        std::move(options));
  }
  current_trial_ = trials.empty() ? std::nullopt : std::optional<std::size_t>(0);
}

const Trial* LevelManager::get_current_trial() const {
  return current_trial_ ? &trials[*current_trial_] : nullptr;
}

bool LevelManager::check_answer(int option_index) {
  const Trial* trial = get_current_trial();
  if (trial == nullptr || option_index != trial->correct_index) {
    return false;
  }
  ++score;
  return true;
}

bool LevelManager::next_trial() {
  ++current_trial_index;
  // Past the last trial the index equals the count, while `current_trial_` stays on the last
  // trial.
  if (current_trial_index < 0 || static_cast<std::size_t>(current_trial_index) >= trials.size()) {
    return false;
  }
  current_trial_ = static_cast<std::size_t>(current_trial_index);
  return true;
}

bool LevelManager::is_last_level() const {
  return current_level >= TOTAL_LEVELS - 1;
}

void LevelManager::next_level() {
  ++current_level;
}

LevelInfo LevelManager::get_level_info() const {
  return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score};
}

}  // namespace seulgi
