// Writes a PNG of every screen of the desktop game at the largest and the smallest logical
// screen, at a 1366x768 laptop's (1306x740) and at a narrow, tall one (1100x900), drawn headless
// under SDL's dummy video driver with the real fonts.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/people_mode.hpp"
#include "platform/sdl/media_sdl.hpp"
#include "tools/png_file.hpp"

namespace seulgi {

namespace {

// Plays one game at one screen size by feeding it input events, and saves the screen at chosen
// moments. The run methods form a single chain, run_all to run_practice to run_player_pick, and
// each starts from the state the one before left, so moving a step changes what later pictures
// show.
class Shooter {
 public:
  // The game is given a pointer to media_, so media_ has to be initialised first. The fixed seed
  // keeps the game's random choices from varying by seed between runs. Each size gets its own
  // subfolder, such as 1440x900.
  Shooter(ScreenSize size, const std::filesystem::path& out_dir,
          const std::filesystem::path& log_dir)
      : platform_(current_platform_identifier()),
        media_(platform_),
        game_(make_game({.platform = platform_,
                         .screen = size,
                         .media = &media_,
                         .logger = {.log_dir = log_dir},
                         .seed = 2024,
                         .people = make_people_manager(),
                         .screens = paint_screens})),
        out_dir_(out_dir / (std::to_string(size.width) + "x" + std::to_string(size.height))) {
    std::filesystem::create_directories(out_dir_);
  }

  // Draws a frame first, since the events before it only change the game's state, then writes the
  // game's screen. A failed write is reported and returned, and the caller carries on with the
  // other pictures.
  bool shoot(const std::string& name) {
    game_->frame_draw();
    const auto path = out_dir_ / (name + ".png");
    if (!write_png(path, game_->screen)) {
      std::cerr << "cannot write " << path << "\n";
      return false;
    }
    std::cout << path.string() << "\n";
    return true;
  }

  // Needs a current trial, as the pointer is dereferenced unchecked. A wrong index is the next one
  // modulo 3, which differs from the right one with three or four options: 2 gives 0, and 3 gives
  // 1.
  void answer(bool right) {
    const Trial& trial = *game_->level_manager.get_current_trial();
    game_->keyboard_focus_index = right ? trial.correct_index : (trial.correct_index + 1) % 3;
    game_->handle_event(KeyDownEvent{Key::Space, false});
  }

  // Presses the right or a wrong option of the practice's question on screen.
  void practice_answer(bool right) {
    const PracticeView& view = game_->practice_screen.view;
    const int index = right ? view.right_index : (view.right_index + 1) % 3;
    press(game_->option_rects[static_cast<std::size_t>(index)]);
  }

  // Clicks the centre of a rectangle in the game's own coordinates. Callers pass rectangles the
  // game has laid out for the screen now showing.
  void press(const Rect& rect) {
    game_->handle_event(MouseButtonDownEvent{MouseButton::Left, rect.centerx(), rect.centery()});
  }

  // Steps the game without drawing until it leaves the feedback state. It returns at once when no
  // feedback is showing.
  void finish_feedback() {
    while (game_->state == GameState::FEEDBACK) {
      game_->frame_update();
    }
  }

  // Every later call is written as `shoot(...) && ok`, with the shot on the left, so an earlier
  // failure doesn't short-circuit the remaining pictures. The result is true only when all of them
  // were written.
  bool run_all() {
    bool ok = shoot("menu");
    game_->handle_event(KeyDownEvent{Key::I, false});
    ok = shoot("guide") && ok;
    for (int i = 0; i < 6; ++i) {
      game_->handle_event(MouseWheelEvent{-1});
    }
    ok = shoot("guide_scrolled") && ok;
    game_->handle_event(KeyDownEvent{Key::Escape, false});

    game_->handle_event(KeyDownEvent{Key::Space, false});
    game_->handle_event(KeyDownEvent{Key::Down, false});
    ok = shoot("play_3_options") && ok;
    answer(true);
    ok = shoot("feedback_right") && ok;
    finish_feedback();
    answer(false);
    ok = shoot("feedback_wrong") && ok;
    finish_feedback();
    // With the right and the wrong answer above, these make four answers before the picture of the
    // finished level.
    for (bool right : {true, true}) {
      answer(right);
      finish_feedback();
    }
    ok = shoot("level_complete") && ok;

    game_->start_level(TOTAL_LEVELS - 1);
    ok = shoot("play_4_options") && ok;
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
      // Only the second trial is answered wrongly, so the final screen shows a mixed result.
      answer(i != 1);
      finish_feedback();
    }
    ok = shoot("game_complete") && ok;

    // The first situation's right answer, too wide for a button on one line at 1440 x 900.
    for (const int level : {0, TOTAL_LEVELS - 1}) {
      game_->start_level(level);
      const Situation& situation = SITUATIONS[0];
      // The right answer takes one place among the options, so a level with 4 options takes the
      // first 3 wrong ones.
      const auto wrong_count = static_cast<std::size_t>(get_level_config(level).option_count - 1);
      std::vector<std::string> options{std::string(situation.answer)};
      options.insert(options.end(), situation.wrong.begin(),
                     situation.wrong.begin() + static_cast<std::ptrdiff_t>(wrong_count));
      game_->level_manager.trials[0] =
          Trial(std::string(situation.q), std::string(situation.answer), options);
      // The trial was replaced after start_level had set the level up, so it has to be prepared
      // again before the shot.
      game_->_prepare_trial();
      ok = shoot(level == 0 ? "long_answer_3_options" : "long_answer_4_options") && ok;
    }
    game_->_go_menu();
    return run_practice() && ok;
  }

  // The daily practice: its question, both kinds of feedback, the menu with a run to resume and
  // the summary.
  bool run_practice() {
    game_->set_practice_length(PRACTICE_LENGTHS.front());
    game_->handle_event(KeyDownEvent{Key::P, false});
    bool ok = shoot("practice_question");
    practice_answer(true);
    ok = shoot("practice_feedback_right") && ok;
    press(game_->practice_screen.layout.next);
    practice_answer(false);
    ok = shoot("practice_feedback_wrong") && ok;
    game_->handle_event(KeyDownEvent{Key::Escape, false});
    ok = shoot("menu_practice_resume") && ok;
    // Picks up the run left by Escape above, already two answers in. The loop then answers each
    // question rightly and presses next in any other state, until the summary appears.
    game_->handle_event(KeyDownEvent{Key::R, false});
    while (game_->state != GameState::PRACTICE_SUMMARY) {
      if (game_->state == GameState::PRACTICE_QUESTION) {
        practice_answer(true);
      } else {
        press(game_->practice_screen.layout.next);
      }
    }
    ok = shoot("practice_summary") && ok;
    game_->_close_session();
    return run_player_pick() && ok;
  }

  // "누가 하시나요?" with four players, as a family's or a small group's.
  bool run_player_pick() {
    game_->handle_event(KeyDownEvent{Key::Escape, false});
    // The text has to be a list that parse accepts, because its result is dereferenced without a
    // check.
    game_->players = *PlayerList::parse(
        "seulgi-players 1\nnext 5\nplayer p1 0 김영희\nplayer p2 1 박철수\n"
        "player p3 2 이순자\nplayer p4 3 최민호\nend\n");
    show_player_pick(*game_, StartMode::game);
    const bool ok = shoot("player_pick");
    game_->handle_event(KeyDownEvent{Key::Escape, false});
    return ok;
  }

 private:
  Platform platform_;
  SdlMedia media_;
  std::unique_ptr<Game> game_;
  std::filesystem::path out_dir_;
};

}  // namespace

}  // namespace seulgi

int main(int argc, char** argv) {
  using namespace seulgi;
  if (argc != 2) {
    std::cerr << "usage: seulgigotgan_screenshots OUTPUT_DIR\n";
    return 2;
  }
  // Has to be set before the first Shooter is made, since SDL reads it when its video starts. The
  // 1 replaces a value already in the environment.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::filesystem::path out_dir = argv[1];
  // The process id keeps runs at the same time from sharing, and then removing, one log folder.
  const std::filesystem::path log_dir = std::filesystem::temp_directory_path() /
                                        ("seulgigotgan_screenshots_" + std::to_string(getpid()));
  bool ok = true;
  for (ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1306, 740}, ScreenSize{1100, 900},
                          ScreenSize{1100, 740}}) {
    Shooter shooter(size, out_dir, log_dir);
    ok = shooter.run_all() && ok;
  }
  std::error_code ignored;
  // Each Shooter is destroyed at the end of its loop pass, so no game is left using the folder. A
  // failed removal doesn't affect the exit code.
  std::filesystem::remove_all(log_dir, ignored);
  return ok ? 0 : 1;
}
