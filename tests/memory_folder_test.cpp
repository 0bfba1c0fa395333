/*
 * Runs the in-memory folder that stands behind the page's storage through its writes and reads.
 * The first test makes the same appends to a real file in a temporary folder and to the memory
 * copy, then compares both the results returned and the final bytes, so the disk code is the
 * standard and no expected bytes are written out. The plain tests after it need no disk: they
 * check the size limit on reading, that paths are kept apart, and that putting a file again
 * replaces it.
 */
#include "platform/web/memory_folder.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "record_files.hpp"
#include "tests/file_bytes.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string HEADER = "game,status\r\n";
const std::string ROW = "tollen_50_everyday_problem_solving,stopped\r\n";
const std::string FILE_PATH = "/session_logs/tollen_50_everyday_problem_solving_sessions.csv";

class MemoryFolderBeside : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "memory_folder_XXXXXX").string();
    // mkdtemp writes the unique name over the X's inside the string itself, so the pattern has to
    // be a writable copy. If it fails, root stays empty and the test body is skipped, though
    // TearDown still runs.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path root;
};

// The folder in memory appends as the file on the disk does, byte for byte: the header into a new
// file alone, never into a stored one (an empty mark included), and a line end first where the
// last line lacks one, so the page's storage gets what a desktop file would.
TEST_F(MemoryFolderBeside, AppendsWhatTheFileOnTheDiskAppends) {
  struct Case {
    const char* name;
    std::optional<std::string> before;  // absent: no file yet
    std::vector<std::string> appends;
  };
  const std::vector<Case> cases = {
      {"a new file gets the header once", std::nullopt, {ROW, ROW}},
      {"a stored empty mark gets no header", "", {ROW}},
      {"a read-back file keeps its bytes ahead", HEADER + ROW, {ROW}},
      {"a last line cut short is closed first", HEADER + "tollen_50,sto", {ROW}},
      {"half a line end is made whole", HEADER + ROW.substr(0, ROW.size() - 1), {ROW}},
      {"several records in one write", std::nullopt, {ROW + ROW + ROW}},
      {"nothing to write adds nothing", HEADER, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's name is also its file name, so names must differ and hold no slash: a case
    // without earlier bytes relies on finding no file.
    const fs::path on_disk = root / (std::string(c.name) + ".csv");
    MemoryFolder memory;
    // Both sides start from the same bytes, or both from no file at all; an empty string still
    // creates the file.
    if (c.before) {
      write_bytes(on_disk, *c.before);
      memory.replace(FILE_PATH, *c.before);
    }
    for (const std::string& records : c.appends) {
      const SessionFileAppend disk = append_to_session_file(on_disk, HEADER, records);
      const SessionFileAppend kept = memory.append(FILE_PATH, HEADER, records);
      // A failed disk write leaves nothing to compare against, so it ends the test, while
      // differences in the memory copy are collected.
      ASSERT_EQ(disk.failure, std::nullopt);
      EXPECT_EQ(kept.failure, std::nullopt);
      EXPECT_EQ(kept.bytes, disk.bytes);
      EXPECT_EQ(kept.header_size, disk.header_size);
      EXPECT_EQ(kept.records_written, disk.records_written);
    }
    // The limit of 1 MiB is far above these files, so read cannot refuse one for its size.
    EXPECT_EQ(memory.read(FILE_PATH, 1 << 20), read_bytes(on_disk));
  }
}

TEST(MemoryFolder, ReadsBackOnlyAFileThereOfAtMostTheBytesAsked) {
  MemoryFolder folder;
  folder.replace("/session_logs/answers.csv", HEADER + ROW);
  folder.replace("/session_logs/p1/answers.csv", "");
  struct Case {
    std::string path;
    // The limit is inclusive: the header's 13 bytes and the row's 44 are read back with 57 and
    // refused whole with 56, not cut short.
    std::size_t most_bytes;
    std::optional<std::string> bytes;
  };
  const std::vector<Case> cases = {
      {"/session_logs/answers.csv", HEADER.size() + ROW.size(), HEADER + ROW},
      {"/session_logs/answers.csv", HEADER.size() + ROW.size() - 1, std::nullopt},
      {"/session_logs/p1/answers.csv", 0, ""},
      {"/session_logs/p2/answers.csv", 100, std::nullopt},
      // A folder holds files but is none.
      {"/session_logs", 100, std::nullopt},
      {"/session_logs/p1", 100, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(folder.read(c.path, c.most_bytes), c.bytes);
  }
}

TEST(MemoryFolder, APlayersFolderKeepsItsOwnFilesApart) {
  MemoryFolder folder;
  // The empty file counts as stored, so the later append to it brings no header, while p1's file,
  // new at its first append, gets one.
  folder.replace("/session_logs/answers.csv", "");
  folder.append("/session_logs/p1/answers.csv", HEADER, ROW);
  folder.append("/session_logs/p1/answers.csv", HEADER, ROW);
  folder.append("/session_logs/answers.csv", HEADER, ROW);

  EXPECT_EQ(folder.read("/session_logs/p1/answers.csv", 1000), HEADER + ROW + ROW);
  EXPECT_EQ(folder.read("/session_logs/answers.csv", 1000), ROW);
  EXPECT_EQ(folder.paths(), (std::vector<std::string>{"/session_logs/answers.csv",
                                                      "/session_logs/p1/answers.csv"}));
  ASSERT_NE(folder.find("/session_logs/p1/answers.csv"), nullptr);
  EXPECT_EQ(*folder.find("/session_logs/p1/answers.csv"), HEADER + ROW + ROW);
  EXPECT_EQ(folder.find("/session_logs/p2/answers.csv"), nullptr);
}

TEST(MemoryFolder, AFilePutAgainHoldsOnlyItsNewBytes) {
  MemoryFolder folder;
  folder.append(FILE_PATH, HEADER, ROW);
  folder.replace(FILE_PATH, "state 2\n");
  EXPECT_EQ(folder.read(FILE_PATH, 100), "state 2\n");
  EXPECT_EQ(folder.paths(), std::vector<std::string>{FILE_PATH});
}

}  // namespace

}  // namespace seulgi
