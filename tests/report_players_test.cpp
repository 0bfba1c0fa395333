/*
 * Checks how the records files of a report's players are found on disk, and how a typed name is
 * matched to a listed player. Each disk test gets a fresh temporary folder, lays out a
 * session_logs folder in it with player lists and player folders, and passes the shared files'
 * paths to find_player_records. It then compares the candidates, players, raw list text and
 * problems that come back. The name test works on players held in memory and touches no disk.
 */
#include "tools/report_players.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr const char* GAME = "tollen_50_everyday_problem_solving_sessions.csv";
constexpr const char* ANSWERS = "answers.csv";

class ReportPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "report_players_XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the string must be writable and dir_ can
    // be taken from it only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    logs_ = dir_ / "session_logs";
    fs::create_directories(logs_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Makes the missing parent folders too, so writing a file under p1 also creates that player's
  // folder. The temporary stream closes at the end of its statement, so the bytes are in place
  // before the search reads them.
  static void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::vector<fs::path> candidates() const { return {logs_ / GAME, logs_ / ANSWERS}; }

  fs::path dir_;
  fs::path logs_;
};

// p2 stands before p1 on purpose: results in list order can then be told from results sorted by
// id.
const std::string TWO_PLAYERS =
    "seulgi-players 1\nnext 3\nplayer p2 0 박철수\nplayer p1 2 김영희\nend\n";

// Gives "file player folder" for each candidate. A shared file has an empty player, which leaves
// two spaces in a row, as in "answers.csv  session_logs".
std::vector<std::string> _paths_and_players(const FoundRecords& found) {
  std::vector<std::string> said;
  for (const RecordsCandidate& candidate : found.candidates) {
    said.push_back(candidate.path.filename().string() + " " + candidate.player + " " +
                   candidate.path.parent_path().filename().string());
  }
  return said;
}

TEST_F(ReportPlayersTest, WithoutAListOnlyTheFilesAsBefore) {
  write(logs_ / GAME, "");
  const FoundRecords found = find_player_records(candidates());
  EXPECT_EQ(_paths_and_players(found),
            (std::vector<std::string>{GAME + std::string("  session_logs"),
                                      ANSWERS + std::string("  session_logs")}));
  EXPECT_TRUE(found.players.empty());
  EXPECT_TRUE(found.players_text.empty());
  EXPECT_TRUE(found.problems.empty());
}

TEST_F(ReportPlayersTest, EachListedPlayersFilesInTheFolderOfTheId) {
  write(logs_ / "players.txt", TWO_PLAYERS);
  // Each player gets just one of the two files, yet both are expected below: once the folder
  // exists, candidates are paths to try, not files known to exist.
  write(logs_ / "p1" / GAME, "");
  write(logs_ / "p2" / ANSWERS, "");
  // A folder of no listed player and the removed ones are none of the report's.
  write(logs_ / "p7" / GAME, "");
  write(logs_ / "removed" / "p3" / GAME, "");
  const FoundRecords found = find_player_records(candidates());
  EXPECT_EQ(_paths_and_players(found),
            (std::vector<std::string>{
                GAME + std::string("  session_logs"), ANSWERS + std::string("  session_logs"),
                GAME + std::string(" p2 p2"), ANSWERS + std::string(" p2 p2"),
                GAME + std::string(" p1 p1"), ANSWERS + std::string(" p1 p1")}));
  EXPECT_EQ(found.players, (std::vector<Player>{{"p2", "박철수", 0}, {"p1", "김영희", 2}}));
  EXPECT_EQ(found.players_text, TWO_PLAYERS);
  EXPECT_TRUE(found.problems.empty());
}

// p1 is in both lists with different details; the first list's name and colour 2 win over the
// second's 4. p1's folders in both places still count, while p2 and p3 have no folder and add no
// candidates.
TEST_F(ReportPlayersTest, TwoPlacesListsGiveEachIdOnceTheFirstPlacesFirst) {
  const fs::path other = dir_ / "data" / "session_logs";
  write(logs_ / "players.txt", TWO_PLAYERS);
  write(other / "players.txt",
        "seulgi-players 1\nnext 4\nplayer p3 1 이순자\nplayer p1 4 딴이름\nend\n");
  fs::create_directories(logs_ / "p1");
  fs::create_directories(other / "p1");
  const FoundRecords found = find_player_records({logs_ / GAME, other / GAME});
  EXPECT_EQ(found.players,
            (std::vector<Player>{{"p2", "박철수", 0}, {"p1", "김영희", 2}, {"p3", "이순자", 1}}));
  // The text kept is the first list's alone, although p3 came from the second.
  EXPECT_EQ(found.players_text, TWO_PLAYERS);
  std::vector<fs::path> paths;
  for (const RecordsCandidate& candidate : found.candidates) {
    paths.push_back(candidate.path);
  }
  EXPECT_EQ(paths, (std::vector<fs::path>{logs_ / GAME, other / GAME, logs_ / "p1" / GAME,
                                          other / "p1" / GAME}));
}

// A list that is not whole is no list: no player and no player's folder is read.
TEST_F(ReportPlayersTest, AListNotWholeOrNoFileIsRefusedAndNamed) {
  // The link's target is a whole, valid list, so a refusal can come only from its being a link.
  const std::string secret = (dir_ / "secret").string();
  write(dir_ / "secret", TWO_PLAYERS);
  // The expected message also picks the setup: "symbolic link" and "not a file" create those
  // instead of writing the text. The too large case is 24 header bytes plus the full limit in
  // newlines, so it is 24 bytes over.
  const struct {
    const char* what;
    std::string text;  // written as the list, unless a link or a FIFO is made
    std::string said;
  } cases[] = {
      {"a name with a line end", "seulgi-players 1\nnext 3\nplayer p1 0 김\n영희\nend\n",
       "not a list of players"},
      {"a path as an id", "seulgi-players 1\nnext 3\nplayer ../../etc 0 김영희\nend\n",
       "not a list of players"},
      {"no end", "seulgi-players 1\nnext 3\nplayer p1 0 김영희\n", "not a list of players"},
      {"too large", "seulgi-players 1\nnext 3\n" + std::string(MAX_PLAYERS_FILE_BYTES, '\n'),
       "larger than 64 KiB"},
      {"a link", "", "symbolic link"},
      {"a FIFO", "", "not a file"},
  };
  for (const auto& refused : cases) {
    const fs::path list = logs_ / "players.txt";
    // Clears the previous case's entry, since making a link or FIFO fails on an existing path.
    // Removing a link leaves its target alone.
    fs::remove(list);
    if (refused.said == "symbolic link") {
      fs::create_symlink(secret, list);
    } else if (refused.said == "not a file") {
      // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
      // test.
      ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    } else {
      write(list, refused.text);
    }
    // With p1's folder present, a count of two candidates shows that the refused list brought in
    // no player's folder.
    fs::create_directories(logs_ / "p1");
    const FoundRecords found = find_player_records(candidates());
    EXPECT_EQ(found.candidates.size(), 2U) << refused.what;
    EXPECT_TRUE(found.players.empty()) << refused.what;
    EXPECT_TRUE(found.players_text.empty()) << refused.what;
    ASSERT_EQ(found.problems.size(), 1U) << refused.what;
    EXPECT_NE(found.problems[0].find(refused.said), std::string::npos) << found.problems[0];
    EXPECT_NE(found.problems[0].find(list.string()), std::string::npos) << found.problems[0];
  }
}

TEST_F(ReportPlayersTest, APlayersFolderThatIsALinkOrAFileIsNotRead) {
  write(logs_ / "players.txt", TWO_PLAYERS);
  write(dir_ / "elsewhere" / GAME, "");
  fs::create_directory_symlink(dir_ / "elsewhere", logs_ / "p1");
  write(logs_ / "p2", "");
  const FoundRecords found = find_player_records(candidates());
  EXPECT_EQ(found.candidates.size(), 2U);
  EXPECT_EQ(found.players.size(), 2U) << "both still listed";
  // Stops here on a wrong count because the next lines index the problems, which come in list
  // order: p2, then p1.
  ASSERT_EQ(found.problems.size(), 2U);
  EXPECT_NE(found.problems[0].find((logs_ / "p2").string()), std::string::npos);
  EXPECT_NE(found.problems[1].find((logs_ / "p1").string()), std::string::npos);
}

TEST(ReportPlayers, ANameIsMatchedAsTheGameKeepsIt) {
  const std::vector<Player> players{
      {"p1", "김영희", 0}, {"p2", "<img src onerror=f>", 1}, {"p3", std::string(20, 'x'), 2}};
  // Blanks at the ends and the direction mark U+202E are ignored, but a space inside the name
  // counts. 200 x's match p3 because the typed name is cut to the same 20 characters.
  const struct {
    std::string typed;
    const char* id;  // null: no such player
  } cases[] = {
      {"김영희", "p1"},
      {"  김영희\u3000", "p1"},
      {"\u202e김영희", "p1"},
      {"김 영희", nullptr},
      {"<img src onerror=f>", "p2"},
      {std::string(200, 'x'), "p3"},
      {"", nullptr},
      {" \t", nullptr},
      {"../../etc", nullptr},
  };
  for (const auto& [typed, id] : cases) {
    const Player* found = player_named(players, typed);
    // Both sides turn null into "(none)", so a missing player is compared as text and a failed
    // lookup is never dereferenced.
    EXPECT_EQ(found == nullptr ? "(none)" : found->id, id == nullptr ? "(none)" : id) << typed;
  }
}

}  // namespace

}  // namespace seulgi
