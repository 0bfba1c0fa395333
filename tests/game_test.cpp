#include "game/game.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "tests/game_fixture.hpp"

namespace seulgi {

namespace {

TEST(Banner, FiveLinesWithThePlatformName) {
  const std::string rule(60, '=');
  const std::pair<const char*, const char*> cases[] = {
      {"linux", "Linux"},
      {"win32", "Windows"},
      {"darwin", "macOS"},
      {"emscripten", "emscripten"},
  };
  for (const auto& [identifier, name] : cases) {
    std::ostringstream out;
    print_banner(out, Platform{identifier});
    EXPECT_EQ(out.str(), rule + "\n슬기곳간\n생활에서 겪는 일을 어떻게 풀지 골라 보세요.\n" + rule +
                             "\n현재 플랫폼: " + name + "\n");
  }
}

// The session logger is the family's and knows nothing of the content: the file it writes for this
// game must still be the one the content names, with the content's columns.
TEST(SessionFile, TheLoggerWritesTheFileAndColumnsOfTheContent) {
  GameFixture fixture;
  EXPECT_EQ(fixture.game->session_logger().file_path().filename(), SESSION_FILE);
  fixture.game->_ensure_session_started();
  fixture.game->_finish_session("stopped");
  const auto rows = fixture.rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], std::vector<std::string>(SESSION_COLUMNS.begin(), SESSION_COLUMNS.end()));
  EXPECT_EQ(rows[1].size(), SESSION_COLUMNS.size());
  EXPECT_EQ(rows[1][0], GAME_KEY);
}

// The desktop program's life with the real game: however the loop ends, an open session leaves
// exactly one "stopped" row and the exit status is 0.
TEST(DesktopGame, AnOpenSessionIsStoppedHoweverTheLoopEnds) {
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    bool fails;
    std::vector<std::string> statuses;
  };
  const Case cases[] = {
      {"failure in play", {KeyDownEvent{Key::Space, false}}, true, {"stopped"}},
      {"failure on the menu", {}, true, {}},
      {"window closed in play", {KeyDownEvent{Key::Space, false}, QuitEvent{}}, false, {"stopped"}},
  };
  for (const auto& c : cases) {
    GameFixture fixture;
    fixture.media.events.assign(c.events.begin(), c.events.end());
    fixture.media.fail_when_empty = c.fails;
    std::ostringstream errors;
    const int status = run_desktop_game(
        fixture.media, [&fixture] { return std::move(fixture.game); }, errors);
    EXPECT_EQ(status, 0) << c.what;
    EXPECT_EQ(errors.str(), "") << c.what;
    EXPECT_EQ(fixture.statuses(), c.statuses) << c.what;
    EXPECT_GE(fixture.media.quits, 1) << c.what;
  }
}

// Only a missing display is told: a program started where no window can be seen would otherwise
// seem to end for no reason.
TEST(DesktopGame, AFailureBeforeTheGameExistsEndsWithStatusZero) {
  struct Case {
    const char* what;
    std::function<std::unique_ptr<Game>()> build;
    std::string told;
  };
  const Case cases[] = {
      {"no window", []() -> std::unique_ptr<Game> { throw std::runtime_error("no window"); }, ""},
      {"no display",
       []() -> std::unique_ptr<Game> {
         throw NoDisplay("only SDL's offscreen video driver started");
       },
       "슬기곳간: 창을 띄울 화면이 없어 끝납니다 (no display to show the window on: only SDL's "
       "offscreen video driver started)\n"},
  };
  for (const auto& c : cases) {
    FakeMedia media;
    std::ostringstream errors;
    EXPECT_EQ(run_desktop_game(media, c.build, errors), 0) << c.what;
    EXPECT_EQ(errors.str(), c.told) << c.what;
    EXPECT_EQ(media.quits, 1) << c.what;
  }
}

}  // namespace

}  // namespace seulgi
