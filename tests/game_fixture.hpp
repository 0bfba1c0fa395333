#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/game.hpp"
#include "game/host_page.hpp"
#include "game/people_mode.hpp"
#include "game/practice_file.hpp"
#include "tests/fake_media.hpp"
#include "web/web_dom_overlay.hpp"

namespace seulgi {

// The host page as the game sees it, keeping every call. A page whose setState throws is one
// that takes nothing (the real page's call absorbs the failure).
class RecordingPage : public HostPage {
 public:
  bool overlay_present() override { return present; }
  void set_state(const std::string& json) override {
    ++set_state_calls;
    if (accepts_state) {
      states.push_back(json);
    }
  }
  PageValue consume_action() override {
    if (actions.empty()) {
      return {};
    }
    PageValue value = actions.front();
    actions.pop_front();
    return value;
  }
  void focus_canvas() override { ++focus_calls; }
  std::optional<CanvasMetrics> canvas_metrics() override { return std::nullopt; }

  bool present = true;
  bool accepts_state = true;
  int set_state_calls = 0;
  int focus_calls = 0;
  std::vector<std::string> states;
  std::deque<PageValue> actions;
};

inline PageValue text_value(std::string text) {
  PageValue value;
  value.kind = PageValue::Kind::text;
  value.text = std::move(text);
  return value;
}

struct FixtureSetup {
  std::string platform = "linux";
  ScreenSize screen{1440, 900};
  std::uint64_t seed = 7;
  // Hands the game the recording page and installs the browser overlay, as the browser entry
  // does (on another platform the installation changes nothing).
  bool overlay = false;
  // Faces for the game instead of the fake ones.
  std::function<std::unique_ptr<FontFace>(int size)> faces;
  // Changes the session log's options (its folder is the fixture's fresh one) before the game
  // takes them: a user's data folder to fall back to, or no folder at all.
  std::function<void(SessionLoggerOptions&)> logger;
  TextSize text_size = TextSize::NORMAL;
  std::function<void(TextSize)> keep_text_size;
  int practice_length = DEFAULT_PRACTICE_LENGTH;
  std::function<void(int)> keep_practice_length;
  std::shared_ptr<PracticeStore> practice_store;
  std::shared_ptr<PlayerStore> players;
  PlayerRecordsFor player_records;
  std::shared_ptr<QuestionBank> question_bank;  // null: this build's own
};

// A whole game on the in-memory media library, with its session log in a fresh temporary folder
// and a clock that advances one second per reading.
class GameFixture {
 public:
  explicit GameFixture(const FixtureSetup& setup) : log_dir_(make_log_dir()) {
    media.face_loader = setup.faces;
    SessionLoggerOptions logger{.log_dir = log_dir_, .clock = [this] { return next_time(); }};
    if (setup.logger) {
      setup.logger(logger);
    }
    // Each player's records in a folder of the player's id, as the desktop keeps them.
    PlayerRecordsFor player_records = setup.player_records;
    if (setup.players && !player_records) {
      player_records = [this](const std::string& id) {
        const std::filesystem::path folder = log_dir_ / id;
        return PlayerRecords{
            {.log_dir = folder, .clock = [this] { return next_time(); }},
            std::make_shared<PracticeFile>(folder / "practice.txt", folder / "answers.csv")};
      };
    }
    game = make_game({
        .platform = Platform(setup.platform),
        .screen = setup.screen,
        .media = &media,
        .logger = std::move(logger),
        .page = setup.overlay ? &page : nullptr,
        .seed = setup.seed,
        .text_size = setup.text_size,
        .keep_text_size = setup.keep_text_size,
        .practice_length = setup.practice_length,
        .keep_practice_length = setup.keep_practice_length,
        .practice_store = setup.practice_store,
        .players = setup.players,
        .player_records = std::move(player_records),
        .question_bank = setup.question_bank,
        .people = make_people_manager(),
        .screens = paint_screens,
    });
    if (setup.overlay) {
      installed = &apply_web_dom_overlay(*game, "tollen_50");
    }
  }
  explicit GameFixture(std::string platform = "linux", ScreenSize screen = {1440, 900},
                       std::uint64_t seed = 7)
      : GameFixture(FixtureSetup{std::move(platform), screen, seed}) {}

  ~GameFixture() {
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(log_dir_, ignored);
  }

  // One pass of the frame loop with `events` queued first; false once the window was closed.
  bool frame(const std::vector<InputEvent>& events = {}) {
    for (const auto& event : events) {
      media.events.push_back(event);
    }
    return game->run_frame();
  }

  // Input and update without drawing, for tests that only follow the game flow.
  bool tick(const std::vector<InputEvent>& events = {}) {
    for (const auto& event : events) {
      media.events.push_back(event);
    }
    const bool running = game->handle_events();
    game->frame_update();
    return running;
  }

  bool press(Key key) { return frame({KeyDownEvent{key, false}}); }

  // One action word from the page, carried out in a whole frame.
  void act(const std::string& word) {
    page.actions.push_back(text_value(word));
    frame();
  }

  // Answers the current question in a whole frame and lets the feedback run out.
  void answer(bool right) {
    const Trial& trial = *game->level_manager.get_current_trial();
    game->keyboard_focus_index = right ? trial.correct_index : (trial.correct_index == 0 ? 1 : 0);
    press(Key::Space);
    finish_feedback();
  }

  // Lets the feedback message count down in updates without drawing, then draws the frame after.
  void finish_feedback() {
    while (game->state == GameState::FEEDBACK) {
      game->frame_update();
    }
    frame();
  }

  void play_level(int right_answers) {
    for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
      answer(i < right_answers);
    }
  }

  // A whole game through the page's actions, every answer right.
  void play_game() {
    act("start");
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
      play_level(TRIALS_PER_LEVEL);
      if (game->state == GameState::LEVEL_COMPLETE) {
        act("next");
      }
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

  // The status of each session row written so far.
  std::vector<std::string> statuses() const {
    std::vector<std::string> result;
    const auto all = rows();
    for (std::size_t i = 1; i < all.size(); ++i) {
      result.push_back(all[i].size() > 1 ? all[i][1] : "");
    }
    return result;
  }

  // The folder the fixture made for the session log.
  const std::filesystem::path& log_dir() const { return log_dir_; }

  // The last payload the page took.
  std::string last_state() const { return page.states.empty() ? "" : page.states.back(); }

  FakeMedia media;
  RecordingPage page;
  std::unique_ptr<Game> game;
  ChoiceGame* installed = nullptr;  // what the overlay's installation returned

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

}  // namespace seulgi
