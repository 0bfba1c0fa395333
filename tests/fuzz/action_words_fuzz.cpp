// The page's action words, in any form the page could hand them over, among the player's keys:
// a word moves the game only where it fits the state, and anything else leaves it as it was.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"
#include "tests/game_fixture.hpp"

namespace seulgi {

namespace {

constexpr const char* WORDS[] = {"start",
                                 "next",
                                 "menu",
                                 "practice",
                                 "practice_resume",
                                 "practice_length_6",
                                 "practice_length_20",
                                 "practice_length_7",
                                 "Start",
                                 "start ",
                                 ""};
constexpr Key KEYS[] = {Key::Space, Key::Return, Key::Escape, Key::I, Key::Down};

PageValue _page_value(FuzzInput& input) {
  PageValue value;
  switch (input.take_below(5)) {
    case 0:
      value.kind = PageValue::Kind::text;
      value.text = WORDS[input.take_below(std::size(WORDS))];
      break;
    case 1:
      value.kind = PageValue::Kind::text;
      value.text = input.take_string(16);
      break;
    case 2:
      value.kind = PageValue::Kind::boolean;
      value.boolean = input.take_bool();
      break;
    case 3:
      value.kind = PageValue::Kind::number;
      value.number = input.take<double>();
      break;
    default:
      break;
  }
  return value;
}

// The state after a frame that carried out `word` and nothing else, on a menu that offers
// "이어서 하기" when `resumable`; a resumed run shows its question, answered or not.
GameState _expected(GameState before, const std::string& word, bool resumable) {
  if (word == "start" && before == GameState::MENU) {
    return GameState::PLAYING;
  }
  if (word == "practice" && before == GameState::MENU) {
    return GameState::PRACTICE_QUESTION;
  }
  if (word == "practice_resume" && before == GameState::MENU && resumable) {
    return GameState::PRACTICE_QUESTION;
  }
  if (word == "menu" && before == GameState::PRACTICE_SUMMARY) {
    return GameState::MENU;
  }
  if (word == "next" && before == GameState::LEVEL_COMPLETE) {
    return GameState::PLAYING;
  }
  if (word == "menu" && (before == GameState::LEVEL_COMPLETE ||
                         before == GameState::GAME_COMPLETE || before == GameState::LICENSE)) {
    return GameState::MENU;
  }
  return before;
}

// A length word on the menu acts without leaving it.
bool _acts_in_place(GameState before, const std::string& word) {
  return before == GameState::MENU && (word == "practice_length_6" || word == "practice_length_20");
}

std::string _word(const PageValue& value) {
  return value.kind == PageValue::Kind::text ? value.text : std::string();
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  // One game for the whole run, on a small screen, taken back to the menu before each input:
  // building and drawing a full-size game for every input would leave the fuzzer little time for
  // the words themselves, which act alike at any screen size.
  static GameFixture fixture(
      FixtureSetup{.platform = "emscripten", .screen = {160, 100}, .overlay = true});
  ChoiceGame& game = *fixture.game;
  fixture.finish_feedback();
  fixture.press(Key::Escape);
  if (game.state == GameState::LEVEL_COMPLETE || game.state == GameState::GAME_COMPLETE) {
    fixture.act("menu");
  }
  FUZZ_CHECK(game.state == GameState::MENU);
  for (int step = 0; step < 64 && !input.empty(); ++step) {
    switch (input.take_below(4)) {
      case 0:
      case 1: {
        const PageValue value = _page_value(input);
        const GameState before = game.state;
        const bool resumable = practice_can_resume(game);
        const int focus_calls = fixture.page.focus_calls;
        fixture.page.actions.push_back(value);
        fixture.frame();
        FUZZ_CHECK(fixture.page.actions.empty());
        if (before != GameState::FEEDBACK) {
          const std::string word = _word(value);
          const GameState expected = _expected(before, word, resumable);
          // A run left after an answer comes back with that answer's feedback.
          FUZZ_CHECK(game.state == expected ||
                     (word == "practice_resume" && game.state == GameState::PRACTICE_ANSWERED));
          // Focus goes back to the canvas exactly when a word was carried out.
          FUZZ_CHECK((fixture.page.focus_calls > focus_calls) ==
                     (expected != before || _acts_in_place(before, word)));
        }
        break;
      }
      case 2:
        fixture.press(KEYS[input.take_below(std::size(KEYS))]);
        break;
      default:
        fixture.finish_feedback();
        break;
    }
    FUZZ_CHECK(game.feedback_timer >= 0);
    FUZZ_CHECK(!game.session_active || game.state != GameState::MENU);
  }
  return 0;
}
