#include "game/game.hpp"

#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace

}  // namespace seulgi
