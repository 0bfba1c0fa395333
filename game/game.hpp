#pragma once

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
