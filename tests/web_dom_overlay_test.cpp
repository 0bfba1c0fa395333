#include "web/web_dom_overlay.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "fake_media.hpp"
#include "game.hpp"

namespace {

PageValue text_value(std::string text) {
  PageValue value;
  value.kind = PageValue::Kind::text;
  value.text = std::move(text);
  return value;
}

PageValue boolean_value(bool b) {
  PageValue value;
  value.kind = PageValue::Kind::boolean;
  value.boolean = b;
  return value;
}

PageValue number_value(double number) {
  PageValue value;
  value.kind = PageValue::Kind::number;
  value.number = number;
  return value;
}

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

// A game of the browser build on the in-memory media library with the overlay installed, its
// session log in a fresh temporary folder.
class OverlayGame {
 public:
  explicit OverlayGame(std::string platform = "emscripten")
      : log_dir_(
            std::filesystem::temp_directory_path() /
            ("seulgi_overlay_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++))) {
    GameEnvironment environment;
    environment.platform = Platform(std::move(platform));
    environment.display = DisplaySettings::for_screen({1440, 900});
    environment.media = &media;
    environment.seed = 11;
    environment.logger.log_dir = log_dir_;
    environment.page = &page;
    game = std::make_unique<Game>(std::move(environment));
    installed = &apply_web_dom_overlay(*game, "tollen_50");
  }

  ~OverlayGame() {
    game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(log_dir_, ignored);
  }

  void frame(std::vector<InputEvent> events = {}) {
    for (const InputEvent& event : events) {
      media.events.push_back(event);
    }
    game->frame_handle_events();
    game->frame_update();
    game->frame_draw();
  }
  void press(Key key) { frame({KeyDownEvent{key, false}}); }
  void act(const std::string& word) {
    page.actions.push_back(text_value(word));
    frame();
  }

  // Answers the current question; the countdown runs in the update, so the frames of the
  // feedback message are updated without being drawn, and the one after it is drawn.
  void answer(bool right) {
    const Trial& trial = *game->level_manager.get_current_trial();
    game->keyboard_focus_index = right ? trial.correct_index : (trial.correct_index == 0 ? 1 : 0);
    press(Key::Space);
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
  void play_game() {
    act("start");
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
      play_level(TRIALS_PER_LEVEL);
      if (game->state == GameState::LEVEL_COMPLETE) {
        act("next");
      }
    }
  }

  // The status of each session row written so far.
  std::vector<std::string> statuses() const {
    std::vector<std::string> result;
    std::ifstream in(log_dir_ / "tollen_50_everyday_problem_solving_sessions.csv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
      const auto first = line.find(',');
      result.push_back(line.substr(first + 1, line.find(',', first + 1) - first - 1));
    }
    return result;
  }

  std::string last_state() const { return page.states.empty() ? "" : page.states.back(); }

  FakeMedia media;
  RecordingPage page;
  std::unique_ptr<Game> game;
  ChoiceGame* installed = nullptr;

 private:
  static inline int counter_ = 0;
  std::filesystem::path log_dir_;
};

// The documented example payloads as Python's json module writes them.
std::vector<std::string> python_examples() {
  std::vector<std::string> lines;
  FILE* out = popen("/usr/bin/python3 " SEULGI_SOURCE_DIR "/tests/tools/overlay_examples.py", "r");
  if (out == nullptr) {
    return lines;
  }
  std::string line;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  pclose(out);
  return lines;
}

bool ascii_only(const std::string& text) {
  for (unsigned char c : text) {
    if (c > 127) {
      return false;
    }
  }
  return true;
}

enum class Start { menu, playing, feedback, level_complete, game_complete, license };

void reach(OverlayGame& run, Start start) {
  run.frame();
  switch (start) {
    case Start::menu:
      break;
    case Start::playing:
      run.act("start");
      break;
    case Start::feedback:
      run.act("start");
      run.press(Key::Space);
      break;
    case Start::level_complete:
      run.act("start");
      run.play_level(3);
      break;
    case Start::game_complete:
      run.act("start");
      run.game->start_level(TOTAL_LEVELS - 1);
      run.play_level(4);
      break;
    case Start::license:
      run.press(Key::I);
      break;
  }
}

// ---- The payload ----

TEST(StatePayload, MatchesTheDocumentedExamplesByteForByte) {
  const std::vector<std::string> expected = python_examples();
  ASSERT_EQ(expected.size(), 3u);

  OverlayGame run;
  run.frame();
  EXPECT_EQ(run.last_state(), expected[0]) << "menu";

  run.act("start");
  // The first situation with its options in the order of the example.
  const Situation& first = SITUATIONS[0];
  run.game->level_manager.trials[0] =
      Trial(std::string(first.q), std::string(first.answer),
            {std::string(first.wrong[1]), std::string(first.answer), std::string(first.wrong[2])});
  run.frame();
  EXPECT_EQ(run.last_state(), expected[1]) << "first question";

  run.answer(true);
  run.answer(true);
  run.answer(false);
  run.answer(true);
  ASSERT_EQ(run.game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(run.last_state(), expected[2]) << "level summary";
}

TEST(StatePayload, FeedbackDiffersOnlyInScoreAndMessage) {
  for (const bool right : {true, false}) {
    OverlayGame run;
    run.act("start");
    const StatePayload question = _build_payload(*run.game);
    const Trial& trial = *run.game->level_manager.get_current_trial();
    run.game->keyboard_focus_index = right ? trial.correct_index : (trial.correct_index + 1) % 3;
    run.press(Key::Space);
    ASSERT_EQ(run.game->state, GameState::FEEDBACK);

    StatePayload expected = question;
    expected.rightLines = {right ? "점수 1" : "점수 0"};
    expected.toastText = right ? "좋은 판단입니다." : "다시 한 번 생각해 보세요.";
    EXPECT_EQ(_build_payload(*run.game), expected);
  }
}

TEST(StatePayload, GuideAndGameSummaryAreDialogs) {
  OverlayGame run;
  run.frame();
  run.press(Key::I);
  const StatePayload guide = _build_payload(*run.game);
  EXPECT_TRUE(guide.modalVisible && guide.blockPointer);
  EXPECT_FALSE(guide.hudVisible || guide.menuVisible);
  EXPECT_TRUE(guide.contentBlocks.empty() && guide.dialog.modalLines.empty());
  EXPECT_EQ(guide.dialog.modalKicker, "GUIDE");
  EXPECT_EQ(guide.dialog.modalTitle, "게임 안내");
  EXPECT_EQ(guide.dialog.modalBody, "메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.");
  EXPECT_EQ(guide.dialog.primaryAction, "menu");
  EXPECT_EQ(guide.dialog.primaryLabel, "메인으로");
  EXPECT_EQ(guide.dialog.secondaryAction, "");
  EXPECT_EQ(guide.dialog.secondaryLabel, "");

  run.act("menu");
  reach(run, Start::game_complete);
  ASSERT_EQ(run.game->state, GameState::GAME_COMPLETE);
  const StatePayload summary = _build_payload(*run.game);
  EXPECT_TRUE(summary.modalVisible && summary.blockPointer && !summary.hudVisible);
  EXPECT_EQ(summary.dialog.modalKicker, "COMPLETE");
  EXPECT_EQ(summary.dialog.modalTitle, "모든 단계를 마쳤습니다");
  EXPECT_EQ(summary.dialog.modalBody, "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.");
  EXPECT_EQ(summary.dialog.modalLines, std::vector<std::string>{"전체 점수 4 / 4"});
  EXPECT_EQ(summary.dialog.primaryAction, "menu");
  EXPECT_EQ(summary.dialog.primaryLabel, "메인으로");
  EXPECT_EQ(summary.dialog.secondaryLabel, "");
  EXPECT_TRUE(ascii_only(run.last_state()));
}

TEST(StatePayload, DefaultDialogsWhenNothingWasCaptured) {
  OverlayGame run;
  run.game->overlay_capture = OverlayCapture{};
  run.game->state = GameState::LEVEL_COMPLETE;
  EXPECT_EQ(_build_payload(*run.game).dialog.modalKicker, "ROUND CLEAR");
  EXPECT_TRUE(_build_payload(*run.game).dialog.modalLines.empty());
  run.game->state = GameState::GAME_COMPLETE;
  EXPECT_EQ(_build_payload(*run.game).dialog.modalKicker, "COMPLETE");
  run.game->state = GameState::LICENSE;
  EXPECT_EQ(_build_payload(*run.game).dialog.modalKicker, "GUIDE");
  run.game->state = GameState::MENU;
  EXPECT_FALSE(_build_payload(*run.game).modalVisible);
}

TEST(StatePayload, OutsideThePlayStatesNoTextReachesTheCanvas) {
  OverlayGame run;
  const auto only_background = [&] {
    const Surface& screen = run.game->screen;
    for (int y = 0; y < screen.height(); y += 3) {
      for (int x = 0; x < screen.width(); x += 3) {
        if (screen.get_pixel(x, y) != COLORS.BACKGROUND) {
          return false;
        }
      }
    }
    return true;
  };
  run.frame();
  EXPECT_TRUE(only_background()) << "menu";
  run.press(Key::I);
  EXPECT_TRUE(only_background()) << "guide";
  run.act("menu");
  run.act("start");
  EXPECT_FALSE(only_background()) << "play screen";
  run.play_level(2);
  EXPECT_TRUE(only_background()) << "level summary";
}

// ---- The bridge ----

TEST(OverlayBridge, HandsATextOverOnlyWhenItChanged) {
  RecordingPage page;
  BrowserOverlayBridge bridge(&page);
  StatePayload menu;
  menu.menuVisible = true;
  StatePayload play;
  play.hudVisible = true;

  bridge.sync(menu);
  bridge.sync(menu);
  EXPECT_EQ(page.set_state_calls, 1);
  bridge.sync(play);
  bridge.sync(menu);
  EXPECT_EQ(page.set_state_calls, 3);
  EXPECT_EQ(page.states.front(), json_dumps(payload_json(menu)));
}

TEST(OverlayBridge, WithoutAPageNothingIsEncodedOrCached) {
  RecordingPage page;
  page.present = false;
  BrowserOverlayBridge bridge(&page);
  StatePayload menu;
  menu.menuVisible = true;
  bridge.sync(menu);
  EXPECT_FALSE(bridge.cache());
  EXPECT_EQ(page.set_state_calls, 0);

  // The page creates its object later: the same payload is handed over then.
  page.present = true;
  bridge.sync(menu);
  EXPECT_EQ(page.set_state_calls, 1);

  BrowserOverlayBridge no_page(nullptr);
  no_page.sync(menu);
  EXPECT_FALSE(no_page.cache());
  EXPECT_FALSE(no_page.consume_action());
  no_page.focus();
}

TEST(OverlayBridge, AFailedHandOverIsNotRepeatedButTheNextTextIsOffered) {
  RecordingPage page;
  page.accepts_state = false;
  BrowserOverlayBridge bridge(&page);
  StatePayload menu;
  menu.menuVisible = true;
  bridge.sync(menu);
  bridge.sync(menu);
  EXPECT_EQ(page.set_state_calls, 1);
  EXPECT_EQ(bridge.cache(), json_dumps(payload_json(menu)));
  StatePayload play;
  play.hudVisible = true;
  bridge.sync(play);
  EXPECT_EQ(page.set_state_calls, 2);
}

TEST(OverlayBridge, TakesFalsyValuesAsNoAction) {
  struct Case {
    PageValue value;
    std::optional<std::string> action;
  };
  const std::vector<Case> cases = {
      {PageValue{}, std::nullopt},
      {text_value(""), std::nullopt},
      {boolean_value(false), std::nullopt},
      {number_value(0), std::nullopt},
      {number_value(-0.0), std::nullopt},
      {text_value("next"), "next"},
      {number_value(3), "3"},
      {number_value(1.5), "1.5"},
      {number_value(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {number_value(-std::numeric_limits<double>::infinity()), "-Infinity"},
      {boolean_value(true), "true"},
      {text_value("[object Object]"), "[object Object]"},
  };
  for (const Case& c : cases) {
    RecordingPage page;
    page.actions.push_back(c.value);
    BrowserOverlayBridge bridge(&page);
    EXPECT_EQ(bridge.consume_action(), c.action) << c.action.value_or("(none)");
  }
}

TEST(OverlayBridge, FocusesTheCanvasOnlyThroughAPresentPage) {
  RecordingPage page;
  BrowserOverlayBridge bridge(&page);
  bridge.focus();
  page.present = false;
  bridge.focus();
  EXPECT_EQ(page.focus_calls, 1);
}

// ---- Installation and actions ----

TEST(OverlayInstallation, ChangesNothingOutsideTheBrowserBuild) {
  OverlayGame run("linux");
  EXPECT_EQ(run.installed, run.game.get());
  EXPECT_FALSE(run.game->hooks.before_update);
  EXPECT_FALSE(run.game->hooks.before_draw);
  EXPECT_FALSE(run.game->hooks.after_draw);
  run.page.actions.push_back(text_value("start"));
  run.frame();
  EXPECT_EQ(run.game->state, GameState::MENU);
  EXPECT_TRUE(run.page.states.empty());
}

TEST(OverlayInstallation, EachFrameTakesOneActionAndHandsOverItsState) {
  OverlayGame run;
  EXPECT_EQ(run.installed, run.game.get());
  run.page.actions.push_back(text_value("start"));
  run.page.actions.push_back(text_value("start"));
  run.frame();
  EXPECT_EQ(run.game->state, GameState::PLAYING);
  EXPECT_EQ(run.page.focus_calls, 1);
  EXPECT_EQ(run.page.states.size(), 1u);
  // The second word meets the play screen and is discarded; the state text is the same.
  run.frame();
  EXPECT_EQ(run.game->level_manager.current_level, 0);
  EXPECT_EQ(run.page.focus_calls, 1);
  EXPECT_EQ(run.page.states.size(), 1u);
  EXPECT_TRUE(run.page.actions.empty());
  // Moving the focus ring hands nothing over.
  run.press(Key::Down);
  EXPECT_EQ(run.page.states.size(), 1u);
}

TEST(OverlayActions, EachWordActsOnlyInItsStates) {
  struct Case {
    Start start;
    std::string word;
    GameState after;
    bool refocused;
  };
  using S = Start;
  using G = GameState;
  const std::vector<Case> cases = {
      {S::menu, "start", G::PLAYING, true},
      {S::menu, "next", G::MENU, false},
      {S::menu, "menu", G::MENU, false},
      {S::playing, "start", G::PLAYING, false},
      {S::playing, "next", G::PLAYING, false},
      {S::playing, "menu", G::PLAYING, false},
      {S::feedback, "start", G::FEEDBACK, false},
      {S::feedback, "next", G::FEEDBACK, false},
      {S::feedback, "menu", G::FEEDBACK, false},
      {S::level_complete, "start", G::LEVEL_COMPLETE, false},
      {S::level_complete, "next", G::PLAYING, true},
      {S::level_complete, "menu", G::MENU, true},
      {S::game_complete, "start", G::GAME_COMPLETE, false},
      {S::game_complete, "next", G::GAME_COMPLETE, false},
      {S::game_complete, "menu", G::MENU, true},
      {S::license, "start", G::LICENSE, false},
      {S::license, "next", G::LICENSE, false},
      {S::license, "menu", G::MENU, true},
      {S::menu, "3", G::MENU, false},
      {S::level_complete, "Next", G::LEVEL_COMPLETE, false},
  };
  for (const Case& c : cases) {
    OverlayGame run;
    reach(run, c.start);
    const int focus_before = run.page.focus_calls;
    BrowserOverlayBridge bridge(&run.page);
    _handle_action(*run.game, c.word, bridge);
    EXPECT_EQ(run.game->state, c.after) << c.word << " in start " << static_cast<int>(c.start);
    EXPECT_EQ(run.page.focus_calls - focus_before, c.refocused ? 1 : 0) << c.word;
  }
}

TEST(OverlayActions, MenuOnALevelSummaryAbandonsTheGame) {
  OverlayGame run;
  reach(run, Start::level_complete);
  run.act("menu");
  EXPECT_EQ(run.game->state, GameState::MENU);
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"stopped"});
  EXPECT_TRUE(run.game->summary_lines.empty());
  run.act("start");
  EXPECT_EQ(run.game->level_manager.current_level, 0);
  EXPECT_EQ(run.game->total_score, 0);
  EXPECT_EQ(run.game->total_trials, 0);
}

TEST(OverlayActions, NextOnALevelSummaryAdvancesOnceWithSpaceInTheSameFrame) {
  OverlayGame run;
  reach(run, Start::level_complete);
  run.page.actions.push_back(text_value("next"));
  const int focus_before = run.page.focus_calls;
  run.press(Key::Space);
  EXPECT_EQ(run.game->level_manager.current_level, 1);
  EXPECT_EQ(run.game->state, GameState::PLAYING);
  EXPECT_EQ(run.page.focus_calls, focus_before);
}

TEST(OverlayActions, AfterAWholeGameMenuThenStartCountsOnlyTheNewGame) {
  OverlayGame run;
  run.play_game();
  run.act("menu");
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"completed"});
  run.play_game();
  ASSERT_EQ(run.game->state, GameState::GAME_COMPLETE);
  EXPECT_EQ(_build_payload(*run.game).dialog.modalLines,
            std::vector<std::string>{"전체 점수 80 / 80"});
}

TEST(OverlayActions, StartClearsAFeedbackMessageLeftByEsc) {
  OverlayGame run;
  reach(run, Start::feedback);
  run.press(Key::Escape);
  run.act("start");
  EXPECT_EQ(run.game->state, GameState::PLAYING);
  EXPECT_EQ(run.game->feedback_timer, 0);
  EXPECT_EQ(_build_payload(*run.game).toastText, "");
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"stopped"});
}

TEST(OverlayActions, MenuOnTheGuideResetsItsScrollAndWritesNoRow) {
  OverlayGame run;
  reach(run, Start::license);
  run.frame({MouseWheelEvent{-3}});
  ASSERT_EQ(run.game->license_scroll_offset, 3);
  run.act("menu");
  EXPECT_EQ(run.game->state, GameState::MENU);
  EXPECT_EQ(run.game->license_scroll_offset, 0);
  EXPECT_TRUE(run.statuses().empty());
}

}  // namespace
