#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/game_fixture.hpp"
#include "tests/pixel_probe.hpp"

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
    // Once a key has used the focus, the ring sits on the first option, 6 to 3 pixels outside
    // it (Up keeps the focus where it is in one column).
    fixture.press(Key::Up);
    const Rect first = fixture.game->option_rects[0];
    EXPECT_EQ(fixture.game->screen.get_pixel(first.centerx(), first.y - 5), COLORS.ACCENT);
    EXPECT_EQ(fixture.game->screen.get_pixel(first.centerx(), first.y - 2), COLORS.BACKGROUND);
  }
}

// Every pixel of `color` in the frame.
int count_of(const Surface& surface, Color color) {
  int count = 0;
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      count += surface.get_pixel(x, y) == color ? 1 : 0;
    }
  }
  return count;
}

// The message box: the outline in `color` that the screen's middle column meets first from the
// top.
Rect message_box(const Surface& surface, Color color) {
  for (int y = 0; y < surface.height(); ++y) {
    if (surface.get_pixel(surface.width() / 2, y) == color) {
      for (const Rect& box : boxes_of(surface, color)) {
        if (box.contains(surface.width() / 2, y)) {
          return box;
        }
      }
    }
  }
  return {};
}

// While the answer message shows: the pressed answer carries its mark (and after a wrong answer
// the right one its tick), the message stands above every button, and the focus ring shows only
// once a key has moved or used the focus.
TEST(AnswerMessage, MarksTheAnswersAndCoversNone) {
  struct Case {
    const char* name;
    bool right;
    bool by_key;
  };
  const Case cases[] = {
      {"right answer pressed", true, false},
      {"wrong answer pressed", false, false},
      {"right answer by keys", true, true},
      {"wrong answer by keys", false, true},
  };
  for (const ScreenSize size : {ScreenSize{1440, 900}, ScreenSize{1100, 740}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << size.width << "x" << size.height);
      GameFixture fixture({.screen = size});
      ChoiceGame& game = *fixture.game;
      fixture.press(Key::Space);
      const Surface& screen = game.screen;
      EXPECT_EQ(count_of(screen, COLORS.ACCENT), 0) << "no ring before a key";
      const Trial& trial = *game.level_manager.get_current_trial();
      const int right = trial.correct_index;
      const int chosen = c.right ? right : (right + 1) % static_cast<int>(trial.options.size());
      if (c.by_key) {
        std::vector<InputEvent> keys(static_cast<std::size_t>(chosen),
                                     KeyDownEvent{Key::Down, false});
        keys.push_back(KeyDownEvent{Key::Up, false});
        keys.push_back(KeyDownEvent{Key::Down, false});
        fixture.frame(keys);
        if (chosen == 0) {
          fixture.press(Key::Up);
        }
        EXPECT_GT(count_of(screen, COLORS.ACCENT), 0) << "the ring after an arrow key";
        fixture.press(Key::Space);
      } else {
        const Rect& button = game.option_rects[chosen];
        fixture.frame({MouseButtonDownEvent{MouseButton::Left, button.centerx(), button.y + 2}});
      }
      ASSERT_EQ(game.state, GameState::FEEDBACK);
      EXPECT_EQ(count_of(screen, COLORS.ACCENT) > 0, c.by_key)
          << "a ring only where a key used the focus";

      const Color message = c.right ? COLORS.SUCCESS : COLORS.ERROR;
      const Rect box = message_box(screen, message);
      ASSERT_GT(box.w, 0) << "a message box";
      EXPECT_LT(box.bottom(), game.option_rects.front().y) << "no answer under the message box";
      const auto marked = [&](int index, Color color) {
        const Rect& button = game.option_rects[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(screen.get_pixel(button.x + 1, button.centery()), color) << "outline";
        EXPECT_EQ(screen.get_pixel(button.x - 8, button.centery()), color) << "badge";
      };
      marked(chosen, message);
      if (!c.right) {
        marked(right, COLORS.SUCCESS);
      }
      for (int i = 0; i < static_cast<int>(game.option_rects.size()); ++i) {
        if (i != chosen && i != right) {
          const Rect& button = game.option_rects[i];
          EXPECT_EQ(screen.get_pixel(button.x - 8, button.centery()), COLORS.BACKGROUND) << i;
        }
      }
      // The next question starts unmarked, without a ring, the focus on its first answer.
      fixture.finish_feedback();
      ASSERT_EQ(game.state, GameState::PLAYING);
      EXPECT_EQ(count_of(screen, COLORS.ACCENT), 0);
      EXPECT_EQ(game.keyboard_focus_index, 0);
      const Rect& first = game.option_rects[0];
      EXPECT_EQ(screen.get_pixel(first.x - 8, first.centery()), COLORS.BACKGROUND);
    }
  }
}

double luminance_of(Color c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast_of(Color a, Color b) {
  const double first = luminance_of(a);
  const double second = luminance_of(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// Read from the drawn frame: an answer button's outline against the page around it and the white
// inside, the focus ring against the page on both its sides, the answer message's text against
// its box; a pointer over a button and a press change how it looks.
TEST(Contrast, MeasuredFromTheDrawnFrame) {
  GameFixture fixture;
  ChoiceGame& game = *fixture.game;
  const Surface& screen = game.screen;
  fixture.press(Key::Space);
  fixture.press(Key::Down);
  const Rect focused = game.option_rects[1];
  const Rect idle = game.option_rects[0];
  const int mid = idle.centery();
  const struct {
    const char* name;
    Point at;
    std::vector<Point> around;
    double least;
  } cases[] = {
      {"outline", {idle.x + 1, mid}, {{idle.x - 3, mid}, {idle.x + 6, mid}}, 3.0},
      {"ring",
       {focused.centerx(), focused.y - 5},
       {{focused.centerx(), focused.y - 9}, {focused.centerx(), focused.y - 1}},
       3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Point& p : c.around) {
      EXPECT_GE(contrast_of(screen.get_pixel(c.at.x, c.at.y), screen.get_pixel(p.x, p.y)), c.least)
          << to_text(screen.get_pixel(c.at.x, c.at.y)) << " by "
          << to_text(screen.get_pixel(p.x, p.y));
    }
  }

  // The pointer over the first button shades it; moving off and leaving the window clear it.
  const Color plain = screen.get_pixel(idle.x + 8, idle.y + 8);
  fixture.frame({PointerMoveEvent{idle.x + 20, idle.y + 20}});
  const Color hovered = screen.get_pixel(idle.x + 8, idle.y + 8);
  EXPECT_NE(hovered, plain);
  fixture.frame({PointerMoveEvent{idle.x - 20, idle.y + 20}});
  EXPECT_EQ(screen.get_pixel(idle.x + 8, idle.y + 8), plain);
  fixture.frame({PointerMoveEvent{idle.x + 20, idle.y + 20}, PointerLeaveEvent{}});
  EXPECT_EQ(screen.get_pixel(idle.x + 8, idle.y + 8), plain);

  // A press: the button keeps a pressed shade of its own through the message, whose text reads
  // at 7:1 on its box.
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, idle.x + 20, idle.y + 20}});
  ASSERT_EQ(game.state, GameState::FEEDBACK);
  const Color pressed = screen.get_pixel(idle.x + 8, idle.y + 8);
  EXPECT_NE(pressed, plain);
  EXPECT_NE(pressed, hovered);
  const Color outline = game.feedback_color;
  const Rect box = message_box(screen, outline);
  ASSERT_GT(box.w, 0);
  // The fixture's face paints its text solid: the middle of the box is text.
  const Color text = screen.get_pixel(box.centerx(), box.centery());
  const Color paper = screen.get_pixel(box.x + 5, box.centery());
  EXPECT_GE(contrast_of(text, paper), 7.0) << to_text(text) << " on " << to_text(paper);
  EXPECT_GE(contrast_of(outline, screen.get_pixel(box.x - 2, box.centery())), 3.0);
}

}  // namespace

}  // namespace seulgi
