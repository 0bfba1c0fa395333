// Plays many whole games and many games left with Esc in one run of the real game under SDL's
// dummy video driver with the real fonts, as fast as the game can go (the frame clock is not
// ticked), writing the session log to the folder it is given. Prints the expected record of each
// session, in order, to `expected` and its memory figures to standard output.
// Usage: seulgigotgan_soak LOG_DIR EXPECTED_FILE [GAMES [ESC_CYCLES]]
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/people_mode.hpp"
#include "platform/sdl/media_sdl.hpp"

namespace seulgi {

namespace {

long _resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

class Soak {
 public:
  Soak(SdlMedia& media, const std::string& log_dir)
      : game_(make_game({
            .platform = Platform{"linux"},
            .screen = {1440, 900},
            .media = &media,
            .logger = {.log_dir = log_dir},
            .seed = 50,
            .people = make_people_manager(),
            .screens = paint_screens,
        })) {}

  // One whole game of 20 levels; the answers are right or wrong by a fixed pattern.
  std::string whole_game(int number) {
    press(SDLK_SPACE);
    int correct = 0;
    int wrong = 0;
    for (int answer = 0; game_->state != GameState::GAME_COMPLETE; ++answer) {
      if (game_->state == GameState::LEVEL_COMPLETE) {
        press(number % 2 == 0 ? SDLK_SPACE : SDLK_RETURN);
        continue;
      }
      const bool right = (number * 7 + answer) % 5 != 0;
      choose(right);
      (right ? correct : wrong) += 1;
      let_feedback_end();
    }
    press(SDLK_SPACE);  // back to the menu
    return "completed," + std::to_string(correct) + "," + std::to_string(wrong);
  }

  // A game left with Esc after a few answers, sometimes during the feedback message.
  std::string left_with_escape(int number) {
    press(SDLK_SPACE);
    int correct = 0;
    int wrong = 0;
    for (int answer = 0; answer < number % 4; ++answer) {
      const bool right = answer % 2 == 0;
      choose(right);
      (right ? correct : wrong) += 1;
      if (answer + 1 < number % 4 || number % 3 != 0) {
        let_feedback_end();
      }
    }
    press(SDLK_ESCAPE);
    return "stopped," + std::to_string(correct) + "," + std::to_string(wrong);
  }

  bool at_menu() const { return game_->state == GameState::MENU; }

 private:
  // One key through SDL's own queue, then a frame without the clock's wait.
  void press(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
    game_->handle_events();
    game_->frame_update();
    game_->frame_draw();
  }

  void choose(bool right) {
    const Trial& trial = *game_->level_manager.get_current_trial();
    const int wrong_index = trial.correct_index == 0 ? 1 : 0;
    game_->keyboard_focus_index = right ? trial.correct_index : wrong_index;
    press(SDLK_SPACE);
  }

  // The countdown frames are updated but not drawn: they draw the same screen.
  void let_feedback_end() {
    while (game_->state == GameState::FEEDBACK) {
      game_->handle_events();
      game_->frame_update();
    }
    game_->frame_draw();
  }

  std::unique_ptr<Game> game_;
};

}  // namespace

}  // namespace seulgi

int main(int argc, char** argv) {
  using namespace seulgi;
  if (argc < 3) {
    std::cerr << "usage: seulgigotgan_soak LOG_DIR EXPECTED_FILE [GAMES [ESC_CYCLES]]\n";
    return 2;
  }
  const int games = argc > 3 ? std::stoi(argv[3]) : 1000;
  const int cycles = argc > 4 ? std::stoi(argv[4]) : 2000;
  const int warm_up = games / 10;
  std::ofstream expected(argv[2], std::ios::binary);
  SdlMedia media{Platform{"linux"}};
  long warm_kib = 0;
  long highest_kib = 0;
  long lowest_kib = 0;
  const auto began = std::chrono::steady_clock::now();
  {
    Soak soak(media, argv[1]);
    const int sessions = games + cycles;
    for (int i = 0; i < sessions; ++i) {
      // Whole games and Esc cycles interleave, so that memory is watched over both.
      const bool whole = i * games / sessions != (i + 1) * games / sessions;
      expected << (whole ? soak.whole_game(i) : soak.left_with_escape(i)) << '\n';
      if (!soak.at_menu()) {
        std::cerr << "session " << i << " did not end on the menu\n";
        return 1;
      }
      const long resident = _resident_kib();
      if (i + 1 == warm_up * sessions / games) {
        warm_kib = lowest_kib = highest_kib = resident;
      } else if (warm_kib > 0) {
        highest_kib = std::max(highest_kib, resident);
        lowest_kib = std::min(lowest_kib, resident);
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  media.quit();
  std::cout << "soak: " << games << " whole games and " << cycles << " Esc cycles in " << seconds
            << " s\n"
            << "soak: resident memory after warm-up " << warm_kib << " KiB, lowest " << lowest_kib
            << " KiB, highest " << highest_kib << " KiB, growth " << highest_kib - warm_kib
            << " KiB\n";
  std::printf("soak-figures: warm=%ld highest=%ld\n", warm_kib, highest_kib);
  return 0;
}
