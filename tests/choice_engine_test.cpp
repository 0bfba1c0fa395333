#include "game/choice_engine.hpp"

#include <gtest/gtest.h>

#include "tests/builtin_faces.hpp"
#include "tests/game_fixture.hpp"
#include "tests/pixel_probe.hpp"

namespace seulgi {

namespace {

using Rects = std::vector<Rect>;

struct LayoutCase {
  ScreenSize screen;
  int options;
  Rect board;
  Rect prompt;
  Rects buttons;
};

void expect_layout(const LayoutCase& c, const FixtureSetup& setup) {
  GameFixture fixture(setup);
  fixture.game->_layout(c.options);
  SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height << ", " << c.options
                                  << " options");
  EXPECT_EQ(fixture.game->board_rect, c.board);
  EXPECT_EQ(fixture.game->prompt_rect, c.prompt);
  EXPECT_EQ(fixture.game->option_rects, c.buttons);
}

TEST(Layout, WhereTheColumnFitsTheScreen) {
  const LayoutCase cases[] = {
      {{1440, 900},
       3,
       {160, 130, 1120, 280},
       {188, 158, 1064, 224},
       {{160, 436, 1120, 126}, {160, 586, 1120, 126}, {160, 736, 1120, 126}}},
      {{1440, 900},
       4,
       {160, 130, 1120, 280},
       {188, 158, 1064, 224},
       {{160, 436, 1120, 88}, {160, 548, 1120, 88}, {160, 660, 1120, 88}, {160, 772, 1120, 88}}},
      {{1100, 800},
       3,
       {40, 130, 1020, 280},
       {68, 158, 964, 224},
       {{40, 436, 1020, 92}, {40, 552, 1020, 92}, {40, 668, 1020, 92}}},
  };
  for (const auto& c : cases) {
    expect_layout(c, {.screen = c.screen});
  }
}

// Where the column would run past the bottom edge, the board gives up the room its two lines of
// question do not use (with the built-in face), then the buttons shrink from 88.
TEST(Layout, OnShortScreensTheBoardMakesRoomForTheButtons) {
  const LayoutCase cases[] = {
      {{1100, 740},
       3,
       {40, 130, 1020, 264},
       {68, 158, 964, 208},
       {{40, 420, 1020, 88}, {40, 532, 1020, 88}, {40, 644, 1020, 88}}},
      {{1100, 740},
       4,
       {40, 130, 1020, 180},
       {68, 158, 964, 124},
       {{40, 336, 1020, 81}, {40, 441, 1020, 81}, {40, 546, 1020, 81}, {40, 651, 1020, 81}}},
      {{1306, 740},
       4,
       {93, 130, 1120, 180},
       {121, 158, 1064, 124},
       {{93, 336, 1120, 81}, {93, 441, 1120, 81}, {93, 546, 1120, 81}, {93, 651, 1120, 81}}},
      {{1440, 810},
       4,
       {160, 130, 1120, 222},
       {188, 158, 1064, 166},
       {{160, 378, 1120, 88}, {160, 490, 1120, 88}, {160, 602, 1120, 88}, {160, 714, 1120, 88}}},
  };
  for (const auto& c : cases) {
    expect_layout(c, {.screen = c.screen, .faces = builtin_face});
  }
}

// Every screen the game can have: each button wholly inside the window with 8 pixels to spare,
// at least 64 tall, apart from its neighbours; and where the column already fitted, it stands as
// it did.
TEST(Layout, EveryButtonWithinReachOnEveryScreen) {
  for (int height = 700; height <= 900; height += 2) {
    for (const int width : {1024, 1100, 1306, 1364, 1440}) {
      GameFixture fixture({.screen = {width, height}, .faces = builtin_face});
      ChoiceGame& game = *fixture.game;
      for (const int options : {3, 4}) {
        game._layout(options);
        SCOPED_TRACE(testing::Message() << width << "x" << height << ", " << options);
        ASSERT_EQ(game.option_rects.size(), static_cast<std::size_t>(options));
        const Rect reach{8, 8, width - 16, height - 16};
        for (std::size_t i = 0; i < game.option_rects.size(); ++i) {
          const Rect& r = game.option_rects[i];
          EXPECT_TRUE(reach.contains(r.x, r.y) && r.right() <= reach.right() &&
                      r.bottom() <= reach.bottom())
              << to_text(r);
          EXPECT_GE(r.h, 64);
          EXPECT_GE(r.y, game.board_rect.bottom() + 26);
          if (i > 0) {
            EXPECT_GE(r.y - game.option_rects[i - 1].bottom(), 8);
          }
        }
        const int part_height =
            std::max(88, std::min(126, (height - 474 - 24 * (options - 1)) / options));
        if (436 + options * part_height + 24 * (options - 1) <= height - 8) {
          EXPECT_EQ(game.board_rect.h, 280);
          EXPECT_EQ(game.option_rects.front().h, part_height);
        }
      }
    }
  }
}

// A question of more lines than the full board holds: the board grows to hold them, on a short
// screen as on a tall one, as far as the buttons keep their smallest height and gaps above the
// bottom edge; beyond that the buttons keep those, and the board takes all the rest.
TEST(Layout, AQuestionLongerThanTheFullBoard) {
  struct Case {
    ScreenSize screen;
    int options;
    int extra_sentences;  // beyond the fewest whose lines the full board cannot hold
    bool fits;            // whether all the question's lines fit its board
  };
  const Case cases[] = {
      {{1100, 740}, 3, 0, true},   {{1100, 740}, 4, 0, false}, {{1440, 900}, 3, 0, true},
      {{1440, 900}, 4, 0, true},   {{1440, 900}, 4, 2, false}, {{1100, 740}, 3, 30, false},
      {{1440, 900}, 3, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height << ", " << c.options
                                    << " options, " << c.extra_sentences << " sentences more");
    GameFixture fixture({.screen = c.screen, .faces = builtin_face});
    ChoiceGame& game = *fixture.game;
    game.start_level(c.options == 3 ? 0 : TOTAL_LEVELS - 1);
    FontFace& font = *game.ui_renderer.font_medium;
    const int text_width = std::min(1120, c.screen.width - 80) - 56;
    const auto text_height = [&font, text_width](const std::string& text) {
      const auto lines = static_cast<int>(wrap_text(text, font, text_width).size());
      return lines * (font.line_skip() + 8) - 8;
    };
    const std::string sentence = "냉장고에서 상한 냄새가 나서 안에 든 것을 하나씩 꺼내 봅니다. ";
    std::string prompt = "어떻게 할까요?";
    while (text_height(prompt) <= 280 - 56) {
      prompt = sentence + prompt;
    }
    for (int i = 0; i < c.extra_sentences; ++i) {
      prompt = sentence + prompt;
    }
    const std::vector<std::string> options(static_cast<std::size_t>(c.options), "답");
    game.level_manager.trials[game.level_manager.current_trial_index] =
        Trial(prompt, "답", options);
    game._prepare_trial();

    EXPECT_EQ(text_height(prompt) <= game.prompt_rect.h, c.fits) << to_text(game.prompt_rect);
    EXPECT_GT(game.board_rect.h, 280);
    const int height = c.screen.height;
    ASSERT_EQ(game.option_rects.size(), static_cast<std::size_t>(c.options));
    EXPECT_GE(game.option_rects.front().y, game.board_rect.bottom() + 26);
    for (std::size_t i = 0; i < game.option_rects.size(); ++i) {
      const Rect& r = game.option_rects[i];
      EXPECT_GE(r.h, 64) << to_text(r);
      EXPECT_LE(r.bottom(), height - 8) << to_text(r);
      if (i > 0) {
        EXPECT_GE(r.y - game.option_rects[i - 1].bottom(), 8);
      }
    }
    if (!c.fits) {
      EXPECT_EQ(game.board_rect.h, height - 8 - 26 - c.options * 64 - (c.options - 1) * 8 - 130);
      EXPECT_EQ(game.option_rects.back().bottom(), height - 8);
    }
  }
}

// A window resized, maximised or made full screen: the next frame lays the screen out as a game
// started at that size would, and a screen taller than the logical one shows the frame larger.
TEST(Layout, FollowsTheWindowsSize) {
  GameFixture fixture({.faces = builtin_face});
  ChoiceGame& game = *fixture.game;
  fixture.press(Key::Space);
  const std::size_t options = game.option_rects.size();
  ASSERT_EQ(options, 3u);
  for (const ScreenSize size :
       {ScreenSize{1100, 740}, ScreenSize{1364, 703}, ScreenSize{1440, 900}}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    fixture.media.window().resize(size.width, size.height);
    fixture.frame();
    GameFixture fresh({.screen = size, .faces = builtin_face});
    fresh.game->level_manager = game.level_manager;
    fresh.game->_layout(static_cast<int>(options));
    EXPECT_EQ(game.display.SCREEN_WIDTH, size.width);
    EXPECT_EQ(game.display.FONT_SIZE_MEDIUM, fresh.game->display.FONT_SIZE_MEDIUM);
    EXPECT_EQ(game.board_rect, fresh.game->board_rect);
    EXPECT_EQ(game.option_rects, fresh.game->option_rects);
  }
  fixture.media.window().resize(1920, 1055);
  fixture.frame();
  EXPECT_EQ(game.display.FONT_SIZE_MEDIUM, 58);
  const std::vector<int>& sizes = fixture.media.font_sizes;
  EXPECT_NE(std::find(sizes.begin(), sizes.end(), 79), sizes.end());  // the large face at 1055
  const Rect& board = game.board_rect;
  const Rect& last = game.option_rects.back();
  // Centred, larger than at 1440 x 900 by the height, and the column reaches as far down.
  EXPECT_LE(std::abs(board.x - (1920 - board.right())), 1);
  EXPECT_EQ(board.y, 130 * 1055 / 900);
  EXPECT_GE(board.w, 1120 * 1055 / 900 - 1);
  EXPECT_LE(last.bottom(), 1055 - 8);
  EXPECT_GE(last.bottom(), 862 * 1055 / 900 - 1);
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
}

// The menu's text size button switches the size in one press and keeps the choice; a press
// anywhere else on the menu, Space and Enter still start the game, in the size chosen.
TEST(TextSize, SwitchedFromTheMenuAndKept) {
  std::vector<TextSize> kept;
  GameFixture fixture({.keep_text_size = [&](TextSize size) { kept.push_back(size); }});
  ChoiceGame& game = *fixture.game;
  fixture.frame();
  const Rect button = game._text_size_button_rect();
  const auto press = [&](Point at) {
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, at.x, at.y}});
  };
  press({button.centerx(), button.centery()});
  EXPECT_EQ(game.state, GameState::MENU);
  EXPECT_EQ(game.text_size, TextSize::LARGE);
  EXPECT_EQ(game.display.FONT_SIZE_MEDIUM, 61);
  EXPECT_EQ(game.display.FONT_SIZE_SMALL, 42);
  EXPECT_EQ(game.ui_renderer.font_medium->size(), 61);
  EXPECT_EQ(kept, (std::vector<TextSize>{TextSize::LARGE}));
  const Rect larger = game._text_size_button_rect();
  press({larger.centerx(), larger.centery()});
  EXPECT_EQ(game.text_size, TextSize::NORMAL);
  EXPECT_EQ(game.display.FONT_SIZE_MEDIUM, 49);
  press({button.centerx(), button.centery()});
  EXPECT_EQ(kept, (std::vector<TextSize>{TextSize::LARGE, TextSize::NORMAL, TextSize::LARGE}));

  press({button.x - 40, button.bottom() + 200});
  ASSERT_EQ(game.state, GameState::PLAYING);
  EXPECT_EQ(game.display.FONT_SIZE_MEDIUM, 61);
  // Buttons grow with the text: four answers, which keep 88 pixels in the normal size, get more,
  // the board giving up room for them, under a top bar grown with its lines.
  game._layout(4);
  EXPECT_GT(game.option_rects.front().h, 100) << to_text(game.option_rects.front());
  EXPECT_EQ(game.board_rect.y, 130 + 24);
  EXPECT_LT(game.board_rect.h, 280);
  EXPECT_LE(game.option_rects.back().bottom(), 900 - 8);
  game._layout(3);
  fixture.press(Key::Escape);
  for (const Key key : {Key::Space, Key::Return}) {
    fixture.press(key);
    EXPECT_EQ(game.state, GameState::PLAYING);
    fixture.press(Key::Escape);
  }
  EXPECT_EQ(kept.size(), 3u);

  GameFixture web("emscripten");
  web.frame({MouseButtonDownEvent{MouseButton::Left, button.centerx(), button.centery()}});
  EXPECT_EQ(web.game->state, GameState::PLAYING) << "the page has its own button";
}

TEST(Construction, WindowFontsAndStartState) {
  GameFixture fixture("linux", {1306, 740});
  EXPECT_EQ(fixture.media.window_caption, "슬기곳간");
  EXPECT_TRUE(fixture.media.window_resizable);
  EXPECT_EQ(fixture.media.font_sizes, (std::vector<int>{55, 40, 28}));
  EXPECT_EQ(fixture.game->screen.width(), 1306);
  EXPECT_EQ(fixture.game->state, GameState::MENU);
  EXPECT_FALSE(fixture.game->session_active);

  GameFixture web("emscripten");
  EXPECT_FALSE(web.media.window_resizable);
}

// An answer in the input step of frame N: the message shows in frames N..N+70 (N..N+58 in the
// browser build) and frame N+71 (N+59) already shows the next question.
TEST(FeedbackTiming, FrameExact) {
  struct Case {
    const char* platform;
    int frames_shown;
  };
  for (const Case c : {Case{"linux", 71}, Case{"emscripten", 59}}) {
    GameFixture fixture(c.platform);
    fixture.press(Key::Space);
    ASSERT_EQ(fixture.game->state, GameState::PLAYING);
    fixture.press(Key::Space);  // frame N
    int shown = 1;
    EXPECT_EQ(fixture.game->state, GameState::FEEDBACK);
    EXPECT_EQ(fixture.game->feedback_timer, c.frames_shown);
    while (true) {
      fixture.frame();
      if (fixture.game->state != GameState::FEEDBACK) {
        break;
      }
      EXPECT_GT(fixture.game->feedback_timer, 0);
      ++shown;
    }
    EXPECT_EQ(shown, c.frames_shown) << c.platform;
    EXPECT_EQ(fixture.game->state, GameState::PLAYING);
    EXPECT_EQ(fixture.game->feedback_timer, 0);
    EXPECT_EQ(fixture.game->level_manager.get_level_info().question, 2);
    EXPECT_EQ(fixture.game->keyboard_focus_index, 0);
  }
}

TEST(GameFlow, WholeGameGivesOneCompletedRow) {
  GameFixture fixture;
  fixture.press(Key::Space);
  int right = 0;
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    ASSERT_EQ(fixture.game->level_manager.current_level, level);
    const int options = level <= 9 ? 3 : 4;
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
      ASSERT_EQ(fixture.game->state, GameState::PLAYING);
      ASSERT_EQ(static_cast<int>(fixture.game->option_rects.size()), options);
      const bool answer_right = (level + question) % 3 != 0;
      right += answer_right ? 1 : 0;
      fixture.answer(answer_right);
    }
    if (level < TOTAL_LEVELS - 1) {
      ASSERT_EQ(fixture.game->state, GameState::LEVEL_COMPLETE);
      EXPECT_TRUE(fixture.rows().empty());
      fixture.press(Key::Return);
    }
  }
  EXPECT_EQ(fixture.game->state, GameState::GAME_COMPLETE);
  EXPECT_FALSE(fixture.game->session_active);
  EXPECT_EQ(fixture.game->total_trials, 80);
  EXPECT_EQ(fixture.game->total_score, right);

  const auto rows = fixture.rows();
  ASSERT_EQ(rows.size(), 2u);
  const auto& row = rows[1];
  ASSERT_EQ(row.size(), 12u);
  EXPECT_EQ(row[0], "tollen_50_everyday_problem_solving");
  EXPECT_EQ(row[1], "completed");
  EXPECT_EQ(row[5], "ko");
  EXPECT_EQ(std::stoi(row[7]) + std::stoi(row[8]), 80);
  EXPECT_EQ(std::stoi(row[7]), right);
  EXPECT_EQ(std::stoi(row[11]), right);
  for (int zero : {6, 9, 10}) {
    EXPECT_EQ(row[zero], "0");
  }

  // The game summary, then back to the menu; no second row.
  fixture.press(Key::Space);
  EXPECT_EQ(fixture.game->state, GameState::MENU);
  EXPECT_EQ(fixture.rows().size(), 2u);
}

TEST(GameFlow, LevelScoreAgainstGameTotal) {
  GameFixture fixture;
  fixture.press(Key::Space);
  for (bool right : {true, true, false, true}) {
    fixture.answer(right);
  }
  ASSERT_EQ(fixture.game->state, GameState::LEVEL_COMPLETE);
  EXPECT_EQ(fixture.game->summary_lines, (std::vector<std::string>{"이번 단계 점수 3 / 4"}));
  fixture.press(Key::Space);
  EXPECT_EQ(fixture.game->level_manager.get_level_info(), (LevelInfo{2, 1, 4, 0}));
  fixture.answer(true);
  EXPECT_EQ(fixture.game->level_manager.score, 1);
  EXPECT_EQ(fixture.game->total_score, 4);
  EXPECT_EQ(fixture.game->total_trials, 5);
}

// Esc during a question, during its message and on a level summary: the menu, and the session
// written as stopped with what was answered.
TEST(GameFlow, EscapeInPlayInFeedbackAndOnALevelSummaryStopsTheSession) {
  enum class Where { QUESTION, FEEDBACK, SUMMARY };
  const struct {
    Where where;
    const char* wrong;
  } cases[] = {{Where::QUESTION, "1"}, {Where::FEEDBACK, "2"}, {Where::SUMMARY, "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.where));
    GameFixture fixture;
    fixture.press(Key::Space);
    for (int level = 0; level < 4; ++level) {
      for (int q = 0; q < 4; ++q) {
        fixture.answer(true);
      }
      fixture.press(Key::Space);
    }
    ASSERT_EQ(fixture.game->level_manager.get_level_info().level, 5);
    fixture.answer(false);
    if (c.where == Where::FEEDBACK) {
      fixture.press(Key::Space);
      ASSERT_EQ(fixture.game->state, GameState::FEEDBACK);
    } else if (c.where == Where::SUMMARY) {
      for (int q = 1; q < 4; ++q) {
        fixture.answer(false);
      }
      ASSERT_EQ(fixture.game->state, GameState::LEVEL_COMPLETE);
    }
    fixture.press(Key::Escape);
    EXPECT_EQ(fixture.game->state, GameState::MENU);
    EXPECT_EQ(fixture.game->feedback_timer, 0);
    EXPECT_EQ(fixture.game->feedback_text, "");
    auto rows = fixture.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][1], "stopped");
    EXPECT_EQ(rows[1][7], "16");
    EXPECT_EQ(rows[1][8], c.wrong);

    // A fresh game: level 1, totals at 0, a new session, no leftover message.
    fixture.press(Key::Space);
    EXPECT_EQ(fixture.game->state, GameState::PLAYING);
    EXPECT_EQ(fixture.game->level_manager.get_level_info(), (LevelInfo{1, 1, 4, 0}));
    EXPECT_EQ(fixture.game->total_score, 0);
    EXPECT_EQ(fixture.game->total_trials, 0);
    EXPECT_TRUE(fixture.game->session_active);
    for (int i = 0; i < 200; ++i) {
      fixture.tick();
    }
    EXPECT_EQ(fixture.game->state, GameState::PLAYING);
    EXPECT_EQ(fixture.game->level_manager.get_level_info().question, 1);
    fixture.press(Key::Escape);
    rows = fixture.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][7], "0");
    EXPECT_EQ(rows[2][8], "0");
  }
}

TEST(GameFlow, AnswersOutsidePlayAreIgnored) {
  GameFixture fixture;
  fixture.game->_handle_choice(0);
  EXPECT_EQ(fixture.game->state, GameState::MENU);
  EXPECT_EQ(fixture.game->total_trials, 0);
  fixture.press(Key::Space);
  for (int index : {-1, 3, 100}) {
    fixture.game->_handle_choice(index);
    EXPECT_EQ(fixture.game->state, GameState::PLAYING) << index;
  }
  EXPECT_EQ(fixture.game->total_trials, 0);
}

TEST(GameFlow, FinishOnTheWayOutWritesOneStoppedRow) {
  GameFixture fixture;
  fixture.press(Key::Space);
  fixture.answer(true);
  fixture.game->_finish_session("stopped");
  fixture.game->_finish_session("stopped");
  const auto rows = fixture.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "stopped");
}

}  // namespace

}  // namespace seulgi
