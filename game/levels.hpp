#pragma once

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace seulgi {

struct Trial {
  Trial(std::string prompt, std::string answer, std::vector<std::string> options);

  std::string prompt;
  std::string answer;
  std::vector<std::string> options;  // display order, first at the top of the column
  int correct_index = 0;             // first option equal to `answer`
};

struct LevelInfo {
  int level = 1;
  int question = 1;
  int total_questions = 0;
  int score = 0;
  friend bool operator==(const LevelInfo&, const LevelInfo&) = default;
};

class LevelManager {
 public:
  // The generator is seeded once per run by the caller (tests pass a fixed seed).
  explicit LevelManager(std::mt19937_64 rng);

  void start_level(int level_index);
  const Trial* get_current_trial() const;  // null before the first level
  bool check_answer(int option_index);
  bool next_trial();
  bool is_last_level() const;
  void next_level();
  LevelInfo get_level_info() const;

  int current_level = 0;
  int current_trial_index = 0;
  int score = 0;
  std::vector<Trial> trials;

 private:
  std::optional<std::size_t> current_trial_;  // index into `trials`
  std::mt19937_64 rng_;
};

}  // namespace seulgi
