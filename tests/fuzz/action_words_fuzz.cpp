// The page's action words, in any form the page could hand them over, among the player's keys:
// a word moves the game only where it fits the state, and anything else leaves it as it was.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"
#include "tests/game_fixture.hpp"

namespace seulgi {

namespace {

constexpr const char* WORDS[] = {"start", "next", "menu", "Start", "start ", ""};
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

// The state after a frame that carried out `word` and nothing else.
GameState _expected(GameState before, const std::string& word) {
  if (word == "start" && before == GameState::MENU) {
    return GameState::PLAYING;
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
        const int focus_calls = fixture.page.focus_calls;
        fixture.page.actions.push_back(value);
        fixture.frame();
        FUZZ_CHECK(fixture.page.actions.empty());
        if (before != GameState::FEEDBACK) {
          const GameState expected = _expected(before, _word(value));
          FUZZ_CHECK(game.state == expected);
          // Focus goes back to the canvas exactly when a word was carried out.
          FUZZ_CHECK((fixture.page.focus_calls > focus_calls) == (expected != before));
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
