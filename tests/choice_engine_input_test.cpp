/*
 * Feeds keys, mouse presses, touches, wheel turns and window closes to the game and checks the
 * state, keyboard focus, score and session rows that follow. The table tests build a fresh
 * GameFixture for each row, so a row never depends on what an earlier one left behind. Events go
 * in either through handle_event, which runs the event alone, or through the fixture's press and
 * frame, which run whole frames. Where the expected result depends on which option is right, a
 * test reads that from the current trial or sets it first with make_right.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "tests/game_fixture.hpp"

namespace seulgi {

namespace {

// Puts a fresh game into `state` by playing as a person would.
void drive_to(GameFixture& fixture, GameState state) {
  // Each case counts its presses from the menu, so a fixture that has already left it would end up
  // in some other state.
  switch (state) {
    case GameState::MENU:
      return;
    case GameState::LICENSE:
      fixture.press(Key::I);
      return;
    case GameState::PLAYING:
      fixture.press(Key::Space);
      return;
    case GameState::FEEDBACK:
      // The first Space starts the game and the second answers the focused option. Whether that
      // answer is right does not matter here, as both lead to the message.
      fixture.press(Key::Space);
      fixture.press(Key::Space);
      return;
    case GameState::LEVEL_COMPLETE:
      fixture.press(Key::Space);
      for (int i = 0; i < 4; ++i) {
        fixture.answer(true);
      }
      return;
    case GameState::GAME_COMPLETE:
      fixture.press(Key::Space);
      for (int level = 0; level < TOTAL_LEVELS; ++level) {
        for (int i = 0; i < 4; ++i) {
          fixture.answer(true);
        }
        // The last level goes straight to the game's summary and has none of its own. A Space
        // there would be one too many: it would leave GAME_COMPLETE for the menu.
        if (level < TOTAL_LEVELS - 1) {
          fixture.press(Key::Space);
        }
      }
      return;
    case GameState::PRACTICE_QUESTION:
    case GameState::PRACTICE_ANSWERED:
    case GameState::PRACTICE_SUMMARY:
      fixture.game->set_practice_length(PRACTICE_LENGTHS.front());
      fixture.press(Key::P);
      // Space carries practice from one of its screens to the next, so one loop serves all three
      // states. It has no limit on presses and relies on the requested state coming up.
      while (fixture.game->state != state) {
        fixture.press(Key::Space);
      }
      return;
    case GameState::PLAYER_PICK:
      // ADD_FAILURE records the failure without stopping the test, and the game stays on the menu.
      // A caller that asserts the state afterwards stops there.
      ADD_FAILURE() << "the picker needs players: its keys are tried in player_pick_test.cpp";
      return;
    case GameState::PEOPLE:
      fixture.press(Key::M);
      return;
    case GameState::PEOPLE_NAME:
      // Without a player store there is no "사람 추가"; the entry is shown as it would be.
      fixture.press(Key::M);
      // Setting the state by hand skips the normal way in, so the screen has to be laid out
      // explicitly before any event reaches it.
      fixture.game->state = state;
      lay_out_people_screen(*fixture.game);
      return;
  }
}

TEST(Keys, EveryKeyInEveryState) {
  struct Case {
    GameState from;
    Key key;
    GameState to;
  };
  using S = GameState;
  // Rows whose two states are equal check that a key is ignored there. KeypadEnter is a key of its
  // own and does not act as Return, Space cannot cut the feedback message short, and Escape leaves
  // a level's summary but not the game's.
  const Case cases[] = {
      {S::MENU, Key::Space, S::PLAYING},
      {S::MENU, Key::Return, S::PLAYING},
      {S::MENU, Key::KeypadEnter, S::MENU},
      {S::MENU, Key::I, S::LICENSE},
      {S::MENU, Key::Escape, S::MENU},
      {S::MENU, Key::Down, S::MENU},
      {S::MENU, Key::Other, S::MENU},
      {S::LICENSE, Key::Escape, S::MENU},
      {S::LICENSE, Key::Space, S::LICENSE},
      {S::LICENSE, Key::Return, S::LICENSE},
      {S::LICENSE, Key::I, S::LICENSE},
      {S::LICENSE, Key::Up, S::LICENSE},
      {S::PLAYING, Key::Space, S::FEEDBACK},
      {S::PLAYING, Key::Return, S::FEEDBACK},
      {S::PLAYING, Key::KeypadEnter, S::PLAYING},
      {S::PLAYING, Key::I, S::PLAYING},
      {S::PLAYING, Key::Escape, S::MENU},
      {S::PLAYING, Key::Down, S::PLAYING},
      {S::PLAYING, Key::Other, S::PLAYING},
      {S::FEEDBACK, Key::Space, S::FEEDBACK},
      {S::FEEDBACK, Key::Return, S::FEEDBACK},
      {S::FEEDBACK, Key::Down, S::FEEDBACK},
      {S::FEEDBACK, Key::I, S::FEEDBACK},
      {S::FEEDBACK, Key::Escape, S::MENU},
      {S::LEVEL_COMPLETE, Key::Space, S::PLAYING},
      {S::LEVEL_COMPLETE, Key::Return, S::PLAYING},
      {S::LEVEL_COMPLETE, Key::KeypadEnter, S::LEVEL_COMPLETE},
      {S::LEVEL_COMPLETE, Key::Escape, S::MENU},
      {S::LEVEL_COMPLETE, Key::I, S::LEVEL_COMPLETE},
      {S::LEVEL_COMPLETE, Key::Left, S::LEVEL_COMPLETE},
      {S::GAME_COMPLETE, Key::Space, S::MENU},
      {S::GAME_COMPLETE, Key::Return, S::MENU},
      {S::GAME_COMPLETE, Key::Escape, S::GAME_COMPLETE},
      {S::GAME_COMPLETE, Key::I, S::GAME_COMPLETE},
      {S::GAME_COMPLETE, Key::KeypadEnter, S::GAME_COMPLETE},
      {S::MENU, Key::M, S::PEOPLE},
      {S::PLAYING, Key::M, S::PLAYING},
      {S::LICENSE, Key::M, S::LICENSE},
      {S::PEOPLE, Key::Escape, S::MENU},
      {S::PEOPLE, Key::I, S::PEOPLE},
      {S::PEOPLE, Key::P, S::PEOPLE},
      {S::PEOPLE, Key::M, S::PEOPLE},
      {S::PEOPLE, Key::Tab, S::PEOPLE},
      // Without a folder for records the list offers only the way back.
      {S::PEOPLE, Key::Space, S::MENU},
      {S::PEOPLE_NAME, Key::Escape, S::PEOPLE},
      {S::PEOPLE_NAME, Key::Space, S::PEOPLE_NAME},
      {S::PEOPLE_NAME, Key::P, S::PEOPLE_NAME},
      {S::PEOPLE_NAME, Key::I, S::PEOPLE_NAME},
      {S::PEOPLE_NAME, Key::Backspace, S::PEOPLE_NAME},
      // An empty name is not saved.
      {S::PEOPLE_NAME, Key::Return, S::PEOPLE_NAME},
  };
  for (const auto& c : cases) {
    GameFixture fixture;
    drive_to(fixture, c.from);
    // Checked before the key is sent, since a row that expects no change proves nothing from the
    // wrong start. A failure here ends the whole test, later rows included.
    ASSERT_EQ(fixture.game->state, c.from);
    // Sent directly and not through a frame, so that only the key can change the state and no
    // feedback countdown runs alongside it.
    fixture.game->handle_event(KeyDownEvent{c.key, false});
    EXPECT_EQ(fixture.game->state, c.to)
        << state_value(c.from) << " key " << static_cast<int>(c.key);
  }
}

TEST(Keys, HeldKeysActOnce) {
  GameFixture fixture;
  // The second field marks a repeat from a held key. If repeats counted, the second Space would
  // answer the first question and the state would be FEEDBACK.
  fixture.frame({KeyDownEvent{Key::Space, false}, KeyDownEvent{Key::Space, true},
                 KeyDownEvent{Key::Space, true}});
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
  fixture.frame({KeyDownEvent{Key::Down, false}, KeyDownEvent{Key::Down, true}});
  // A repeat that acted would have moved the focus on to 2.
  EXPECT_EQ(fixture.game->keyboard_focus_index, 1);
}

TEST(Keys, ArrowsMoveTheFocusInOneColumnWithoutWrapping) {
  struct Case {
    std::vector<Key> keys;
    int focus;
  };
  // The first level has three options, so the focus runs from 0 to 2. A third Down stays at 2 and
  // an Up at 0 stays at 0, while Left and Right leave the focus alone because the options form a
  // single column.
  const Case cases[] = {
      {{Key::Down}, 1},
      {{Key::Down, Key::Down}, 2},
      {{Key::Down, Key::Down, Key::Down}, 2},
      {{Key::Up}, 0},
      {{Key::Down, Key::Up}, 0},
      {{Key::Left}, 0},
      {{Key::Down, Key::Right}, 1},
      {{Key::Down, Key::Left}, 1},
  };
  for (const auto& c : cases) {
    GameFixture fixture;
    fixture.press(Key::Space);
    for (Key key : c.keys) {
      fixture.press(key);
    }
    EXPECT_EQ(fixture.game->keyboard_focus_index, c.focus);
  }
}

TEST(Keys, FocusStaysDuringFeedbackAndSpaceAnswersTheFocusedOption) {
  GameFixture fixture;
  fixture.press(Key::Space);
  fixture.press(Key::Down);
  fixture.press(Key::Down);
  // Copied before the answer is given, so the expected score comes from the question that was on
  // screen.
  const Trial trial = *fixture.game->level_manager.get_current_trial();
  fixture.press(Key::Space);
  ASSERT_EQ(fixture.game->state, GameState::FEEDBACK);
  // The test does not fix where the right option stands, so the expected score is worked out: 1 if
  // it is at index 2, the focused one, otherwise 0.
  EXPECT_EQ(fixture.game->total_score, trial.correct_index == 2 ? 1 : 0);
  fixture.press(Key::Up);
  EXPECT_EQ(fixture.game->keyboard_focus_index, 2);
}

// Makes option `index` of the current question the right one, so that the score tells which
// option an answer chose.
void make_right(GameFixture& fixture, int index) {
  LevelManager& levels = fixture.game->level_manager;
  Trial& trial = levels.trials.at(levels.current_trial_index);
  // The right answer is passed as the option's text, and the options keep their order, so the
  // buttons already laid out still match. The new Trial is complete before the assignment, so
  // building it from the old one's fields is sound.
  trial = Trial(trial.prompt, trial.options.at(index), trial.options);
}

TEST(Pointer, PressesOnTheEdgesAndInTheGaps) {
  // Three buttons at 1440 x 900: (160, 436, 1120, 126), then 586 and 736.
  struct Case {
    Point at;
    // The option the press must answer, or nullopt where it must do nothing.
    std::optional<int> option;
  };
  // A button owns its left and top edges but not its right and bottom ones. With x from 160 and a
  // width of 1120, 1279 is the last column inside and 1280 is outside. With y from 436 and a
  // height of 126, 561 is the last row inside, and the gap runs from 562 to 585.
  const Case cases[] = {
      {{160, 436}, 0},
      {{1279, 561}, 0},
      {{1280, 500}, std::nullopt},
      {{159, 500}, std::nullopt},
      {{500, 562}, std::nullopt},
      {{500, 585}, std::nullopt},
      {{500, 586}, 1},
      {{500, 711}, 1},
      {{500, 712}, std::nullopt},
      {{500, 736}, 2},
      {{500, 861}, 2},
      {{500, 862}, std::nullopt},
      {{720, 300}, std::nullopt},
      {{-5, -5}, std::nullopt},
  };
  for (const auto& c : cases) {
    GameFixture fixture;
    fixture.press(Key::Space);
    if (c.option) {
      // Must come before the press, as the score is settled when the answer is given.
      make_right(fixture, *c.option);
    }
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, c.at.x, c.at.y}});
    if (c.option) {
      EXPECT_EQ(fixture.game->state, GameState::FEEDBACK) << c.at.x << "," << c.at.y;
      // Right only when the press answered the option under it.
      EXPECT_EQ(fixture.game->total_score, 1) << c.at.x << "," << c.at.y;
    } else {
      EXPECT_EQ(fixture.game->state, GameState::PLAYING) << c.at.x << "," << c.at.y;
      EXPECT_EQ(fixture.game->total_trials, 0);
    }
  }
}

// A whole game by pointer, each question answered by pressing the centre of one option, by mouse
// and by finger in turn: the score follows that option against the question's own right one.
// The options are chosen so that every position is pressed both as the right and as a wrong one.
TEST(Pointer, EachPressAnswersTheOptionUnderIt) {
  GameFixture fixture;
  fixture.press(Key::Space);
  const ScreenSize screen{fixture.game->screen.width(), fixture.game->screen.height()};
  std::set<std::tuple<int, int, bool>> pressed;  // option count, option, was it the right one
  int n = 0;
  for (int level = 0; level < TOTAL_LEVELS; ++level) {
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question, ++n) {
      ASSERT_EQ(fixture.game->state, GameState::PLAYING);
      const int count = static_cast<int>(fixture.game->option_rects.size());
      const int correct = fixture.game->level_manager.get_current_trial()->correct_index;
      // The game decides which option is right, so the test can only choose around it. It first
      // presses the right option if that position has not yet been pressed as right for this
      // option count, then the first position not yet pressed as wrong, and otherwise falls back
      // on n % count. With three options, option 1 right and already covered, it presses option 0
      // if that is still missing as a wrong one.
      int option = n % count;
      if (!pressed.contains({count, correct, true})) {
        option = correct;
      } else {
        for (int k = 0; k < count; ++k) {
          if (k != correct && !pressed.contains({count, k, false})) {
            option = k;
            break;
          }
        }
      }
      const bool right = option == correct;
      const Rect rect = fixture.game->option_rects[option];
      // Touches arrive as fractions of the screen. The added half pixel aims at the middle of a
      // pixel, so rounding cannot slip to its neighbour: column 720 of 1440 becomes 720.5 / 1440,
      // which scales back to 720.5 and not to just under 720.
      const InputEvent press =
          n % 2 == 0
              ? InputEvent{MouseButtonDownEvent{MouseButton::Left, rect.centerx(), rect.centery()}}
              : InputEvent{FingerDownEvent{(rect.centerx() + 0.5) / screen.width,
                                           (rect.centery() + 0.5) / screen.height}};
      // total_score runs on across levels, so only its change tells how this one question was
      // scored.
      const int score_before = fixture.game->total_score;
      fixture.frame({press});
      ASSERT_EQ(fixture.game->state, GameState::FEEDBACK) << level << "/" << question;
      EXPECT_EQ(fixture.game->total_score - score_before, right ? 1 : 0)
          << "level " << level + 1 << " question " << question + 1 << " option " << option;
      pressed.insert({count, option, right});
      fixture.finish_feedback();
    }
    // After the last level the state is already GAME_COMPLETE, where a Space would return to the
    // menu and fail the check below.
    if (fixture.game->state == GameState::LEVEL_COMPLETE) {
      fixture.press(Key::Space);
    }
  }
  ASSERT_EQ(fixture.game->state, GameState::GAME_COMPLETE);
  // Every position was pressed both as the right option and as a wrong one.
  for (int count : {3, 4}) {
    for (int option = 0; option < count; ++option) {
      for (bool right : {true, false}) {
        EXPECT_TRUE(pressed.contains({count, option, right}))
            << count << " options, option " << option << (right ? " right" : " wrong");
      }
    }
  }
}

TEST(Pointer, OnlyTheLeftButtonAnswers) {
  struct Case {
    MouseButton button;
    bool answers;
  };
  for (const Case c : {Case{MouseButton::Left, true}, Case{MouseButton::Right, false},
                       Case{MouseButton::Middle, false}}) {
    for (int option = 0; option < 3; ++option) {
      // A new game for each option, because an answer leaves PLAYING and the next press would then
      // meet the feedback message.
      GameFixture fixture;
      fixture.press(Key::Space);
      const Rect rect = fixture.game->option_rects[option];
      fixture.frame({MouseButtonDownEvent{c.button, rect.centerx(), rect.centery()}});
      EXPECT_EQ(fixture.game->state, c.answers ? GameState::FEEDBACK : GameState::PLAYING)
          << "button " << static_cast<int>(c.button) << " option " << option;
      EXPECT_EQ(fixture.game->total_trials, c.answers ? 1 : 0);
    }
  }
}

TEST(Pointer, FingerAndMouseBehaveAlike) {
  GameFixture fixture;
  // At 1440 x 900 this is (720, 450), where the first option appears once play begins. The state
  // must still be PLAYING, so one touch does not both start the game and answer.
  fixture.frame({FingerDownEvent{0.5, 0.5}});
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
  // (0.5, 0.6) of 1440 x 900 is (720, 540): inside the first option.
  fixture.frame({FingerDownEvent{0.5, 0.6}});
  EXPECT_EQ(fixture.game->state, GameState::FEEDBACK);
}

TEST(Pointer, PressesByStateAndButton) {
  struct Case {
    GameState from;
    MouseButton button;
    GameState to;
  };
  using S = GameState;
  // PLAYING has no row because a press there depends on where it lands, which the tests above
  // cover.
  const Case cases[] = {
      {S::MENU, MouseButton::Left, S::PLAYING},
      {S::MENU, MouseButton::Right, S::MENU},
      {S::MENU, MouseButton::Middle, S::MENU},
      {S::LICENSE, MouseButton::Left, S::MENU},
      {S::LICENSE, MouseButton::Right, S::LICENSE},
      {S::FEEDBACK, MouseButton::Left, S::FEEDBACK},
      {S::LEVEL_COMPLETE, MouseButton::Left, S::PLAYING},
      {S::LEVEL_COMPLETE, MouseButton::Right, S::LEVEL_COMPLETE},
      {S::GAME_COMPLETE, MouseButton::Left, S::MENU},
      {S::GAME_COMPLETE, MouseButton::Middle, S::GAME_COMPLETE},
  };
  for (const auto& c : cases) {
    GameFixture fixture;
    drive_to(fixture, c.from);
    // The point (5, 5) lies on no answer button, so the rows that change state show that those
    // screens need no aim.
    fixture.game->handle_event(MouseButtonDownEvent{c.button, 5, 5});
    EXPECT_EQ(fixture.game->state, c.to) << state_value(c.from);
  }
}

TEST(Pointer, TwoPressesInOneFrameActOneAfterTheOther) {
  GameFixture fixture;
  // Neither key is a repeat, so both count: the first starts the game and the second answers,
  // which works only if each event sees the state the one before it left.
  fixture.frame({KeyDownEvent{Key::Space, false}, KeyDownEvent{Key::Space, false}});
  EXPECT_EQ(fixture.game->state, GameState::FEEDBACK);
  EXPECT_EQ(fixture.game->total_trials, 1);

  GameFixture mouse;
  // The first press starts the game from the menu and the second falls inside the first option,
  // which spans 160 to 1279 across and 436 to 561 down. The buttons must therefore be in place as
  // soon as play starts, before the frame is drawn.
  mouse.frame({MouseButtonDownEvent{MouseButton::Left, 10, 10},
               MouseButtonDownEvent{MouseButton::Left, 600, 500}});
  EXPECT_EQ(mouse.game->state, GameState::FEEDBACK);
}

TEST(WindowClose, EventsAfterTheCloseAreNotHandled) {
  GameFixture fixture;
  fixture.press(Key::Space);
  // The events on either side of the close tell the two halves apart: Down must still move the
  // focus to 1, while Space must not answer the question.
  const bool running =
      fixture.frame({KeyDownEvent{Key::Down, false}, QuitEvent{}, KeyDownEvent{Key::Space, false}});
  EXPECT_FALSE(running);
  EXPECT_EQ(fixture.game->keyboard_focus_index, 1);
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
  EXPECT_EQ(fixture.game->total_trials, 0);
  EXPECT_EQ(fixture.media.window().presented, 2);  // the closing frame is still drawn
  const auto rows = fixture.rows();
  // A header and one session row, so the session's own values start at rows[1].
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1][1], "stopped");
}

TEST(WindowClose, NoRowWhereNoSessionIsOpen) {
  for (GameState state : {GameState::MENU, GameState::LICENSE}) {
    GameFixture fixture;
    drive_to(fixture, state);
    EXPECT_FALSE(fixture.frame({QuitEvent{}}));
    // Empty means that not even the header has been written.
    EXPECT_TRUE(fixture.rows().empty());
  }
}

TEST(WindowClose, OnTheSummaries) {
  struct Case {
    GameState state;
    std::vector<std::string> statuses;
  };
  // The whole list of statuses is compared, so a close that added a second row after "completed"
  // would fail as well.
  const Case cases[] = {
      // The level's session stays open on its summary.
      {GameState::LEVEL_COMPLETE, {"stopped"}},
      // The game's row was written when the last level ended.
      {GameState::GAME_COMPLETE, {"completed"}},
  };
  for (const auto& c : cases) {
    GameFixture fixture;
    drive_to(fixture, c.state);
    ASSERT_EQ(fixture.game->state, c.state);
    EXPECT_FALSE(fixture.frame({QuitEvent{}}));
    EXPECT_EQ(fixture.statuses(), c.statuses) << state_value(c.state);
    EXPECT_FALSE(fixture.game->session_active);
  }
}

TEST(Wheel, ScrollsTheGuideOnly) {
  GameFixture fixture;
  fixture.press(Key::I);
  // A positive turn scrolls back towards the start, and the offset does not go below 0.
  fixture.frame({MouseWheelEvent{1}});
  EXPECT_EQ(fixture.game->license_scroll_offset, 0);
  // Turns within one frame add up: 1 + 1 + 3 = 5.
  fixture.frame({MouseWheelEvent{-1}, MouseWheelEvent{-1}, MouseWheelEvent{-3}});
  EXPECT_EQ(fixture.game->license_scroll_offset, 5);
  fixture.frame({MouseWheelEvent{2}});
  EXPECT_EQ(fixture.game->license_scroll_offset, 3);
  // INT_MIN has no positive counterpart in int, so negating it or adding to the offset in plain
  // int would overflow. The offset must stop at INT_MAX, and the second turn checks that it stays
  // there.
  fixture.frame({MouseWheelEvent{INT_MIN}, MouseWheelEvent{INT_MIN}});
  EXPECT_EQ(fixture.game->license_scroll_offset, INT_MAX);
  // INT_MAX - INT_MAX brings the offset back to exactly 0, so the next turn of -4 leaves it at 4.
  fixture.frame({MouseWheelEvent{INT_MAX}});
  EXPECT_EQ(fixture.game->license_scroll_offset, 0);
  fixture.frame({MouseWheelEvent{-4}});

  // Leaving keeps the place; the wheel elsewhere does nothing.
  fixture.press(Key::Escape);
  // Sent while the menu is showing. Had it scrolled the guide, the offset below would be 6 and not
  // 4.
  fixture.frame({MouseWheelEvent{-2}});
  fixture.press(Key::I);
  EXPECT_EQ(fixture.game->license_scroll_offset, 4);
}

}  // namespace

}  // namespace seulgi
