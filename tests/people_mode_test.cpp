/*
 * Plays the screens for managing players through a whole game, sending keys, clicks, touches and
 * text as frames of events. Buttons are looked up in the game's own list of targets, so the tests
 * do not depend on where the layout puts them. Results are read from the game state, the list of
 * players, the text handed to the memory store and, for removals, the folders on disk. Most tests
 * open the list with M from the menu first, because the helpers find only buttons that are on
 * screen at that moment.
 */
#include "game/people_mode.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/game_fixture.hpp"
#include "tests/memory_player_store.hpp"

namespace seulgi {

namespace {

using S = GameState;
using A = PeopleAction;

class People : public ::testing::Test {
 protected:
  // The members are built in the order they are declared: the store first, since the fixture is
  // given it, then the game reference, which points into the fixture. Sharing the store lets a
  // test read what was saved and make it refuse.
  explicit People(ScreenSize size = {1440, 900})
      : store(std::make_shared<MemoryPlayerStore>()),
        fixture(FixtureSetup{.screen = size, .players = store}),
        game(*fixture.game) {}

  // The button of `action` (for the player or colour `index`) on screen.
  Rect target(A action, int index = -1) const {
    for (const PeopleTarget& t : people_targets(game)) {
      // A negative index takes the first button of that action, for buttons such as save or menu
      // of which the test needs no particular one.
      if (t.action == action && (index < 0 || t.index == index)) {
        return t.rect;
      }
    }
    // The failure is not fatal: the caller gets a default Rect and still sends its press, so later
    // failures may only follow from this one.
    ADD_FAILURE() << "no button " << static_cast<int>(action) << " " << index;
    return {};
  }
  void click(A action, int index = -1) {
    const Rect rect = target(action, index);
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, rect.centerx(), rect.centery()}});
  }
  // Fingers arrive as fractions of the screen, so the divisors must match the fixture's size. They
  // are the default 1440 by 900.
  void touch(A action, int index = -1) {
    const Rect rect = target(action, index);
    fixture.frame({FingerDownEvent{static_cast<double>(rect.centerx()) / 1440,
                                   static_cast<double>(rect.centery()) / 900}});
  }
  void type(const std::string& text) { fixture.frame({TextInputEvent{text}}); }
  std::string text(std::string_view key) const { return game.language_manager.get_text(key); }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Player& player : game.players.players()) {
      result.push_back(player.name);
    }
    return result;
  }
  // Adds a player through the screens, from the list.
  void add(const std::string& name) {
    click(A::add);
    type(name);
    fixture.press(Key::Return);
    // A fatal assertion in a helper leaves only the helper; the test that called it runs on. The
    // screen's message is printed because it tells why the name was not taken.
    ASSERT_EQ(game.state, S::PEOPLE) << game.people_screen.message;
  }

  std::shared_ptr<MemoryPlayerStore> store;
  GameFixture fixture;
  ChoiceGame& game;
};

TEST_F(People, TwoPlayersAddedByKeysAndKeptInTheStore) {
  fixture.press(Key::M);
  ASSERT_EQ(game.state, S::PEOPLE);
  EXPECT_FALSE(fixture.media.text_input);
  // "사람 추가" is the first button while the list is empty.
  fixture.press(Key::Return);
  ASSERT_EQ(game.state, S::PEOPLE_NAME);
  ASSERT_TRUE(fixture.media.text_input);
  EXPECT_EQ(*fixture.media.text_input, game.people_screen.name_layout.field);
  // Typed letters arrive as keys and as text: only the text counts.
  fixture.frame({KeyDownEvent{Key::P, false}, TextEditingEvent{"ㄱ", 1}, TextEditingEvent{"김", 1},
                 TextInputEvent{"김"}, TextInputEvent{"영희"}, KeyDownEvent{Key::Space, false}});
  EXPECT_EQ(game.people_screen.field.text(), "김영희");
  fixture.press(Key::Return);
  ASSERT_EQ(game.state, S::PEOPLE);
  EXPECT_FALSE(fixture.media.text_input);
  // The whole text is compared, so the order of lines and the counter after "next" matter too: p1
  // has been given out, and 2 comes next.
  EXPECT_EQ(store->text, "seulgi-players 1\nnext 2\nplayer p1 0 김영희\nend\n");

  // The second: the first free colour offered, the next one taken with Tab.
  ASSERT_EQ(people_targets(game).back().action, A::menu);
  // Two Tabs bring the focus to the add button and Space presses it. That the entry offers colour
  // 1, not the 0 of p1, shows it is a new player and not a rename.
  fixture.press(Key::Tab);
  fixture.press(Key::Tab);
  fixture.press(Key::Space);
  ASSERT_EQ(game.state, S::PEOPLE_NAME);
  EXPECT_EQ(game.people_screen.colour, 1);
  fixture.press(Key::Tab);
  EXPECT_EQ(game.people_screen.colour, 2);
  type("박철수");
  fixture.press(Key::KeypadEnter);
  ASSERT_EQ(game.state, S::PEOPLE);
  EXPECT_EQ(store->text, "seulgi-players 1\nnext 3\nplayer p1 0 김영희\nplayer p2 2 박철수\nend\n");
  fixture.press(Key::Escape);
  EXPECT_EQ(game.state, S::MENU);
}

TEST_F(People, ProblemsAreSaidAndNothingIsSaved) {
  fixture.press(Key::M);
  add("김영희");
  // Counted after the first player is in, so the check at the end covers just the failed attempts.
  const int saves = store->saves;
  click(A::add);
  fixture.press(Key::Return);
  EXPECT_EQ(game.people_screen.message, text("people_name_empty"));
  type("   ");
  click(A::save);
  EXPECT_EQ(game.people_screen.message, text("people_name_empty"));
  type("김영희");
  fixture.press(Key::Return);
  EXPECT_EQ(game.people_screen.message, text("people_name_taken"));
  EXPECT_EQ(game.state, S::PEOPLE_NAME);
  // Editing the name clears the message. It also makes the name differ from the one taken, so the
  // next Enter gets as far as the store and its refusal.
  fixture.press(Key::Backspace);
  EXPECT_TRUE(game.people_screen.message.empty());
  store->refuse = true;
  fixture.press(Key::Return);
  EXPECT_EQ(game.people_screen.message, text("people_not_saved"));
  // A refused save must not leave the new player in the game's list either, or the list and the
  // store would differ.
  EXPECT_EQ(names(), std::vector<std::string>{"김영희"});
  EXPECT_EQ(store->saves, saves);
  // Esc gives up the entry and its text input.
  fixture.press(Key::Escape);
  EXPECT_EQ(game.state, S::PEOPLE);
  EXPECT_FALSE(fixture.media.text_input);
}

TEST_F(People, TheNameBeingComposedIsSavedAsShown) {
  fixture.press(Key::M);
  click(A::add);
  // The last syllable is never committed by the input method. The save button joins it to the
  // text, unlike Enter, which is left to the input method while composing.
  fixture.frame({TextInputEvent{"이순"}, TextEditingEvent{"신", 1}});
  click(A::save);
  EXPECT_EQ(names(), std::vector<std::string>{"이순신"});
}

TEST_F(People, ABackspaceWhileComposingIsTheInputMethods) {
  fixture.press(Key::M);
  click(A::add);
  fixture.frame({TextInputEvent{"김영"}, TextEditingEvent{"희", 1}, KeyDownEvent{Key::Backspace}});
  EXPECT_EQ(game.people_screen.field.text(), "김영");
  // Enter commits the syllable in the input method, not a save of half a name.
  fixture.press(Key::Return);
  EXPECT_EQ(game.state, S::PEOPLE_NAME);
  // The empty editing event ends the composition first, so the Backspace after it in the same
  // frame reaches the field and takes a committed syllable.
  fixture.frame({TextEditingEvent{"", 0}, KeyDownEvent{Key::Backspace}});
  EXPECT_EQ(game.people_screen.field.text(), "김");
}

TEST_F(People, RenamedByPointerAndByTouch) {
  fixture.press(Key::M);
  add("김영희");
  add("박철수");
  // The index is the place in the list, counted from 0, so this is the second player, whose id is
  // p2.
  click(A::rename, 1);
  ASSERT_EQ(game.state, S::PEOPLE_NAME);
  EXPECT_EQ(game.people_screen.field.text(), "박철수");
  // Two of the three syllables go, and the two typed next make 박영수.
  fixture.press(Key::Backspace);
  fixture.press(Key::Backspace);
  type("영수");
  touch(A::colour, 4);
  touch(A::save);
  ASSERT_EQ(game.state, S::PEOPLE);
  EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "박영수"}));
  EXPECT_EQ(game.players.players()[1].colour, 4);
  // A rename changes name and colour but not the id, which also names the player's folder of
  // records.
  EXPECT_EQ(game.players.players()[1].id, "p2");
  // Cancel keeps the name as it was.
  click(A::rename, 0);
  type("X");
  click(A::cancel);
  EXPECT_EQ(names(), (std::vector<std::string>{"김영희", "박영수"}));
}

TEST_F(People, RemovingAsksTwiceAndMovesTheRecordsAside) {
  // The first player added gets the id p1, so this folder, made beforehand, becomes that player's
  // records.
  const std::filesystem::path folder = fixture.log_dir() / "p1";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "answers.csv") << "rows\n";
  fixture.press(Key::M);
  add("김영희");
  add("박철수");

  // Asked once; "그만두기" has the focus, so Enter keeps the player.
  click(A::remove, 0);
  EXPECT_EQ(game.people_screen.asking, PeopleAsking::remove);
  fixture.press(Key::Return);
  EXPECT_EQ(game.people_screen.asking, PeopleAsking::nothing);
  // Esc on the second question keeps the player too.
  click(A::remove, 0);
  click(A::confirm);
  EXPECT_EQ(game.people_screen.asking, PeopleAsking::remove_again);
  fixture.press(Key::Escape);
  EXPECT_EQ(game.state, S::PEOPLE);
  EXPECT_EQ(names().size(), 2u);

  click(A::remove, 0);
  // Left moves the focus off the button that keeps the player and onto confirm, so Return now
  // answers yes to the first question. The click after it answers the second.
  fixture.press(Key::Left);
  fixture.press(Key::Return);
  click(A::confirm);
  EXPECT_EQ(names(), std::vector<std::string>{"박철수"});
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_TRUE(std::filesystem::exists(fixture.log_dir() / "removed" / "p1" / "answers.csv"));
  // The counter stays at 3 after the removal, so the id p1 is not handed out again and a later
  // player does not meet the old records.
  EXPECT_EQ(store->text, "seulgi-players 1\nnext 3\nplayer p2 1 박철수\nend\n");
}

TEST_F(People, APlayerWhoseRecordsCannotMoveStays) {
  fixture.press(Key::M);
  add("김영희");
  std::filesystem::create_directories(fixture.log_dir());
  // A link in place of the player's folder cannot be moved aside as records. It points at the log
  // folder itself, which therefore has to exist first.
  std::filesystem::create_directory_symlink(fixture.log_dir(), fixture.log_dir() / "p1");
  click(A::remove, 0);
  // One confirm for each of the two questions; the move is tried only after the second.
  click(A::confirm);
  click(A::confirm);
  EXPECT_EQ(names(), std::vector<std::string>{"김영희"});
  EXPECT_EQ(game.people_screen.message, text("people_not_moved"));
  EXPECT_TRUE(std::filesystem::is_symlink(fixture.log_dir() / "p1"));
}

TEST_F(People, TheMenuButtonOpensTheListAndAPressElsewhereStillStarts) {
  const Rect button = people_menu_rect(game.display);
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, button.centerx(), button.centery()}});
  EXPECT_EQ(game.state, S::PEOPLE);
  click(A::menu);
  EXPECT_EQ(game.state, S::MENU);
  // Typed text on the menu is nothing; Space still starts the game.
  fixture.frame({TextInputEvent{" "}});
  EXPECT_EQ(game.state, S::MENU);
  // A point in the middle of the 1440 pixel width, away from the people button.
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, 720, 300}});
  EXPECT_EQ(game.state, S::PLAYING);
}

TEST_F(People, AListLongerThanAPageTurnsItsPages) {
  fixture.press(Key::M);
  for (int i = 1; i <= 12; ++i) {
    // The number keeps the names different, since a name already taken would be refused.
    add("사람 " + std::to_string(i));
  }
  // A reference, so it shows the layout of the page on screen after each turn, not a copy of the
  // first.
  const PeopleLayout& layout = game.people_screen.layout;
  ASSERT_TRUE(layout.paged);
  ASSERT_LT(layout.per_page, 12);
  EXPECT_EQ(static_cast<int>(layout.rows.size()), layout.per_page);
  click(A::page_next);
  EXPECT_EQ(game.people_screen.page, 1);
  // Indexes run through the whole list, not the page. With five rows a page, index 5 would be the
  // first row of the second page and hold the sixth name.
  click(A::rename, layout.per_page);
  EXPECT_EQ(game.people_screen.field.text(), "사람 " + std::to_string(layout.per_page + 1));
  fixture.press(Key::Escape);
  click(A::page_back);
  EXPECT_EQ(game.people_screen.page, 0);
}

TEST(PeopleWithoutAFolder, OnlyTheWayBackAndWhy) {
  // This fixture is given no player store, so the screen opens but offers no adding.
  GameFixture fixture;
  fixture.press(Key::M);
  ChoiceGame& game = *fixture.game;
  ASSERT_EQ(game.state, GameState::PEOPLE);
  EXPECT_FALSE(game.people_screen.layout.can_add);
  ASSERT_EQ(people_targets(game).size(), 1u);
  EXPECT_EQ(people_targets(game)[0].action, PeopleAction::menu);
}

TEST(PeopleInTheBrowser, NeverShownThere) {
  auto store = std::make_shared<MemoryPlayerStore>();
  GameFixture web(FixtureSetup{.platform = "emscripten", .overlay = true, .players = store});
  web.press(Key::M);
  EXPECT_EQ(web.game->state, GameState::MENU);
  const Rect button = people_menu_rect(web.game->display);
  // With no people button in the browser, a press where it would be counts as a press elsewhere
  // and starts the game.
  web.frame({MouseButtonDownEvent{MouseButton::Left, button.centerx(), button.centery()}});
  EXPECT_EQ(web.game->state, GameState::PLAYING);
  for (const std::string& state : web.page.states) {
    // The opening quote is part of the search, so a quoted name that merely begins with "people"
    // is caught as well.
    EXPECT_EQ(state.find("\"people"), std::string::npos) << state;
  }
}

}  // namespace

}  // namespace seulgi
