/*
 * Drives a game against a recording page and checks the state text handed to the page, the bridge
 * that passes it on, and the action words that come back. Tests queue words or use act, run
 * frames, then compare the game's state, the recorded texts and the focus calls. Several tests
 * call _build_payload, _handle_action or the bridge directly, which ties a result to one step
 * instead of a whole frame.
 */
#include "web/web_dom_overlay.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

#include "tests/game_fixture.hpp"
#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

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

// A game of the browser build with its page and the overlay installed.
struct OverlayGame : GameFixture {
  // The platform is a parameter because installation depends on it: with "linux" the hooks stay
  // empty.
  explicit OverlayGame(std::string platform = "emscripten")
      : GameFixture(FixtureSetup{.platform = std::move(platform), .seed = 11, .overlay = true}) {}
};

// The documented example payloads as Python's json module writes them.
std::vector<std::string> python_examples() {
  std::vector<std::string> lines;
  // A tool run without a result becomes an empty text and so an empty list, which the caller's
  // size check reports.
  std::istringstream out(run_python_tool("overlay_examples.py").value_or(""));
  for (std::string line; std::getline(out, line);) {
    lines.push_back(line);
  }
  return lines;
}

bool ascii_only(const std::string& text) {
  // The parameter is unsigned because a signed char would turn bytes above 127 into negative
  // numbers, and they would pass the comparison.
  return std::ranges::all_of(text, [](unsigned char c) { return c <= 127; });
}

// Starting points for reach. Failure messages print them as numbers counted from 0, so
// level_complete shows as 3.
enum class Start { menu, playing, feedback, level_complete, game_complete, license };

// Brings a game that stands on the menu to the wanted screen. A game that is elsewhere must go
// back to the menu first, since the start word has no effect on other screens.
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
      // Levels count from 0, so this is the last one, and finishing it ends the game. The skipped
      // levels add nothing to the totals, which is why the summary reads 4 / 4.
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
  // Stops the test here on a short list, because the indexes 0 to 2 below would read past its end.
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
  // The trial was replaced after the start word had been handled, so another frame is needed to
  // hand over a text built from it.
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
    // A fresh game for each value keeps the score starting at 0, so one answer gives exactly 1 or
    // 0.
    OverlayGame run;
    run.act("start");
    const StatePayload question = _build_payload(*run.game);
    const Trial& trial = *run.game->level_manager.get_current_trial();
    // Picks the right option or the one after it, wrapping around the three: a correct index of 2
    // gives 0 as the wrong choice.
    run.game->keyboard_focus_index = right ? trial.correct_index : (trial.correct_index + 1) % 3;
    run.press(Key::Space);
    ASSERT_EQ(run.game->state, GameState::FEEDBACK);

    // Starts from the payload taken before the answer and compares the whole struct, so a change
    // in some other field fails the test too.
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

  // Back to the menu first, because reach relies on the start word being accepted.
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
  // The dialog texts are Korean, so this holds only if the encoder escapes every character outside
  // ASCII, as Python's json module does by default.
  EXPECT_TRUE(ascii_only(run.last_state()));
}

TEST(StatePayload, DefaultDialogsWhenNothingWasCaptured) {
  OverlayGame run;
  // Clears the captured texts and then sets the states by hand without running a frame, so nothing
  // can fill them again and the dialogs must come from the defaults.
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
  // Samples every third pixel in both directions and stops at the first other colour. A mark that
  // falls between the samples goes unnoticed.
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
  // The bridge compares with the last text alone, not with all earlier ones: menu, menu, play,
  // menu brings the count to 1, 1, 2 and 3.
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
  // The cache must stay empty while the page is absent. A stored text would make the same payload
  // look unchanged once the page appears, and it would never be handed over.
  EXPECT_FALSE(bridge.cache());
  EXPECT_EQ(page.set_state_calls, 0);

  // The page creates its object later: the same payload is handed over then.
  page.present = true;
  bridge.sync(menu);
  EXPECT_EQ(page.set_state_calls, 1);

  // A null page is a permitted argument: sync stores nothing, consume_action gives no action, and
  // focus just has to return.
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
  // The text is cached even though the page refused it, so the second sync sees no change and the
  // count stays at 1.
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
  // Among these numbers just zero, of either sign, gives no action. The others arrive in
  // JavaScript's spelling: 3 has no decimal point, and NaN and -Infinity are words like any other.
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
  // The call made while the page was absent isn't counted, so one remains.
  EXPECT_EQ(page.focus_calls, 1);
}

// ---- Installation and actions ----

TEST(OverlayInstallation, ChangesNothingOutsideTheBrowserBuild) {
  OverlayGame run("linux");
  // Installation hands back the game it was given, here without setting any hook.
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
  // Both words are queued before the first frame, so the second is still waiting after it if a
  // frame takes just one.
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
    // Whether the word gives the focus back to the canvas, which in this table happens exactly
    // when the word is accepted.
    bool refocused;
  };
  using S = Start;
  using G = GameState;
  // Pairs the three words with each start. The last two rows add a number turned into text and a
  // word with a capital letter, which shows that matching is exact.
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
    // reach may already have focused the canvas through its own start word, so the calls are
    // counted from here.
    const int focus_before = run.page.focus_calls;
    BrowserOverlayBridge bridge(&run.page);
    // Called directly instead of through a frame, so no input or update can change the state
    // between the word and the checks.
    _handle_action(*run.game, c.word, bridge);
    EXPECT_EQ(run.game->state, c.after) << c.word << " in start " << static_cast<int>(c.start);
    EXPECT_EQ(run.page.focus_calls - focus_before, c.refocused ? 1 : 0) << c.word;
  }
}

// The page's text size button sends its word on the menu: the game's texts, and the payload's
// text size, follow; elsewhere the word does nothing.
TEST(OverlayActions, TextSizeWordsOnTheMenuOnly) {
  OverlayGame run;
  run.frame();
  // Builds the payload anew on each call, so every check sees the game as it is at that point.
  const auto payload = [&] { return _build_payload(*run.game); };
  EXPECT_EQ(payload().textSize, "normal");
  run.act("text_large");
  EXPECT_EQ(run.game->text_size, TextSize::LARGE);
  EXPECT_EQ(payload().textSize, "large");
  // The space after the colon belongs to the expected text, which follows the separators of
  // Python's json module.
  EXPECT_NE(run.last_state().find(R"("textSize": "large")"), std::string::npos);
  run.act("start");
  ASSERT_EQ(run.game->state, GameState::PLAYING);
  ASSERT_FALSE(payload().contentBlocks.empty());
  EXPECT_EQ(payload().contentBlocks.front().fontSize, 61);
  run.act("text_normal");
  EXPECT_EQ(run.game->text_size, TextSize::LARGE) << "not during play";
  // Escape leaves the play screen for the menu, where the size word works again. It also ends the
  // running game, which accounts for the "stopped" row checked last.
  run.press(Key::Escape);
  run.act("text_normal");
  EXPECT_EQ(run.game->text_size, TextSize::NORMAL);
  EXPECT_EQ(payload().textSize, "normal");
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"stopped"});
}

TEST(OverlayActions, MenuOnALevelSummaryAbandonsTheGame) {
  OverlayGame run;
  reach(run, Start::level_complete);
  run.act("menu");
  EXPECT_EQ(run.game->state, GameState::MENU);
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"stopped"});
  EXPECT_TRUE(run.game->summary_lines.empty());
  run.act("start");
  // The abandoned game had finished its first level, so the level and both totals must go back to
  // 0.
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
  // An unchanged count shows that Space advanced the level first and the word then met the play
  // screen and was dropped. Had the word acted first, it would have focused the canvas, and Space
  // would have answered a question.
  EXPECT_EQ(run.page.focus_calls, focus_before);
}

TEST(OverlayActions, AfterAWholeGameMenuThenStartCountsOnlyTheNewGame) {
  OverlayGame run;
  run.play_game();
  run.act("menu");
  // Leaving the final summary adds no "stopped" row, because the game was already recorded as
  // completed.
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"completed"});
  run.play_game();
  ASSERT_EQ(run.game->state, GameState::GAME_COMPLETE);
  // One whole game gives 80 trials. If the first game's totals were carried over, this line would
  // read 160 / 160.
  EXPECT_EQ(_build_payload(*run.game).dialog.modalLines,
            std::vector<std::string>{"전체 점수 80 / 80"});
}

TEST(OverlayActions, StartClearsAFeedbackMessageLeftByEsc) {
  OverlayGame run;
  reach(run, Start::feedback);
  run.press(Key::Escape);
  run.act("start");
  EXPECT_EQ(run.game->state, GameState::PLAYING);
  // Escape left during the feedback, so its timer and message could still be pending; the new game
  // must begin without them.
  EXPECT_EQ(run.game->feedback_timer, 0);
  EXPECT_EQ(_build_payload(*run.game).toastText, "");
  EXPECT_EQ(run.statuses(), std::vector<std::string>{"stopped"});
}

TEST(OverlayActions, MenuOnTheGuideResetsItsScrollAndWritesNoRow) {
  OverlayGame run;
  reach(run, Start::license);
  // A wheel step of -3 moves the guide down by 3, so the offset has the opposite sign. The check
  // below makes sure there is something to reset.
  run.frame({MouseWheelEvent{-3}});
  ASSERT_EQ(run.game->license_scroll_offset, 3);
  run.act("menu");
  EXPECT_EQ(run.game->state, GameState::MENU);
  EXPECT_EQ(run.game->license_scroll_offset, 0);
  // The guide was opened straight from the menu, so no game had begun and there is nothing to
  // record.
  EXPECT_TRUE(run.statuses().empty());
}

}  // namespace

}  // namespace seulgi
