/*
 * Checks where session and answers files are looked for, how they are read, and how a report is
 * written without following links. Candidate paths are built first, present_session_files keeps
 * those with something at their name, and read_session_file then gives either the bytes or a
 * problem. The writing side covers replacing a file at a given path and making a private one in a
 * shared folder. The tests use real links, FIFOs and modes in a temporary folder of their own, and
 * the order of their writes matters because the candidates depend on what the disk holds at the
 * call.
 */
#include "tools/report_files.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr const char* NAME = "tollen_50_everyday_problem_solving_sessions.csv";

class ReportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "report_files_XXXXXX").string();
    // A fatal failure in SetUp keeps the test body from running. Otherwise dir_ would be empty and
    // the paths built from it would lie in the working folder.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Makes the missing parents first, so that a test can name a deep path directly. The stream is a
  // temporary that closes at the end of its statement, so the bytes are in the file on return;
  // empty bytes still create the file.
  void write(const fs::path& path, const std::string& bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(ReportFilesTest, LooksFirstWhereTheGameWritesNow) {
  // Neither bin nor data exists at this point. Candidates are only names to look at, and a program
  // folder that is still to be made counts as one that can hold the log.
  const fs::path user = dir_ / "data" / "session_logs";
  // A program folder that can hold the log comes first, the user's folder after it.
  EXPECT_EQ(session_file_candidates(dir_ / "bin", user, "tollen_50_everyday_problem_solving"),
            (std::vector<fs::path>{dir_ / "bin" / "session_logs" / NAME, user / NAME}));
  // One that cannot (here a file stands where the folder would be) comes after the user's folder.
  write(dir_ / "blocked", "");
  EXPECT_EQ(session_file_candidates(dir_ / "blocked", user, "tollen_50_everyday_problem_solving"),
            (std::vector<fs::path>{user / NAME, dir_ / "blocked" / "session_logs" / NAME}));
  // Without a user's folder there is only the program's.
  EXPECT_EQ(session_file_candidates(dir_ / "bin", {}, "tollen_50_everyday_problem_solving"),
            (std::vector<fs::path>{dir_ / "bin" / "session_logs" / NAME}));
  // An installed program writes only in the user's folder, though this test could write its own.
  fs::create_directories(dir_ / "usr" / "games");
  // The folder share/seulgigotgan next to games sets this case apart from bin above, where the
  // program's own folder is a candidate.
  fs::create_directories(dir_ / "usr" / "share" / "seulgigotgan");
  EXPECT_EQ(
      session_file_candidates(dir_ / "usr" / "games", user, "tollen_50_everyday_problem_solving"),
      (std::vector<fs::path>{user / NAME}));
  // With no user's folder either, there is no place at all, not a name in the working folder.
  EXPECT_EQ(
      session_file_candidates(dir_ / "usr" / "games", {}, "tollen_50_everyday_problem_solving"),
      std::vector<fs::path>{});
  // Where an earlier run fell back, the report looks there first, as the next start will write.
  fs::remove(dir_ / "blocked");
  // This works only once the file named blocked is gone, since create_directories throws when a
  // file stands where it needs a folder.
  write(dir_ / "blocked" / "session_logs" / NAME, "");
  write(user / NAME,
        "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
        "correct_actions,wrong_actions,hints_used,restarts,score\r\n"
        "tollen_50_everyday_problem_solving,stopped,,,0,ko,0,0,0,0,0,0\r\n");
  // Two writes in quick succession may get the same time, so the program's file is set ten seconds
  // back explicitly. The user's file is then clearly the newer one and comes first, although
  // blocked could hold the log again.
  fs::last_write_time(dir_ / "blocked" / "session_logs" / NAME,
                      fs::last_write_time(user / NAME) - std::chrono::seconds(10));
  EXPECT_EQ(session_file_candidates(dir_ / "blocked", user, "tollen_50_everyday_problem_solving"),
            (std::vector<fs::path>{user / NAME, dir_ / "blocked" / "session_logs" / NAME}));
}

TEST_F(ReportFilesTest, TheGamesSessionFilesComeFirstThenTheAnswersOfTheirFolders) {
  const fs::path program = dir_ / "bin" / "session_logs";
  const fs::path user = dir_ / "data" / "session_logs";
  const std::string practice = "tollen_50_everyday_problem_solving_practice_sessions.csv";
  const std::array<std::string_view, 2> keys{"tollen_50_everyday_problem_solving",
                                             "tollen_50_everyday_problem_solving_practice"};
  // The list is ordered by key and only then by folder. Two keys and two folders give four session
  // files, followed by one answers file for each folder: six paths.
  EXPECT_EQ(records_file_candidates(dir_ / "bin", user, keys, "answers.csv"),
            (std::vector<fs::path>{program / NAME, user / NAME, program / practice, user / practice,
                                   program / "answers.csv", user / "answers.csv"}));
  // One key alone, or one folder alone: each file and each folder's answers once.
  EXPECT_EQ(records_file_candidates(dir_ / "bin", {}, keys, "answers.csv"),
            (std::vector<fs::path>{program / NAME, program / practice, program / "answers.csv"}));
  // With one key the answers of both folders are still listed, so the list has four paths.
  EXPECT_EQ(records_file_candidates(dir_ / "bin", user, std::span(keys).first(1), "answers.csv"),
            (std::vector<fs::path>{program / NAME, user / NAME, program / "answers.csv",
                                   user / "answers.csv"}));
  // An installed program without a user's folder has no place, for the answers either.
  fs::create_directories(dir_ / "usr" / "games");
  fs::create_directories(dir_ / "usr" / "share" / "seulgigotgan");
  EXPECT_EQ(records_file_candidates(dir_ / "usr" / "games", {}, keys, "answers.csv"),
            std::vector<fs::path>{});

  // Where the practice fell back earlier, its file is looked for there first; the folders whose
  // answers are read stay the two, each once.
  write(user / practice,
        "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,"
        "correct_actions,wrong_actions,hints_used,restarts,score\r\n"
        "tollen_50_everyday_problem_solving_practice,stopped,,,0,ko,0,0,0,0,0,0\r\n");
  // Only the practice's pair turns round. The first key has no file in either folder and keeps the
  // program's folder in front, so the order is settled for each key by itself, and the answers
  // keep the program's folder first as well.
  write(program / practice, "");
  fs::last_write_time(program / practice,
                      fs::last_write_time(user / practice) - std::chrono::seconds(10));
  write(program / "answers.csv", "");
  EXPECT_EQ(records_file_candidates(dir_ / "bin", user, keys, "answers.csv"),
            (std::vector<fs::path>{program / NAME, user / NAME, user / practice, program / practice,
                                   program / "answers.csv", user / "answers.csv"}));
}

// The answers file is read with the session file's care: a link or a FIFO in its place is named
// among the present files and refused when read.
TEST_F(ReportFilesTest, AnAnswersFileIsReadOnlyWhenItIsAFile) {
  const fs::path program = dir_ / "bin" / "session_logs";
  const fs::path user = dir_ / "data" / "session_logs";
  const std::array<std::string_view, 2> keys{"tollen_50_everyday_problem_solving",
                                             "tollen_50_everyday_problem_solving_practice"};
  const std::string answers =
      "answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,seconds\r\n"
      "2026-12-18T10:00:04,2026-12-18T10:00:00,practice,health-001,health,1,3,\"a, b\",right,"
      "4.2\r\n";
  // An empty file counts as present: what matters is that something is at the name, not what it
  // holds.
  write(program / NAME, "");
  write(program / "answers.csv", answers);
  // The link's target exists and this test can read it, so the refusal below must come from the
  // link and not from a failed open.
  write(dir_ / "secret", "root:secret-hash:19000:0:99999:7:::\n");
  fs::create_directories(user);
  fs::create_symlink(dir_ / "secret", user / "answers.csv");
  // Of the six candidates three have nothing at their name and drop out; the others keep their
  // order. The link stays in, so that its refusal can be told instead of the file being passed
  // over in silence.
  const std::vector<fs::path> present =
      present_session_files(records_file_candidates(dir_ / "bin", user, keys, "answers.csv"));
  EXPECT_EQ(present,
            (std::vector<fs::path>{program / NAME, program / "answers.csv", user / "answers.csv"}));
  EXPECT_EQ(read_session_file(program / "answers.csv").text, answers);
  const FileText linked = read_session_file(user / "answers.csv");
  EXPECT_FALSE(linked.text);
  EXPECT_NE(linked.problem.find("symbolic link"), std::string::npos) << linked.problem;

  // mkfifo fails when anything is at the name, a link included, so the link has to go first.
  fs::remove(user / "answers.csv");
  ASSERT_EQ(::mkfifo((user / "answers.csv").c_str(), 0600), 0);
  const FileText fifo = read_session_file(user / "answers.csv");
  EXPECT_FALSE(fifo.text);
  EXPECT_NE(fifo.problem.find("not a file"), std::string::npos) << fifo.problem;
}

TEST_F(ReportFilesTest, EverythingButAFolderAtACandidateIsPresentOnce) {
  const fs::path folder = dir_ / "a" / NAME;
  const fs::path file = dir_ / "b" / NAME;
  const fs::path link = dir_ / "c" / NAME;
  const fs::path fifo = dir_ / "d" / NAME;
  fs::create_directories(folder);
  write(file, "x");
  fs::create_directories(link.parent_path());
  fs::create_symlink(file, link);
  fs::create_directories(fifo.parent_path());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Six paths give three: the missing one and the folder drop out, and the second mention of file
  // is a repeat. The link stays although it leads to that same file, because repeats are told by
  // path and not by target.
  EXPECT_EQ(present_session_files({dir_ / "none" / NAME, folder, file, file, link, fifo}),
            (std::vector<fs::path>{file, link, fifo}));
  EXPECT_EQ(present_session_files({dir_ / "none" / NAME, folder}), std::vector<fs::path>{});
}

TEST_F(ReportFilesTest, ReadsTheBytesAsTheyAreUpToTheLimit) {
  // The length is given because the eighth byte is a null, where a plain C string would end. The
  // other bytes are a comma, quotes, a line end, two that are not valid UTF-8 and a lone CR, none
  // of which may be changed on the way.
  const std::string bytes("a,\"b\"\r\n\0\xff\xfe\r", 11);
  write(dir_ / "s.csv", bytes);
  EXPECT_EQ(read_session_file(dir_ / "s.csv").text, bytes);

  // The limit itself is still allowed. One byte more makes the whole file unreadable; it is not
  // cut down to the limit.
  write(dir_ / "limit.csv", std::string(MAX_SESSION_FILE_BYTES, 'x'));
  EXPECT_EQ(read_session_file(dir_ / "limit.csv").text->size(), MAX_SESSION_FILE_BYTES);
  write(dir_ / "over.csv", std::string(MAX_SESSION_FILE_BYTES + 1, 'x'));

  for (const fs::path& unreadable : {dir_ / "over.csv", dir_ / "missing.csv", dir_}) {
    const FileText read = read_session_file(unreadable);
    EXPECT_FALSE(read.text) << unreadable;
    EXPECT_FALSE(read.problem.empty()) << unreadable;
  }
}

// Run as root, a session file linked to a private file must not put that file into a report.
TEST_F(ReportFilesTest, ReadsNothingThroughALinkAndNothingButAFile) {
  write(dir_ / "secret", "root:secret-hash:19000:0:99999:7:::\n");
  fs::create_symlink(dir_ / "secret", dir_ / "linked.csv");
  // Followed, this link would read as zero bytes without an error and look like an empty session
  // file.
  fs::create_symlink("/dev/null", dir_ / "null.csv");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.csv");
  // A FIFO nobody writes: reading it would wait for ever.
  ASSERT_EQ(::mkfifo((dir_ / "fifo.csv").c_str(), 0600), 0);
  const struct {
    fs::path path;
    std::string said;
  } cases[] = {
      {dir_ / "linked.csv", "symbolic link"},
      {dir_ / "null.csv", "symbolic link"},
      {dir_ / "dangling.csv", "symbolic link"},
      {dir_ / "fifo.csv", "not a file"},
      {"/dev/null", "not a file"},
      {dir_, "not a file"},
  };
  for (const auto& refused : cases) {
    const FileText read = read_session_file(refused.path);
    EXPECT_FALSE(read.text) << refused.path;
    EXPECT_NE(read.problem.find(refused.said), std::string::npos)
        << refused.path << ": " << read.problem;
  }
}

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// symlink_status does not follow links, so a link left at the path would show its own mode and not
// that of its target.
fs::perms mode_of(const fs::path& path) {
  return fs::symlink_status(path).permissions() & fs::perms::mask;
}

TEST_F(ReportFilesTest, ReplacesAFileWholeWithAPrivateOneAndLeavesNoOtherFile) {
  const std::string text(100000, 'r');
  // The old file is longer than the new text, so writing over it without cutting it would leave a
  // tail. Its mode of 0666 would show through if the new file took over the old permissions.
  write(dir_ / "r.html", "an older, longer report " + text);
  fs::permissions(dir_ / "r.html", fs::perms(0666));
  ASSERT_TRUE(replace_file(dir_ / "r.html", text).written);
  EXPECT_EQ(contents(dir_ / "r.html"), text);
  EXPECT_EQ(mode_of(dir_ / "r.html"), fs::perms::owner_read | fs::perms::owner_write);
  // A directory_iterator leaves out the entries for the folder itself and its parent, so the 1 is
  // r.html alone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 1) << "no temporary file is left";

  const WriteResult missing = replace_file(dir_ / "no" / "r.html", text);
  EXPECT_FALSE(missing.written);
  EXPECT_FALSE(missing.problem.empty());
}

TEST_F(ReportFilesTest, ReplacesALinkAtTheTargetWithoutFollowingIt) {
  write(dir_ / "victim", "the victim's own file");
  fs::create_symlink(dir_ / "victim", dir_ / "to_victim.html");
  fs::create_symlink("/dev/null", dir_ / "to_null.html");
  fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.html");
  // Opened for writing in the plain way, these names would overwrite victim, lose the text in
  // /dev/null or create nowhere.
  for (const char* name : {"to_victim.html", "to_null.html", "dangling.html"}) {
    ASSERT_TRUE(replace_file(dir_ / name, "report").written) << name;
    // The status has to be that of the name itself. is_regular_file on the path alone would follow
    // to_victim.html and be true even with the link still in place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / name))) << name;
    EXPECT_EQ(contents(dir_ / name), "report") << name;
  }
  EXPECT_EQ(contents(dir_ / "victim"), "the victim's own file");
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
}

TEST_F(ReportFilesTest, RefusesAFolderFifoOrDeviceInTheWayAtOnce) {
  fs::create_directories(dir_ / "folder.html");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.html").c_str(), 0600), 0);
  // Here /dev/null is the target itself. In the test before it was only where a link led, and such
  // a link may be replaced.
  for (const fs::path& target : {dir_ / "folder.html", dir_ / "fifo.html", fs::path("/dev/null")}) {
    const WriteResult result = replace_file(target, "report");
    EXPECT_FALSE(result.written) << target;
    EXPECT_NE(result.problem.find("in the way"), std::string::npos) << result.problem;
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.html"));
  // The system's rename replaces a FIFO without complaint, so a FIFO still here shows that nothing
  // was moved over it.
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.html"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), {}), 2) << "no temporary file is left";
}

TEST_F(ReportFilesTest, APrivateFolderIsARealFolderOfOursThatNobodyElseCanReach) {
  fs::create_directories(dir_ / "private");
  // The mode is set after the folder is made, since the umask would take bits away from a mode
  // given at creation.
  fs::permissions(dir_ / "private", fs::perms::owner_all);
  fs::create_directories(dir_ / "shared");
  fs::permissions(dir_ / "shared", fs::perms(0755));
  fs::create_directories(dir_ / "sticky");
  // The usual mode of a shared temporary folder. The sticky bit only limits who may delete or
  // rename entries; others can still enter and add their own.
  fs::permissions(dir_ / "sticky", fs::perms(01777));
  fs::create_symlink(dir_ / "private", dir_ / "link");
  write(dir_ / "file", "");
  // The file gets the same mode as the private folder, so only its kind can rule it out. In the
  // same way the link leads to a folder that passes, and only its being a link counts against it.
  fs::permissions(dir_ / "file", fs::perms::owner_all);
  const struct {
    fs::path dir;
    bool private_one;
  } cases[] = {
      {dir_ / "private", true},    {dir_ / "shared", false}, {dir_ / "sticky", false},
      {dir_ / "link", false},      {dir_ / "file", false},   {dir_ / "missing", false},
      {"relative/private", false},
  };
  for (const auto& [dir, private_one] : cases) {
    EXPECT_EQ(is_private_folder(dir), private_one) << dir;
  }
  // Nobody else owns a folder here; the root folder is root's, which this test may not be.
  if (::geteuid() != 0) {
    EXPECT_FALSE(is_private_folder("/"));
  }
}

// Another user of the machine may have planted anything under the report's old fixed name in the
// shared temporary folder: a link to the victim's file, a FIFO, a file all may read and write.
TEST_F(ReportFilesTest, WritesAPrivateFileInAFolderOfItsOwnWhateverWasPlanted) {
  const fs::path shared = dir_ / "tmp";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms(01777));
  write(dir_ / "victim", "the victim's own file");
  // This is the very name written below, so a file opened directly in the shared folder would go
  // through the link into victim.
  fs::create_symlink(dir_ / "victim", shared / "seulgigotgan_records.html");
  ASSERT_EQ(::mkfifo((shared / "fifo").c_str(), 0600), 0);
  write(shared / "open.html", "");
  fs::permissions(shared / "open.html", fs::perms(0666));

  std::string problem;
  // The folders are tried in order: the missing one is passed over and shared is used. The file
  // lies two levels below it, in a folder made for this call alone.
  const std::optional<fs::path> first =
      write_private_file({dir_ / "missing", shared}, "seulgigotgan_records.html", "one", problem);
  ASSERT_TRUE(first) << problem;
  // The same name in the same place must not meet the first report: each call gets a new folder,
  // so both files stay.
  const std::optional<fs::path> second =
      write_private_file({shared}, "seulgigotgan_records.html", "two", problem);
  ASSERT_TRUE(second) << problem;
  for (const auto& [file, text] : {std::pair{*first, "one"}, std::pair{*second, "two"}}) {
    EXPECT_EQ(file.parent_path().parent_path(), shared);
    EXPECT_EQ(file.filename(), "seulgigotgan_records.html");
    EXPECT_EQ(contents(file), text);
    EXPECT_EQ(mode_of(file), fs::perms::owner_read | fs::perms::owner_write);
    // Anyone may enter the shared folder, so the mode of this inner folder is what keeps others
    // from reaching the report.
    EXPECT_EQ(mode_of(file.parent_path()), fs::perms::owner_all);
    EXPECT_TRUE(is_private_folder(file.parent_path()));
  }
  EXPECT_NE(first->parent_path(), second->parent_path());
  EXPECT_EQ(contents(dir_ / "victim"), "the victim's own file");
  EXPECT_TRUE(fs::is_symlink(shared / "seulgigotgan_records.html"));
  EXPECT_EQ(contents(shared / "open.html"), "");

  // Emptied so that the text found below can only come from this call. When no folder in the list
  // works, there is no path and the problem names the folder.
  problem.clear();
  EXPECT_FALSE(write_private_file({dir_ / "missing"}, "r.html", "x", problem));
  EXPECT_NE(problem.find("missing"), std::string::npos) << problem;
}

}  // namespace

}  // namespace seulgi
