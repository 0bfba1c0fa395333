/*
 * Checks that a player's records folder is moved under "removed" without losing, replacing or
 * misplacing a file. Each test works on real files in a fresh folder made by mkdtemp, with the
 * players' folders directly under root. The cases cover repeated ids, nothing to move, links and
 * files planted where folders belong, and a root that can't be written to.
 */
#include "game/player_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace seulgi {

namespace {

namespace fs = std::filesystem;

class PlayerFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "seulgi-folders-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs the string's own writable
    // buffer, and root is taken from it only afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may have stopped while root was read-only, and nothing in it could be deleted then.
    // Write permission comes back first.
    fs::permissions(root, fs::perms::owner_all, ignored);
    fs::remove_all(root, ignored);
  }
  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  fs::path root;
};

// The first free name is taken: p1, then p1-2, then p1-3. Folders already aside are neither merged
// nor overwritten.
TEST_F(PlayerFolders, MovesTheWholeFolderAsideAndAClashGetsANumber) {
  write(root / "p1" / "answers.csv", "first\n");
  write(root / "p1" / "practice.txt", "state\n");
  ASSERT_TRUE(move_player_records_aside(root, "p1"));
  EXPECT_FALSE(fs::exists(root / "p1"));
  EXPECT_EQ(read(root / "removed" / "p1" / "answers.csv"), "first\n");
  EXPECT_EQ(read(root / "removed" / "p1" / "practice.txt"), "state\n");

  // The same id again (a list restored from a copy): the first folder aside stays as it was.
  write(root / "p1" / "answers.csv", "second\n");
  ASSERT_TRUE(move_player_records_aside(root, "p1"));
  write(root / "p1" / "answers.csv", "third\n");
  ASSERT_TRUE(move_player_records_aside(root, "p1"));
  EXPECT_EQ(read(root / "removed" / "p1" / "answers.csv"), "first\n");
  EXPECT_EQ(read(root / "removed" / "p1-2" / "answers.csv"), "second\n");
  EXPECT_EQ(read(root / "removed" / "p1-3" / "answers.csv"), "third\n");
}

// A plain POSIX rename silently replaces an empty target folder, so the name has to be seen as
// taken even when nothing is inside.
TEST_F(PlayerFolders, AnEmptyFolderOfTheNameAsideIsNotReplaced) {
  fs::create_directories(root / "removed" / "p4");
  write(root / "p4" / "answers.csv", "rows\n");
  ASSERT_TRUE(move_player_records_aside(root, "p4"));
  EXPECT_TRUE(fs::is_empty(root / "removed" / "p4"));
  EXPECT_EQ(read(root / "removed" / "p4-2" / "answers.csv"), "rows\n");
}

// A missing player folder, a missing root and an empty root path all count as success, and
// "removed" is not created for them.
TEST_F(PlayerFolders, NothingToMoveIsNoFailure) {
  EXPECT_TRUE(move_player_records_aside(root, "p2"));
  EXPECT_TRUE(move_player_records_aside(root / "absent", "p2"));
  EXPECT_TRUE(move_player_records_aside(fs::path(), "p2"));
  EXPECT_FALSE(fs::exists(root / "removed"));
}

// The rows share one root, so each plants under an id of its own. The planted links point at
// elsewhere, where a move that followed them would leave a trace.
TEST_F(PlayerFolders, RefusesWhatIsNotAPlayersFolderAndNeverFollowsALink) {
  fs::create_directories(root / "elsewhere");
  write(root / "elsewhere" / "keep.txt", "mine\n");
  struct Case {
    const char* name;
    std::function<void()> plant;
    const char* id;
  };
  const Case cases[] = {
      {"a link in place of the player's folder",
       [&] { fs::create_directory_symlink(root / "elsewhere", root / "p3"); }, "p3"},
      {"a file in place of the player's folder", [&] { write(root / "p5", "file\n"); }, "p5"},
      {"a link in place of the folder aside",
       [&] {
         write(root / "p6" / "answers.csv", "rows\n");
         fs::create_directory_symlink(root / "elsewhere", root / "removed");
       },
       "p6"},
      {"a file in place of the folder aside",
       [&] {
         write(root / "p8" / "answers.csv", "rows\n");
         write(root / "removed", "file\n");
       },
       "p8"},
      {"an id that is not a player's", [&] { fs::create_directories(root / "elsewhere"); },
       "../elsewhere"},
      {"the folder aside itself", [] {}, "removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.plant();
    EXPECT_FALSE(move_player_records_aside(root, c.id));
    EXPECT_EQ(read(root / "elsewhere" / "keep.txt"), "mine\n");
    // keep.txt must be the only entry, which shows that no player's folder arrived through the
    // link.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "elsewhere"), fs::directory_iterator()),
              1);
    std::error_code ignored;
    // Removes the planted link itself, not its target, or the planted file. Otherwise the next row
    // would be refused because of this row's "removed".
    fs::remove(root / "removed", ignored);
  }
  EXPECT_TRUE(fs::is_symlink(root / "p3"));
  EXPECT_EQ(read(root / "p6" / "answers.csv"), "rows\n");
  EXPECT_EQ(read(root / "p8" / "answers.csv"), "rows\n");
}

TEST_F(PlayerFolders, AFailedMoveLeavesThePlayersFolderInPlace) {
  // Permission bits do not stop root, so the move would succeed and the test would fail for no
  // fault of the code.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root writes in a read-only folder";
  }
  write(root / "p7" / "answers.csv", "rows\n");
  // Renaming an entry needs write permission on the folder that holds it; read and search
  // permission stay, so p7 can still be found.
  fs::permissions(root, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(move_player_records_aside(root, "p7"));
  fs::permissions(root, fs::perms::owner_all);
  EXPECT_EQ(read(root / "p7" / "answers.csv"), "rows\n");
}

}  // namespace

}  // namespace seulgi
