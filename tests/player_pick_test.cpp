// Players on a shared device: "누가 하시나요?" before a game starts, and each player's records in
// a folder of their own, with the real files of a temporary folder.
#include "game/player_pick.hpp"

#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/players_file.hpp"
#include "game/practice_records.hpp"
#include "tests/file_bytes.hpp"
#include "tests/game_fixture.hpp"
#include "web/json_text.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string GAME_FILE = "tollen_50_everyday_problem_solving_sessions.csv";
// The order of the lines is the order of the tiles, so the first tile is p3, the second p1 and the
// third p2. Ids and tile numbers differ, which shows up any mix-up of the two.
const std::string THREE =
    "seulgi-players 1\nnext 4\nplayer p3 2 이순자\nplayer p1 0 김영희\nplayer p2 1 박철수\nend\n";

// The players' list in a file of a folder of its own, planted before the game reads it.
class PlayersHere {
 public:
  // No text means that no file is made at all, while empty text would make an empty file.
  explicit PlayersHere(const std::optional<std::string>& text) {
    std::string pattern = (fs::path(::testing::TempDir()) / "players_XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      folder_ = pattern;
    }
    file = folder_ / "players.txt";
    if (text) {
      write_bytes(file, *text);
    }
  }
  ~PlayersHere() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // A copy would remove the folder in its destructor while the other object still uses it.
  PlayersHere(const PlayersHere&) = delete;
  PlayersHere& operator=(const PlayersHere&) = delete;

  // The game gets the list by its path, so a test can rewrite the file later and have the game
  // read it again.
  FixtureSetup setup() const {
    FixtureSetup setup;
    setup.players = std::make_shared<PlayersFile>(file);
    return setup;
  }
  // A missing file and an empty one both give empty text; a test that needs the difference has to
  // check that the file exists.
  std::string text() const { return fs::exists(file) ? read_bytes(file) : std::string(); }

  fs::path file;

 private:
  fs::path folder_;
};

// The lines of a records file, its header first; none when it is missing.
std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  // The newline that ends the last row adds no extra line, so a size of 2 means the header and one
  // row.
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// What lies in `folder`, by name, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder ends the loop at once and gives an empty list; the error_code forms keep the
  // walk from throwing.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  // The order of a directory walk is unspecified, so without sorting the comparisons with fixed
  // lists could fail at random.
  std::sort(names.begin(), names.end());
  return names;
}

Point centre(const Rect& rect) {
  return {rect.x + rect.w / 2, rect.y + rect.h / 2};
}

// A whole level answered, then back to the menu.
void play_a_level(GameFixture& fixture) {
  // Right and wrong answers take turns until the level is complete. The Escape after it ends the
  // session early, which is why the tests expect the status "stopped".
  for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
    fixture.answer(i % 2 == 0);
  }
  fixture.press(Key::Escape);
}

}  // namespace

TEST(PlayerPick, TheKeysAndPressesOfThePicker) {
  // From the picker of three players (p3 played last): what each input leads to, and as whom.
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    GameState to;
    std::string player;  // the player the game then plays as
  };
  const auto key = [](Key k) { return InputEvent{KeyDownEvent{k, false}}; };
  // Gives back a function of the layout, because the tile's place is known only once the picker is
  // on the screen. The inner function holds the tile number by value, since it runs after the
  // outer one has returned.
  const auto press_tile = [](int tile) {
    return [tile](const PlayerPickLayout& layout) {
      const Point at = centre(layout.tiles[static_cast<std::size_t>(tile)]);
      return InputEvent{MouseButtonDownEvent{MouseButton::Left, at.x, at.y}};
    };
  };
  // The focus starts on the first tile and passes the three tiles, then the menu button, then
  // starts again. Three Tabs therefore reach the button and four the first tile.
  const Case cases[] = {
      {"Enter: the first tile, the one who played last",
       {key(Key::Return)},
       GameState::PLAYING,
       "p3"},
      {"Space", {key(Key::Space)}, GameState::PLAYING, "p3"},
      {"Tab then Enter: the second tile",
       {key(Key::Tab), key(Key::Return)},
       GameState::PLAYING,
       "p1"},
      {"digit 3", {key(Key::Digit3)}, GameState::PLAYING, "p2"},
      {"digit 4: no such tile", {key(Key::Digit4)}, GameState::PLAYER_PICK, ""},
      {"digit 9: no such tile", {key(Key::Digit9)}, GameState::PLAYER_PICK, ""},
      {"Esc", {key(Key::Escape)}, GameState::MENU, ""},
      {"Tab past the tiles to the menu button",
       {key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Space)},
       GameState::MENU,
       ""},
      {"Tab round to the first tile again",
       {key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Tab), key(Key::Return)},
       GameState::PLAYING,
       "p3"},
      {"P, I and R do nothing here",
       {key(Key::P), key(Key::I), key(Key::R)},
       GameState::PLAYER_PICK,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A choice rewrites the list, so each row gets its own file and its own game.
    PlayersHere here(THREE);
    GameFixture fixture(here.setup());
    fixture.press(Key::Space);
    ASSERT_EQ(fixture.game->state, GameState::PLAYER_PICK);
    // All events of a row arrive in a single frame, so they have to be handled in order: Tab must
    // have moved the focus before Return acts on it.
    fixture.frame(c.events);
    EXPECT_EQ(fixture.game->state, c.to);
    if (!c.player.empty()) {
      EXPECT_EQ(fixture.game->player_id(), c.player);
      // The player chosen moves to the front in memory and in the file, and so has the first tile
      // the next time.
      EXPECT_EQ(fixture.game->players.players().front().id, c.player) << "first from now on";
      EXPECT_EQ(PlayerList::parse(here.text())->players().front().id, c.player) << "and saved";
    } else {
      EXPECT_EQ(here.text(), THREE) << "nothing chosen, nothing saved";
    }
  }

  // The pointer and a finger press the tile they fall on; a press beside the tiles does nothing.
  for (int tile = 0; tile < 3; ++tile) {
    PlayersHere here(THREE);
    GameFixture fixture(here.setup());
    fixture.press(Key::Space);
    const PlayerPickLayout layout = fixture.game->player_pick.layout;
    fixture.frame({press_tile(tile)(layout)});
    EXPECT_EQ(fixture.game->state, GameState::PLAYING);
    EXPECT_EQ(fixture.game->player_id(), (std::vector<std::string>{"p3", "p1", "p2"})[tile]);
  }
  {
    PlayersHere here(THREE);
    GameFixture fixture(here.setup());
    fixture.press(Key::Space);
    const PlayerPickLayout layout = fixture.game->player_pick.layout;
    const Point at = centre(layout.tiles[1]);
    const Surface& screen = fixture.game->screen;
    // Finger positions are fractions of the screen. The cast comes before the division, as whole
    // numbers would divide to 0.
    fixture.frame({FingerDownEvent{static_cast<double>(at.x) / screen.width(),
                                   static_cast<double>(at.y) / screen.height()}});
    EXPECT_EQ(fixture.game->player_id(), "p1") << "a finger on the second tile";
  }
  {
    PlayersHere here(THREE);
    GameFixture fixture(here.setup());
    fixture.press(Key::Space);
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, 2, 2}});
    EXPECT_EQ(fixture.game->state, GameState::PLAYER_PICK) << "a press on no tile";
    const Point back = centre(fixture.game->player_pick.layout.back);
    fixture.frame({MouseButtonDownEvent{MouseButton::Left, back.x, back.y}});
    EXPECT_EQ(fixture.game->state, GameState::MENU) << "the menu button";
    EXPECT_EQ(here.text(), THREE);
  }
}

TEST(PlayerPick, ArrowsMoveTheFocusAmongTheControlsAndShowIt) {
  PlayersHere here(THREE);
  GameFixture fixture(here.setup());
  fixture.press(Key::Space);
  EXPECT_FALSE(fixture.game->focus_visible);
  const auto controls = static_cast<int>(fixture.game->player_pick.layout.controls().size());
  std::vector<int> reached{fixture.game->keyboard_focus_index};
  // Which control an arrow reaches depends on how the tiles are laid out, so only the range and
  // the fact of moving are checked, not each step.
  for (const Key key : {Key::Right, Key::Down, Key::Right, Key::Down, Key::Left, Key::Up}) {
    fixture.press(key);
    EXPECT_TRUE(fixture.game->focus_visible);
    EXPECT_GE(fixture.game->keyboard_focus_index, 0);
    EXPECT_LT(fixture.game->keyboard_focus_index, controls);
    reached.push_back(fixture.game->keyboard_focus_index);
  }
  std::sort(reached.begin(), reached.end());
  // unique drops equal neighbours only, hence the sort before it. What is left counts the
  // different controls reached, the starting one included.
  EXPECT_GT(std::unique(reached.begin(), reached.end()) - reached.begin(), 1) << "it moved";
}

TEST(PlayerPick, EachModeStartsAfterThePickAsThePlayerChosen) {
  // The game by Space, the practice by P, the practice's resume by R.
  PlayersHere here(THREE);
  GameFixture fixture(here.setup());
  fixture.game->set_practice_length(PRACTICE_LENGTHS.front());
  fixture.press(Key::P);
  ASSERT_EQ(fixture.game->state, GameState::PLAYER_PICK);
  fixture.press(Key::Digit2);
  EXPECT_EQ(fixture.game->state, GameState::PRACTICE_QUESTION);
  EXPECT_EQ(fixture.game->player_id(), "p1");
  // Turns from the question to its answer, and the resumed run below is expected at that same
  // place.
  fixture.press(Key::Space);
  fixture.press(Key::Escape);
  ASSERT_EQ(fixture.game->state, GameState::MENU);
  // p1, who left a run today, is now first: the menu offers the run, and the pick goes first.
  EXPECT_TRUE(practice_can_resume(*fixture.game));
  fixture.press(Key::R);
  ASSERT_EQ(fixture.game->state, GameState::PLAYER_PICK);
  // Digit 1 is now p1, whose earlier choice moved them to the front.
  fixture.press(Key::Digit1);
  EXPECT_EQ(fixture.game->state, GameState::PRACTICE_ANSWERED) << "p1's run, at its answer";
  fixture.press(Key::Escape);
  // Chosen through "이어서 하기", a player without a run of today begins one.
  fixture.press(Key::R);
  // The list now reads p1, p3, p2, so digit 2 is p3. They have no run to resume, and position 1
  // shows a new one at its first question.
  fixture.press(Key::Digit2);
  EXPECT_EQ(fixture.game->player_id(), "p3");
  EXPECT_EQ(fixture.game->state, GameState::PRACTICE_QUESTION);
  EXPECT_EQ(fixture.game->practice().position(), 1);
}

TEST(Players, RowsOfTwoPlayersLandInTheirTwoFolders) {
  PlayersHere here("seulgi-players 1\nnext 3\nplayer p1 2 김영희\nplayer p2 0 박철수\nend\n");
  GameFixture fixture(here.setup());
  // p2 plays the game, chosen by key; then p1 the practice, chosen by pointer.
  fixture.press(Key::Space);
  fixture.press(Key::Digit2);
  ASSERT_EQ(fixture.game->state, GameState::PLAYING);
  play_a_level(fixture);
  fixture.game->set_practice_length(PRACTICE_LENGTHS.front());
  fixture.press(Key::P);
  ASSERT_EQ(fixture.game->players.players().front().id, "p2");
  // p2 became first by playing, so p1, who led the file at the start, is now on the second tile.
  const Point second = centre(fixture.game->player_pick.layout.tiles[1]);
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, second.x, second.y}});
  ASSERT_EQ(fixture.game->player_id(), "p1");
  // Space shows an answer and then goes on to the next question. The loop ends only because each
  // press leads closer to the summary.
  while (fixture.game->state != GameState::PRACTICE_SUMMARY) {
    fixture.press(Key::Space);
  }
  fixture.press(Key::Space);
  fixture.game->_close_session();

  const fs::path root = fixture.log_dir();
  EXPECT_EQ(names_in(root), (std::vector<std::string>{"p1", "p2"})) << "nothing outside them";
  const std::string practice_file = practice_game_key() + "_sessions.csv";
  EXPECT_EQ(names_in(root / "p2"), (std::vector<std::string>{"answers.csv", GAME_FILE}));
  EXPECT_EQ(lines_of(root / "p2" / GAME_FILE).size(), 2u) << "one stopped session";
  EXPECT_EQ(lines_of(root / "p2" / "answers.csv").size(), 1u + TRIALS_PER_LEVEL);
  EXPECT_EQ(names_in(root / "p1"),
            (std::vector<std::string>{"answers.csv", "practice.txt", practice_file}));
  const std::vector<std::string> practice_rows = lines_of(root / "p1" / "answers.csv");
  // The header and one row for each question. Row 1 is therefore the first answer, and it must
  // carry the practice mark as a field of its own.
  ASSERT_EQ(practice_rows.size(), 1u + PRACTICE_LENGTHS.front());
  EXPECT_NE(practice_rows[1].find(",practice,"), std::string::npos);
  EXPECT_EQ(PlayerList::parse(here.text())->players().front().id, "p1");
}

// With a single player there is nothing to choose and the picker is left out, yet the rows still
// go to that player's folder and none beside it.
TEST(Players, OnePlayerPlaysWithoutBeingAsked) {
  const std::string one = "seulgi-players 1\nnext 2\nplayer p1 3 김영희\nend\n";
  PlayersHere here(one);
  GameFixture fixture(here.setup());
  fixture.press(Key::Space);
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
  play_a_level(fixture);
  EXPECT_EQ(lines_of(fixture.log_dir() / "p1" / GAME_FILE).size(), 2u);
  EXPECT_FALSE(fs::exists(fixture.log_dir() / GAME_FILE));
  EXPECT_EQ(here.text(), one) << "already first: the same list";
}

// A list that can't be read in full is treated like no list: the game starts without asking and
// writes directly into the log folder. The damaged file is not repaired or replaced, so its
// contents remain for whoever looks after it.
TEST(Players, WithoutAListOrWithADamagedOneTheRecordsStayWhereTheyWere) {
  struct Case {
    const char* what;
    std::optional<std::string> text;
  };
  // "cut short" lacks only the closing end line. The last row gives its length, because the text
  // starts with a zero byte and would otherwise become an empty string.
  const Case cases[] = {
      {"no players.txt", std::nullopt},
      {"an empty list", "seulgi-players 1\nnext 1\nend\n"},
      {"cut short", "seulgi-players 1\nnext 3\nplayer p1 2 김영희\nplayer p2 0 박철수\n"},
      {"a repeated name",
       "seulgi-players 1\nnext 3\nplayer p1 2 김영희\nplayer p2 0 김영희\nend\n"},
      {"not a list at all", std::string("\0\xff garbage", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayersHere here(c.text);
    GameFixture fixture(here.setup());
    fixture.press(Key::Space);
    ASSERT_EQ(fixture.game->state, GameState::PLAYING);
    play_a_level(fixture);
    fixture.game->_close_session();
    EXPECT_EQ(names_in(fixture.log_dir()), (std::vector<std::string>{"answers.csv", GAME_FILE}));
    EXPECT_EQ(fixture.statuses(), (std::vector<std::string>{"stopped"}));
    // Checked apart from the text, which would be empty for a missing file and for one newly made
    // without contents.
    EXPECT_EQ(fs::exists(here.file), c.text.has_value()) << "never made";
    EXPECT_EQ(here.text(), c.text.value_or("")) << "left as it was";
  }
}

TEST(Players, AListChangedElsewhereIsSeenWhenTheNextGameStarts) {
  PlayersHere here("seulgi-players 1\nnext 2\nplayer p1 0 김영희\nend\n");
  GameFixture fixture(here.setup());
  fixture.press(Key::Space);
  play_a_level(fixture);
  // Rewritten while the game stands on its menu: the next start must read the file again instead
  // of using the players it knew.
  write_bytes(here.file, THREE);
  fixture.press(Key::Space);
  ASSERT_EQ(fixture.game->state, GameState::PLAYER_PICK);
  EXPECT_EQ(fixture.game->player_pick.layout.tiles.size(), 3u);
  // And a list damaged in the meantime: no players, the records without them.
  fixture.press(Key::Escape);
  write_bytes(here.file, "seulgi-players 1\n");
  fixture.press(Key::Space);
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
  EXPECT_EQ(fixture.game->player_id(), "");
  play_a_level(fixture);
  // Two sessions were played but one status is expected: the first has its row in p1's folder, and
  // the second, without a player, in the log folder itself.
  EXPECT_EQ(fixture.statuses(), (std::vector<std::string>{"stopped"}));
  EXPECT_EQ(here.text(), "seulgi-players 1\n");
}

TEST(Players, TheRecordsChangeOnlyWhileNoSessionIsOpen) {
  PlayersHere here(THREE);
  GameFixture fixture(here.setup());
  fixture.press(Key::Space);
  fixture.press(Key::Digit1);
  ASSERT_TRUE(fixture.game->any_session_active());
  // Changing players in an open session would split its rows between two folders, so another id is
  // refused, while the id already in use is accepted.
  EXPECT_FALSE(fixture.game->use_player("p1"));
  EXPECT_TRUE(fixture.game->use_player("p3")) << "the player playing";
  // Another place changes the list meanwhile: the session keeps its folder.
  write_bytes(here.file, "seulgi-players 1\nnext 4\nplayer p2 1 박철수\nend\n");
  // p3 is no longer in the file, but the open session goes on as p3. The new list decides the
  // player only after the level is over and the menu is back.
  fixture.game->reload_players();
  EXPECT_EQ(fixture.game->player_id(), "p3");
  play_a_level(fixture);
  EXPECT_EQ(lines_of(fixture.log_dir() / "p3" / GAME_FILE).size(), 2u);
  fixture.game->reload_players();
  EXPECT_EQ(fixture.game->player_id(), "p2") << "on the menu the list's first";
  EXPECT_FALSE(fixture.game->use_player("../p1")) << "never a path";
  // Refused like the path above: a second spelling of an id would mean a second folder for the
  // same player.
  EXPECT_FALSE(fixture.game->use_player("p01"));
}

TEST(PlayerPick, PagesWhenTheScreenHoldsFewerTilesThanPlayers) {
  DisplaySettings display = DisplaySettings::for_screen({1100, 740}, TextSize::LARGE);
  const PlayerPickLayout first = lay_out_player_pick(display, {300, 150}, 15, 0);
  ASSERT_GT(first.pages, 1);
  EXPECT_FALSE(first.previous.has_value());
  ASSERT_TRUE(first.next.has_value());
  int seen = 0;
  for (int page = 0; page < first.pages; ++page) {
    const PlayerPickLayout layout = lay_out_player_pick(display, {300, 150}, 15, page);
    // first is the number of players on the pages before, so equality on every page means that no
    // player is left out or shown twice.
    EXPECT_EQ(layout.first, seen);
    seen += static_cast<int>(layout.tiles.size());
    EXPECT_EQ(layout.previous.has_value(), page > 0);
    EXPECT_EQ(layout.next.has_value(), page < first.pages - 1);
  }
  EXPECT_EQ(seen, 15) << "every player on some page, once";
  // A page number past the end falls back to the last page instead of giving an empty one.
  EXPECT_EQ(lay_out_player_pick(display, {300, 150}, 15, 99).first,
            lay_out_player_pick(display, {300, 150}, 15, first.pages - 1).first);
  // On the logical screen 15 fit on one page.
  const PlayerPickLayout all = lay_out_player_pick(DisplaySettings{}, {300, 130}, 15, 0);
  EXPECT_EQ(all.pages, 1);
  EXPECT_EQ(all.tiles.size(), 15u);

  // Turned by key: "다음 사람들" sits after the page's tiles in the focus order.
  std::string text = "seulgi-players 1\nnext 16\n";
  // The numbers keep the names different, since a repeated name would make the whole list count as
  // damaged and the picker would not open.
  for (int i = 1; i <= 15; ++i) {
    text += "player p" + std::to_string(i) + " " + std::to_string(i % 6) + " 사람" +
            std::to_string(i) + "\n";
  }
  text += "end\n";
  PlayersHere here(text);
  FixtureSetup setup = here.setup();
  setup.screen = {1100, 740};
  setup.text_size = TextSize::LARGE;
  GameFixture fixture(setup);
  fixture.press(Key::Space);
  const PlayerPickLayout& layout = fixture.game->player_pick.layout;
  ASSERT_GT(layout.pages, 1);
  // Counted before the page turns, because layout refers to the game's own layout, which then
  // holds the next page.
  const auto tiles = static_cast<int>(layout.tiles.size());
  // As many Tabs as tiles lead from the first tile to the control right behind the last one. The
  // first page has no button back, so that is the one for the next page.
  for (int i = 0; i < tiles; ++i) {
    fixture.press(Key::Tab);
  }
  fixture.press(Key::Return);
  EXPECT_EQ(fixture.game->player_pick.page, 1);
  EXPECT_EQ(fixture.game->player_pick.layout.first, tiles);
  // Digits count within the page shown. With 8 tiles on the first page, for example, digit 1 on
  // the second would be p9.
  fixture.press(Key::Digit1);
  EXPECT_EQ(fixture.game->player_id(), "p" + std::to_string(tiles + 1));
}

TEST(PlayerPick, TheBrowserGetsTheNamesAsTextsAndThePressesThroughTheCanvas) {
  PlayersHere here(THREE);
  FixtureSetup setup = here.setup();
  setup.platform = "emscripten";
  setup.overlay = true;
  GameFixture fixture(setup);
  fixture.frame();
  EXPECT_EQ(fixture.last_state().find("\"state\""), std::string::npos) << "the menu's as before";
  fixture.act("start");
  ASSERT_EQ(fixture.game->state, GameState::PLAYER_PICK);
  const std::string payload = fixture.last_state();
  for (const char* text :
       {"누가 하시나요?", "이순자", "김영희", "박철수", "주황", "파랑", "초록", "처음 화면으로"}) {
    // The expected text goes through json_dumps as well, so that it is escaped in the same way as
    // in the payload.
    EXPECT_NE(payload.find("\"text\": " + json_dumps(std::string(text))), std::string::npos)
        << text;
  }
  // The page must let presses through to the canvas, where the tiles are drawn; the press further
  // down relies on it.
  EXPECT_NE(payload.find("\"blockPointer\": false"), std::string::npos);
  EXPECT_NE(payload.find("\"menuVisible\": false"), std::string::npos);
  const std::string last = ", \"state\": \"player_pick\"}";
  EXPECT_EQ(payload.substr(payload.size() - last.size()), last) << "one key more, at the end";
  const Point at = centre(fixture.game->player_pick.layout.tiles[2]);
  fixture.frame({MouseButtonDownEvent{MouseButton::Left, at.x, at.y}});
  EXPECT_EQ(fixture.game->state, GameState::PLAYING);
  EXPECT_EQ(fixture.game->player_id(), "p2");
  // The extra key belongs to the picker alone and is gone again as soon as the game runs.
  EXPECT_EQ(fixture.last_state().find("\"state\""), std::string::npos);
}

// The names exist twice, in PLAYER_COLOURS and in the language catalogue, joined only by the index
// in the key: entry 2 must equal the text of player_colour_2. A colour added or moved in one place
// has to follow in the other.
TEST(PlayerPick, TheColoursNamesAreTheCataloguesWhichTheFaceHolds) {
  GameFixture fixture;
  for (std::size_t i = 0; i < PLAYER_COLOURS.size(); ++i) {
    EXPECT_EQ(fixture.game->language_manager.get_text("player_colour_" + std::to_string(i)),
              PLAYER_COLOURS[i].name);
  }
}

}  // namespace seulgi
