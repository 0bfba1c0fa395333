#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "game/choice_engine.hpp"
#include "game/content_data.hpp"

namespace seulgi {

// 슬기곳간: everyday problem solving.
class Game : public ChoiceGame {
 public:
  static constexpr GameSettings SETTINGS{
      .CAPTION = GAME_CAPTION,
      .SESSION_NAME = GAME_KEY,
      .OPTION_COLUMNS = 1,
  };

  explicit Game(GameEnvironment environment) : ChoiceGame(SETTINGS, std::move(environment)) {}
};

// What the programs that build a game (the two entries, the tools, the benchmarks and the tests)
// choose; everything else is derived in one place, `make_game`.
struct GameSetup {
  Platform platform;  // fixed once by the entry and handed down
  ScreenSize screen;
  Media* media = nullptr;
  SessionLoggerOptions logger;
  HostPage* page = nullptr;                       // the browser build's host page
  std::optional<std::uint64_t> seed;              // absent: drawn from the system's entropy
  TextSize text_size = TextSize::NORMAL;          // the player's, kept from the last session
  std::function<void(TextSize)> keep_text_size;   // keeps a new choice for the next session
  int practice_length = DEFAULT_PRACTICE_LENGTH;  // the player's, kept from the last session
  std::function<void(int)> keep_practice_length;  // keeps a new choice for the next session
  std::shared_ptr<PracticeStore> practice_store;  // null: the practice's state in memory only
  // The players of a shared device (null: none) and where each one's records go; the records
  // without players are `logger` and `practice_store`.
  std::shared_ptr<PlayerStore> players;
  PlayerRecordsFor player_records;
  std::shared_ptr<QuestionBank> question_bank;  // null: this build's own
  std::shared_ptr<PeopleManager> people;        // the desktop's "사람 관리"; null: none
  // The desktop's painting of the screens (paint_screens); null: the browser overlay's recorder.
  std::function<std::unique_ptr<ScreenSink>(UIRenderer&)> screens;
};

std::unique_ptr<Game> make_game(GameSetup setup);

// The start-up banner: title and subtitle between two rules, then the platform's name.
std::string banner_text(const Platform& platform);
void print_banner(std::ostream& out, const Platform& platform);

// The desktop program's life: the game that `build` makes runs until its window is closed.
// Whatever fails on the way, a session still open is finished as "stopped" and the media library
// is closed. Only a missing display is told, in one line on `errors`. Returns the exit status,
// which is always 0.
int run_desktop_game(Media& media, const std::function<std::unique_ptr<Game>()>& build,
                     std::ostream& errors);

}  // namespace seulgi
