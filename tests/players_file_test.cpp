/*
 * Checks PlayersFile on a real disk: what it saves, what it refuses to read or replace, and what
 * it does without a path. Each test gets a temporary folder of its own, removed afterwards, and
 * the list's path lies one folder deeper, in a folder that does not exist yet. The text is
 * compared byte for byte and its meaning is not looked at here.
 */
#include "game/players_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/file_bytes.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string LIST = "seulgi-players 1\nnext 3\nplayer p1 2 김영희\nplayer p2 0 박철수\nend\n";

class PlayersFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "players_file_XXXXXX").string();
    // mkdtemp writes the folder's real name over the six X's, so it needs a string it may change,
    // and root is set only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    file = root / "session_logs" / "players.txt";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path root;
  fs::path file;
};

TEST_F(PlayersFiles, AListSavedIsReadBackWholeFromAFileOfTheUsersOwn) {
  PlayersFile store(file);
  EXPECT_EQ(store.load(), std::nullopt) << "nothing saved yet, not even a folder";
  ASSERT_TRUE(store.save(LIST));
  EXPECT_EQ(PlayersFile(file).load(), LIST);
  ASSERT_TRUE(store.save("seulgi-players 1\nnext 1\nend\n"));
  EXPECT_EQ(read_bytes(file), "seulgi-players 1\nnext 1\nend\n") << "replaced whole";
  int entries = 0;
  for ([[maybe_unused]] const fs::directory_entry& entry :
       fs::directory_iterator(file.parent_path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "no temporary left beside it";
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PlayersFiles, WhatStandsInTheWayIsNeitherReadNorWrittenThrough) {
  fs::create_directories(file.parent_path());
  const fs::path elsewhere = root / "elsewhere.txt";
  write_bytes(elsewhere, LIST);
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a link to a list", [&] { fs::create_symlink(elsewhere, file); }},
      {"a named pipe, never waited on", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a folder", [&] { fs::create_directory(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant();
    PlayersFile store(file);
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_FALSE(store.save("seulgi-players 1\nnext 1\nend\n"));
    EXPECT_EQ(read_bytes(elsewhere), LIST);
    // Removes a planted link itself and not its target, so elsewhere still holds the list for the
    // next case.
    fs::remove_all(file);
  }
  // Larger than any list of ours: not read at all.
  write_bytes(file, std::string(PlayerStore::MOST_BYTES + 1, 'x'));
  EXPECT_EQ(PlayersFile(file).load(), std::nullopt);
  // The limit itself is still allowed: exactly MOST_BYTES is read whole, one byte more gives
  // nothing.
  write_bytes(file, std::string(PlayerStore::MOST_BYTES, 'x'));
  EXPECT_EQ(PlayersFile(file).load()->size(), PlayerStore::MOST_BYTES);
}

TEST_F(PlayersFiles, WithoutAFolderNothingIsReadOrKept) {
  // Braces, because round brackets here would declare a function named store.
  PlayersFile store{fs::path()};
  EXPECT_EQ(store.load(), std::nullopt);
  EXPECT_FALSE(store.save(LIST));
}

}  // namespace

}  // namespace seulgi
