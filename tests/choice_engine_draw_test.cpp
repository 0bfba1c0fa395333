#include <gtest/gtest.h>

#include "tests/game_fixture.hpp"

namespace seulgi {

namespace {

// Records what the game asks the renderer to draw, in the painter's place.
struct ScreenCalls {
  std::vector<std::string> names;
  std::vector<std::string> left_lines;
  std::optional<std::string> center_line;
  std::optional<std::vector<std::string>> right_lines;
  std::vector<std::string> summary_lines;
  std::string feedback;
  int scroll_offset = -1;
};

class RecordedScreens final : public ScreenSink {
 public:
  explicit RecordedScreens(ScreenCalls& calls) : calls_(calls) {}

  void draw_menu() override { calls_.names.push_back("menu"); }
  void draw_top_bar(const std::vector<std::string>& left, const std::optional<std::string>& center,
                    const std::optional<std::vector<std::string>>& right) override {
    calls_.names.push_back("top_bar");
    calls_.left_lines = left;
    calls_.center_line = center;
    calls_.right_lines = right;
  }
  void draw_feedback(const std::string& text, Color) override {
    calls_.names.push_back("feedback");
    calls_.feedback = text;
  }
  void draw_level_complete(const std::vector<std::string>& lines, bool last) override {
    calls_.names.push_back(last ? "level_complete_last" : "level_complete");
    calls_.summary_lines = lines;
  }
  void draw_game_complete(const std::vector<std::string>& lines) override {
    calls_.names.push_back("game_complete");
    calls_.summary_lines = lines;
  }
  void draw_license(int offset) override {
    calls_.names.push_back("license");
    calls_.scroll_offset = offset;
  }

 private:
  ScreenCalls& calls_;
};

ScreenCalls& record_screens(ChoiceGame& game, ScreenCalls& calls) {
  game.ui_renderer.replace_screens(std::make_unique<RecordedScreens>(calls));
  return calls;
}

void play_game(GameFixture& fixture, int wrong_answers) {
  fixture.press(Key::Space);
  int answered = 0;
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    for (int q = 0; q < TRIALS_PER_LEVEL; ++q) {
      fixture.answer(answered++ >= wrong_answers);
    }
    if (level < TOTAL_LEVELS - 1) {
      fixture.press(Key::Space);
    }
  }
}

TEST(Draw, ScreensByState) {
  GameFixture fixture;
  ScreenCalls calls;
  record_screens(*fixture.game, calls);
  fixture.frame();
  EXPECT_EQ(calls.names, (std::vector<std::string>{"menu"}));

  calls.names.clear();
  fixture.press(Key::Space);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"top_bar"}));
  EXPECT_EQ(calls.left_lines, (std::vector<std::string>{"단계 1", "문항 1 / 4"}));
  EXPECT_EQ(calls.center_line, "가장 알맞은 방법을 골라 주세요.");
  EXPECT_EQ(calls.right_lines, (std::vector<std::string>{"점수 0"}));

  calls.names.clear();
  const int correct = fixture.game->level_manager.get_current_trial()->correct_index;
  fixture.game->keyboard_focus_index = correct;
  fixture.press(Key::Space);
  EXPECT_EQ(calls.names, (std::vector<std::string>{"top_bar", "feedback"}));
  EXPECT_EQ(calls.feedback, "좋은 판단입니다.");
  EXPECT_EQ(calls.right_lines, (std::vector<std::string>{"점수 1"}));
}

// Within the first level the two counts are equal, so only a later level tells them apart.
TEST(Draw, TopBarShowsTheLevelsScoreNotTheGameTotal) {
  GameFixture fixture;
  ScreenCalls calls;
  record_screens(*fixture.game, calls);
  fixture.press(Key::Space);
  for (bool right : {true, true, false, true}) {
    fixture.answer(right);
  }
  fixture.press(Key::Space);
  ASSERT_EQ(fixture.game->total_score, 3);
  EXPECT_EQ(calls.left_lines, (std::vector<std::string>{"단계 2", "문항 1 / 4"}));
  EXPECT_EQ(calls.right_lines, (std::vector<std::string>{"점수 0"}));

  fixture.answer(true);
  ASSERT_EQ(fixture.game->total_score, 4);
  EXPECT_EQ(calls.left_lines, (std::vector<std::string>{"단계 2", "문항 2 / 4"}));
  EXPECT_EQ(calls.right_lines, (std::vector<std::string>{"점수 1"}));
}

TEST(Draw, SummariesShowLevelScoreAndGameTotal) {
  GameFixture fixture;
  ScreenCalls calls;
  record_screens(*fixture.game, calls);
  play_game(fixture, 15);
  fixture.frame();
  EXPECT_EQ(calls.names.back(), "game_complete");
  EXPECT_EQ(calls.summary_lines, (std::vector<std::string>{"전체 점수 65 / 80"}));

  GameFixture level;
  record_screens(*level.game, calls);
  level.press(Key::Space);
  for (bool right : {false, true, true, true}) {
    level.answer(right);
  }
  level.frame();
  EXPECT_EQ(calls.names.back(), "level_complete");
  EXPECT_EQ(calls.summary_lines, (std::vector<std::string>{"이번 단계 점수 3 / 4"}));
}

// Each frame draws what its own update left. An answer in the input step of frame N shows its
// message in exactly the frames the feedback lasts, N..N+70 (N..N+58 in the browser build), and
// frame N+71 (N+59) draws the next question without it. A frame drawn before its update would
// show the message once more.
TEST(Draw, TheFeedbackIsDrawnInExactlyTheFramesItLasts) {
  struct Case {
    const char* platform;
    int frames_drawn;
  };
  for (const Case c : {Case{"linux", 71}, Case{"emscripten", 59}}) {
    GameFixture fixture(c.platform);
    ScreenCalls calls;
    record_screens(*fixture.game, calls);
    fixture.press(Key::Space);
    fixture.game->keyboard_focus_index =
        fixture.game->level_manager.get_current_trial()->correct_index;
    calls.names.clear();
    fixture.press(Key::Space);  // frame N
    int drawn = 0;
    const std::vector<std::string> with_message{"top_bar", "feedback"};
    while (calls.names == with_message && drawn <= FEEDBACK_DURATION) {
      ++drawn;
      calls.names.clear();
      fixture.frame();
    }
    EXPECT_EQ(drawn, c.frames_drawn) << c.platform;
    EXPECT_EQ(calls.names, (std::vector<std::string>{"top_bar"})) << c.platform;
    EXPECT_EQ(calls.left_lines, (std::vector<std::string>{"단계 1", "문항 2 / 4"})) << c.platform;
  }
}

TEST(Draw, GuideGetsTheScrollOffset) {
  GameFixture fixture;
  ScreenCalls calls;
  record_screens(*fixture.game, calls);
  fixture.press(Key::I);
  fixture.frame({MouseWheelEvent{-3}});
  EXPECT_EQ(calls.names.back(), "license");
  EXPECT_EQ(calls.scroll_offset, 3);
}

std::vector<std::uint32_t> rows_of(const Surface& screen, int from, int to) {
  std::vector<std::uint32_t> pixels;
  for (int y = from; y < to; ++y) {
    pixels.insert(pixels.end(), screen.row(y), screen.row(y) + screen.width());
  }
  return pixels;
}

// Where the records go is told once, at the head of the next menu or summary, and that screen
// is as it always is below the line, and wholly so once the line is gone.
TEST(RecordsNotice, ShownOnceOnTheNextMenuOrSummary) {
  const auto fall_back = [](SessionLoggerOptions& o) {
    std::filesystem::create_directories(o.log_dir /
                                        "tollen_50_everyday_problem_solving_sessions.csv");
    o.fallback_dir = o.log_dir / "user";
  };
  struct Case {
    const char* name;
    std::function<void(SessionLoggerOptions&)> logger;
    std::function<void(GameFixture&)> until_shown;
    std::string text;
  };
  const Case cases[] = {
      {"no folder, on the first menu", [](SessionLoggerOptions& o) { o.log_dir.clear(); },
       [](GameFixture& f) { f.frame(); }, "이 계정에서는 기록을 남길 수 없습니다."},
      {"a fall-back, on the menu after a stopped game", fall_back,
       [](GameFixture& f) {
         f.frame();
         f.press(Key::Space);
         f.answer(true);
         f.press(Key::Escape);
       },
       "기록은 이제부터 사용자 데이터 폴더에 남습니다."},
      {"a fall-back, on the summary of a whole game", fall_back,
       [](GameFixture& f) { play_game(f, 3); }, "기록은 이제부터 사용자 데이터 폴더에 남습니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture told(FixtureSetup{.logger = c.logger});
    GameFixture usual;
    c.until_shown(told);
    c.until_shown(usual);
    const Surface& screen = told.game->screen;
    const int head = 90;
    ASSERT_EQ(told.game->state, usual.game->state);
    EXPECT_EQ(told.game->records_notice, c.text);
    EXPECT_EQ(usual.game->records_notice, "");
    EXPECT_NE(rows_of(screen, 0, head), rows_of(usual.game->screen, 0, head));
    EXPECT_EQ(rows_of(screen, head, screen.height()),
              rows_of(usual.game->screen, head, screen.height()));

    // Leaving that screen and coming back to the menu shows it no more.
    for (GameFixture* fixture : {&told, &usual}) {
      if (fixture->game->state == GameState::GAME_COMPLETE) {
        fixture->press(Key::Space);
      }
      fixture->press(Key::Space);
      fixture->press(Key::Escape);
      ASSERT_EQ(fixture->game->state, GameState::MENU);
    }
    EXPECT_EQ(told.game->records_notice, "");
    EXPECT_EQ(rows_of(screen, 0, screen.height()), rows_of(usual.game->screen, 0, screen.height()));
  }
}

TEST(ContentBlocks, DesktopAddsNone) {
  GameFixture fixture;
  fixture.press(Key::Space);
  EXPECT_TRUE(fixture.game->_build_web_content_blocks().empty());
}

TEST(ContentBlocks, BrowserPlayScreen) {
  GameFixture fixture("emscripten");
  fixture.press(Key::Space);
  const Trial trial = *fixture.game->level_manager.get_current_trial();
  const auto blocks = fixture.game->_build_web_content_blocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0],
            (ContentBlock{188, 158, 1064, 224, trial.prompt, 49, 800, "#34322c", 16, 10, 1.25}));
  const int tops[] = {436, 586, 736};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(blocks[i + 1], (ContentBlock{160, tops[i], 1120, 126, trial.options[i], 49, 800,
                                           "#34322c", 14, 8, 1.15}));
  }

  // The feedback frame carries the same blocks for the same question.
  fixture.press(Key::Space);
  ASSERT_EQ(fixture.game->state, GameState::FEEDBACK);
  EXPECT_EQ(fixture.game->_build_web_content_blocks(), blocks);
}

TEST(ContentBlocks, BrowserFourOptionLevelsHaveFiveBlocks) {
  GameFixture fixture("emscripten");
  fixture.press(Key::Space);
  fixture.game->start_level(10);
  fixture.frame();
  EXPECT_EQ(fixture.game->_build_web_content_blocks().size(), 5u);
}

TEST(ContentBlocks, BrowserScreensOtherThanPlayHaveNone) {
  GameFixture fixture("emscripten");
  fixture.frame();
  EXPECT_TRUE(fixture.game->_build_web_content_blocks().empty());
  fixture.press(Key::I);
  EXPECT_TRUE(fixture.game->_build_web_content_blocks().empty());
  fixture.press(Key::Escape);
  fixture.press(Key::Space);
  EXPECT_FALSE(fixture.game->_build_web_content_blocks().empty());
  for (int i = 0; i < 4; ++i) {
    fixture.answer(true);
  }
  fixture.frame();
  ASSERT_EQ(fixture.game->state, GameState::LEVEL_COMPLETE);
  EXPECT_TRUE(fixture.game->_build_web_content_blocks().empty());
}

TEST(ContentBlocks, CopyIsIndependentOfTheGame) {
  GameFixture fixture("emscripten");
  fixture.press(Key::Space);
  const auto blocks = fixture.game->_build_web_content_blocks();
  fixture.game->_reset_web_content_blocks();
  EXPECT_EQ(blocks.size(), 4u);
  EXPECT_TRUE(fixture.game->_build_web_content_blocks().empty());
}

TEST(PlayScreen, ButtonLabelsOnTheCanvasOnlyOnTheDesktop) {
  // The fixture face paints solid text, so a label shows at the button's centre.
  for (const char* platform : {"linux", "emscripten"}) {
    GameFixture fixture(platform);
    fixture.press(Key::Space);
    const Rect button = fixture.game->option_rects[1];
    const Color centre = fixture.game->screen.get_pixel(button.centerx(), button.centery());
    if (std::string_view(platform) == "linux") {
      EXPECT_EQ(centre, COLORS.BLACK);
    } else {
      EXPECT_EQ(centre, COLORS.WHITE);
    }
    // The focus ring sits on the first option, 6 to 3 pixels outside it.
    const Rect first = fixture.game->option_rects[0];
    EXPECT_EQ(fixture.game->screen.get_pixel(first.centerx(), first.y - 5), COLORS.ACCENT);
    EXPECT_EQ(fixture.game->screen.get_pixel(first.centerx(), first.y - 2), COLORS.BACKGROUND);
  }
}

}  // namespace

}  // namespace seulgi
