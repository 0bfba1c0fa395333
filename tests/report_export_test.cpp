/*
 * Exports records into a fresh temporary folder for each test and checks the tree, bytes,
 * permissions and refusals that come of it. The successful cases compare the returned list of
 * paths with what is on the disk. The refused ones also check that nothing was written beside or
 * through what stood there before.
 */
#include "tools/report_export.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/python_tool.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr const char* GAME = "tollen_50_everyday_problem_solving_sessions.csv";

class ReportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so it needs a writable buffer ending in a null.
    // Afterwards the string holds the real name of the folder.
    std::string pattern = (fs::path(::testing::TempDir()) / "report_export_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// shows that the file is there.
std::string _read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// lstat reports a link itself and not its target. The mask drops the file type but keeps setuid,
// setgid and sticky, so a match with 0700 also means that none of these three is set.
mode_t _mode(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST_F(ReportExportTest, EachPlayersFilesInTheFolderOfTheIdTheEarlierOnesApart) {
  const fs::path out = dir_ / "내보내기";
  const std::string players = "seulgi-players 1\nnext 3\nplayer p1 2 김영희\nend\n";
  // An empty player sends the file to the folder of earlier records, an id to the folder of that
  // id. A name repeated within one of them goes into a subfolder counted from 2: the three GAME
  // files of p1 land in p1, p1/2 and p1/3.
  const ExportedFile files[] = {
      {"", GAME, "earlier\r\n"},
      {"", "answers.csv", "earlier answers\r\n"},
      {"p1", GAME, std::string_view("p1\0\xff", 4)},
      {"p2", "answers.csv", "p2 answers\r\n"},
      // The same name a second time (the game's second place held one too).
      {"", GAME, "other place\r\n"},
      {"p1", GAME, "p1 other place\r\n"},
      {"p1", GAME, "p1 third place\r\n"},
  };
  const ExportResult result = export_records(out, players, files);
  ASSERT_TRUE(result.written) << result.problem;
  const fs::path earlier = out / std::string(EARLIER_RECORDS_FOLDER);
  // The paths come back in the order of the input, with the players' list in front.
  EXPECT_EQ(result.files, (std::vector<fs::path>{
                              out / "players.txt", earlier / GAME, earlier / "answers.csv",
                              out / "p1" / GAME, out / "p2" / "answers.csv", earlier / "2" / GAME,
                              out / "p1" / "2" / GAME, out / "p1" / "3" / GAME}));
  EXPECT_EQ(_read(out / "players.txt"), players);
  // The explicit length 4 brings the null byte and 0xff into the comparison; a plain C string
  // would end after p1.
  EXPECT_EQ(_read(out / "p1" / GAME), std::string("p1\0\xff", 4));
  EXPECT_EQ(_read(earlier / "2" / GAME), "other place\r\n");
  EXPECT_EQ(_read(out / "p1" / "3" / GAME), "p1 third place\r\n");
  // Only this user's, whatever the umask.
  EXPECT_EQ(_mode(out), 0700U);
  EXPECT_EQ(_mode(out / "p1"), 0700U);
  EXPECT_EQ(_mode(out / "p1" / GAME), 0600U);
  // The whole tree, as an independent walk finds it: nothing else is there.
  const std::optional<std::string> tree = run_python_tool("file_tree.py", {out.string()});
  ASSERT_TRUE(tree);
  EXPECT_EQ(*tree,
            "p1/\n"
            "p1/2/\n"
            "p1/2/tollen_50_everyday_problem_solving_sessions.csv\n"
            "p1/3/\n"
            "p1/3/tollen_50_everyday_problem_solving_sessions.csv\n"
            "p1/tollen_50_everyday_problem_solving_sessions.csv\n"
            "p2/\n"
            "p2/answers.csv\n"
            "players.txt\n"
            "이전 기록/\n"
            "이전 기록/2/\n"
            "이전 기록/2/tollen_50_everyday_problem_solving_sessions.csv\n"
            "이전 기록/answers.csv\n"
            "이전 기록/tollen_50_everyday_problem_solving_sessions.csv\n");
}

TEST_F(ReportExportTest, WithoutPlayersNoListIsWritten) {
  const ExportedFile files[] = {{"", GAME, "x"}};
  const ExportResult result = export_records(dir_ / "out", "", files);
  ASSERT_TRUE(result.written) << result.problem;
  EXPECT_EQ(result.files,
            std::vector<fs::path>{dir_ / "out" / std::string(EARLIER_RECORDS_FOLDER) / GAME});
}

// Nothing already at the name is written into or through.
TEST_F(ReportExportTest, AnythingAtTheFolderIsRefusedAndLeftAsItWas) {
  fs::create_directories(dir_ / "folder");
  std::ofstream(dir_ / "file") << "kept";
  fs::create_directories(dir_ / "target");
  fs::create_directory_symlink(dir_ / "target", dir_ / "link");
  // A check that follows links would call this name free, and creating a folder through it would
  // make nowhere.
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
  const ExportedFile files[] = {{"p1", GAME, "x"}};
  for (const char* name : {"folder", "file", "link", "dangling"}) {
    const ExportResult result = export_records(dir_ / name, "list", files);
    EXPECT_FALSE(result.written) << name;
    EXPECT_TRUE(result.files.empty()) << name;
    EXPECT_NE(result.problem.find("already exists"), std::string::npos) << result.problem;
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
  EXPECT_TRUE(fs::is_empty(dir_ / "target"));
  EXPECT_EQ(_read(dir_ / "file"), "kept");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  // Only the last folder of the path may be new: missing parents are a failure and are not made.
  const ExportResult nowhere = export_records(dir_ / "no" / "such" / "out", "", files);
  EXPECT_FALSE(nowhere.written);
  EXPECT_NE(nowhere.problem.find("cannot create"), std::string::npos) << nowhere.problem;
}

TEST_F(ReportExportTest, OnlyAnIdBecomesAFolder) {
  for (const char* player : {"../../etc", "p1/../..", "김영희", "p", "p01", "."}) {
    const fs::path out = dir_ / "out";
    const ExportedFile files[] = {{player, GAME, "x"}};
    const ExportResult result = export_records(out, "", files);
    EXPECT_FALSE(result.written) << player;
    EXPECT_NE(result.problem.find("not a player's id"), std::string::npos) << result.problem;
    // is_empty throws for a missing path, so this also relies on the folder having been made
    // before the id is refused. It is removed afterwards because the next round would otherwise be
    // refused for an existing folder.
    EXPECT_TRUE(fs::is_empty(out)) << player;
    fs::remove_all(out);
  }
  // With out removed in each round, dir_ has to be empty. The id p1/../.. taken as a path below
  // out would lead back to exactly this folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 0);
}

}  // namespace

}  // namespace seulgi
