#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// Where the player's practice state is kept between sessions, and where the answers it can be
// rebuilt from are read. The game holds one (or none: the state then lives in memory only):
//
//   std::optional<PracticeState> state;
//   if (const std::optional<std::string> text = store.load()) {
//     state = read_practice_state(*text);
//   }
//   if (!state) {
//     const std::optional<std::string> answers = store.load_answers();
//     state = rebuild_practice_state(parse_answers(answers.value_or("")).rows);
//   }
//   ...
//   store.save(write_practice_state(*state));  // after every answer and every "다음"
//
// The desktop keeps it in a file of the user's data folder (PracticeFile), the browser in its
// local storage (platform/web/practice_store_web). No call throws.
class PracticeStore {
 public:
  // A state is a few lines per item of the question bank, some tens of kilobytes at most; far
  // larger is no state of ours.
  static constexpr std::size_t MOST_STATE_BYTES = std::size_t{1} << 20;
  // As much as the records report reads of a session file: at about a hundred bytes a row this is
  // over 150,000 answers, decades of daily practice. A larger file is not read at all.
  static constexpr std::size_t MOST_ANSWERS_BYTES = std::size_t{16} << 20;

  virtual ~PracticeStore() = default;

  // The text last saved; absent when there is none or it cannot be read.
  virtual std::optional<std::string> load() = 0;
  // Keeps `text` in place of what was saved; false when it could not be kept.
  virtual bool save(std::string_view text) = 0;
  // The answers file's text (header and rows); absent when there is none or it cannot be read.
  virtual std::optional<std::string> load_answers() = 0;
};

}  // namespace seulgi
