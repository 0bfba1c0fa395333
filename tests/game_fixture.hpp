#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fake_media.hpp"
#include "game.hpp"

// A whole game on the in-memory media library, with its session log in a fresh temporary folder
// and a clock that advances one second per reading.
class GameFixture {
 public:
  explicit GameFixture(std::string platform_identifier = "linux", ScreenSize screen = {1440, 900},
                       std::uint64_t seed = 7)
      : log_dir_(make_log_dir()) {
    GameEnvironment environment{
        .platform = Platform(std::move(platform_identifier)),
        .display = DisplaySettings::for_screen(screen),
        .media = &media,
        .seed = seed,
        .logger = {.log_dir = log_dir_,
                   .clock = [this] { return next_time(); },
                   .after_write = {},
                   .errors = nullptr},
        .page = nullptr,
    };
    game = std::make_unique<Game>(std::move(environment));
  }

  ~GameFixture() {
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(log_dir_, ignored);
  }

  // One pass of the frame loop with `events` queued first; false once the window was closed.
  bool frame(std::vector<InputEvent> events = {}) {
    for (auto& event : events) {
      media.events.push_back(event);
    }
    const bool running = game->frame_handle_events();
    game->frame_update();
    game->frame_draw();
    return running;
  }

  // A pass without drawing, for tests that only follow the game flow.
  bool tick(std::vector<InputEvent> events = {}) {
    for (auto& event : events) {
      media.events.push_back(event);
    }
    const bool running = game->frame_handle_events();
    game->frame_update();
    return running;
  }

  bool press(Key key) { return frame({KeyDownEvent{key, false}}); }

  // Answers the current question and lets the feedback run out, without drawing.
  void answer(bool right) {
    const Trial& trial = *game->level_manager.get_current_trial();
    const int index = right ? trial.correct_index : (trial.correct_index == 0 ? 1 : 0);
    game->keyboard_focus_index = index;
    tick({KeyDownEvent{Key::Space, false}});
    while (game->state == GameState::FEEDBACK) {
      tick();
    }
  }

  // The session file's records (header first), split into fields.
  std::vector<std::vector<std::string>> rows() const {
    std::vector<std::vector<std::string>> result;
    std::ifstream in(log_dir_ / "tollen_50_everyday_problem_solving_sessions.csv",
                     std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      std::vector<std::string> fields;
      std::stringstream fields_in(line);
      std::string field;
      while (std::getline(fields_in, field, ',')) {
        fields.push_back(field);
      }
      result.push_back(fields);
    }
    return result;
  }

  FakeMedia media;
  std::unique_ptr<Game> game;

 private:
  static std::filesystem::path make_log_dir() {
    static int counter = 0;
    return std::filesystem::temp_directory_path() /
           ("seulgi_game_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  }

  LocalTime next_time() {
    seconds_ += 1;
    return LocalTime{std::chrono::seconds(1'741'946'527 + seconds_)};
  }

  std::filesystem::path log_dir_;
  long long seconds_ = 0;
};
