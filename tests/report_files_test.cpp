#include "tools/report_files.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr const char* NAME = "tollen_50_everyday_problem_solving_sessions.csv";

class ReportFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "report_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const fs::path& path, const std::string& bytes) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(ReportFilesTest, LooksFirstWhereTheGameWritesNow) {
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
  fs::create_directories(dir_ / "usr" / "share" / "seulgigotgan");
  EXPECT_EQ(
      session_file_candidates(dir_ / "usr" / "games", user, "tollen_50_everyday_problem_solving"),
      (std::vector<fs::path>{user / NAME}));
}

TEST_F(ReportFilesTest, TheFirstCandidateThatIsAFileWins) {
  const fs::path folder = dir_ / "a" / NAME;
  const fs::path file = dir_ / "b" / NAME;
  fs::create_directories(folder);
  write(file, "x");
  EXPECT_EQ(first_existing_file({dir_ / "none" / NAME, folder, file, file}), file);
  EXPECT_EQ(first_existing_file({dir_ / "none" / NAME, folder}), std::nullopt);
}

TEST_F(ReportFilesTest, ReadsTheBytesAsTheyAreUpToTheLimit) {
  const std::string bytes("a,\"b\"\r\n\0\xff\xfe\r", 11);
  write(dir_ / "s.csv", bytes);
  EXPECT_EQ(read_session_file(dir_ / "s.csv").text, bytes);

  write(dir_ / "limit.csv", std::string(MAX_SESSION_FILE_BYTES, 'x'));
  EXPECT_EQ(read_session_file(dir_ / "limit.csv").text->size(), MAX_SESSION_FILE_BYTES);
  write(dir_ / "over.csv", std::string(MAX_SESSION_FILE_BYTES + 1, 'x'));

  for (const fs::path& unreadable : {dir_ / "over.csv", dir_ / "missing.csv", dir_}) {
    const FileText read = read_session_file(unreadable);
    EXPECT_FALSE(read.text) << unreadable;
    EXPECT_FALSE(read.problem.empty()) << unreadable;
  }
}

TEST_F(ReportFilesTest, WritesInFullOrSaysItCouldNot) {
  const std::string text(100000, 'r');
  ASSERT_TRUE(write_text_file(dir_ / "r.html", "an older, longer report " + text));
  ASSERT_TRUE(write_text_file(dir_ / "r.html", text));
  std::ifstream in(dir_ / "r.html", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  EXPECT_FALSE(write_text_file(dir_ / "no" / "r.html", text));
  EXPECT_FALSE(write_text_file("/dev/full", text));
}

}  // namespace

}  // namespace seulgi
