#pragma once

#include <ostream>

#include "choice_engine.hpp"

// 슬기곳간: everyday problem solving.
class Game : public ChoiceGame {
 public:
  static constexpr GameSettings SETTINGS{
      .CAPTION = "슬기곳간",
      .SESSION_NAME = "tollen_50_everyday_problem_solving",
      .OPTION_COLUMNS = 1,
  };

  explicit Game(GameEnvironment environment) : ChoiceGame(SETTINGS, std::move(environment)) {}
};

// The start-up banner: title and subtitle between two rules, then the platform's name.
void print_banner(std::ostream& out, const Platform& platform);
