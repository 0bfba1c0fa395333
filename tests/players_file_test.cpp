#include "game/players_file.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace seulgi {

TEST(PlayersFile, KeepsTheTextWholeAndReadsNoLink) {
  std::string pattern = (std::filesystem::temp_directory_path() / "seulgi-players-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  PlayersFile file(folder / "session_logs" / "players.txt");
  EXPECT_FALSE(file.load());
  const std::string text = "seulgi-players 1\nnext 2\nplayer p1 0 김영희\nend\n";
  ASSERT_TRUE(file.save(text));
  EXPECT_EQ(file.load(), text);

  std::ofstream(folder / "elsewhere.txt") << text;
  std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "link.txt");
  PlayersFile link(folder / "link.txt");
  EXPECT_FALSE(link.load());
  EXPECT_FALSE(link.save("seulgi-players 1\nnext 1\nend\n"));
  std::filesystem::remove_all(folder);
}

}  // namespace seulgi
