/*
 * Checks PracticeFile on a real disk, with its two paths: the state, which it loads and saves, and
 * the answers, which it only reads here while an AnswerLog writes them. Most tests put something
 * at one of the paths, build a store on it and look at both the result and what is left on the
 * disk. No text comes back as an empty optional, which is not the same as an empty text. Each test
 * has a temporary folder of its own, and the tests with case tables clear it before each case.
 */
#include "game/practice_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "answer_log.hpp"
#include "game/answer_row.hpp"
#include "tests/file_bytes.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string STATE = "practice_state 1\ndifficulty 2 4\nitem health-001 2026-12-18 - 0\n";
const std::string ANSWERS =
    "answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,seconds\r\n"
    "2026-12-18T09:00:05,2026-12-18T09:00:00,practice,health-001,health,1,3,약을 먹는다,right,"
    "4.2\r\n";

class PracticeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "practice_file_XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern holds the real folder name from here on.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Neither data nor session_logs is created here, so a first save has to make the state's
    // folder itself.
    state = root / "data" / "practice.txt";
    answers = root / "session_logs" / "answers.csv";
  }

  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // The files in `folder` but `except`.
  static int others_in(const fs::path& folder, const fs::path& except) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      // The iterator gives each path as folder / name, so `except` matches only if it is built
      // from the same spelling of the folder.
      count += entry.path() == except ? 0 : 1;
    }
    return count;
  }

  fs::path root;
  fs::path state;
  fs::path answers;
};

TEST_F(PracticeFiles, ASavedStateIsReadBackWholeFromAFileOfTheUsersOwn) {
  PracticeFile store(state, answers);
  EXPECT_EQ(store.load(), std::nullopt) << "nothing saved yet, not even a folder";
  ASSERT_TRUE(store.save(STATE));
  EXPECT_EQ(store.load(), STATE);
  // Saved again, shorter: the old text is replaced whole, not overwritten in place.
  ASSERT_TRUE(store.save("practice_state 1\n"));
  EXPECT_EQ(read_bytes(state), "practice_state 1\n");
  EXPECT_EQ(PracticeFile(state, answers).load(), "practice_state 1\n");
  // An empty state is still a saved one: it loads as "" and not as nothing.
  ASSERT_TRUE(store.save(""));
  EXPECT_EQ(store.load(), "");
  // Only the file: no temporary left beside it, readable by its owner alone.
  EXPECT_EQ(others_in(state.parent_path(), state), 0);
  struct stat info {};
  ASSERT_EQ(::stat(state.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PracticeFiles, WhatStandsInTheWayIsNeitherReadNorWrittenThrough) {
  const fs::path elsewhere = root / "elsewhere.txt";
  // The length is given because the text starts with a zero byte; without it the string would end
  // there and be empty.
  const std::string damaged("\0\xff\xfe half a st", 13);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> put;  // what to put at the state file's place
    std::optional<std::string> loaded;
    // A link, a pipe or a folder refuses the save and stays. A regular file is replaced, even one
    // that is too large to load.
    bool saved;  // whether a save goes through
  };
  const Case cases[] = {
      {"a link to another file", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); },
       std::nullopt, false},
      {"a dangling link", [&](const fs::path& at) { fs::create_symlink(root / "none", at); },
       std::nullopt, false},
      {"a named pipe nobody writes", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); },
       std::nullopt, false},
      {"a folder", [](const fs::path& at) { fs::create_directories(at / "inside"); }, std::nullopt,
       false},
      {"a file too large to be a state",
       [](const fs::path& at) {
         write_bytes(at, std::string(PracticeStore::MOST_STATE_BYTES + 1, 'x'));
       },
       std::nullopt, true},
      // The reader of the text judges it (and rebuilds the state from the answers).
      {"damaged bytes", [&](const fs::path& at) { write_bytes(at, damaged); }, damaged, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from nothing, because the one before left a link, a pipe, a folder or a
    // saved file at the state's path.
    fs::remove_all(root);
    fs::create_directories(state.parent_path());
    write_bytes(elsewhere, "someone else's");
    c.put(state);
    PracticeFile store(state, answers);
    // A plain open of a pipe for reading waits until somebody writes, so for that case coming back
    // from this call at all is part of the check.
    EXPECT_EQ(store.load(), c.loaded);
    EXPECT_EQ(store.save(STATE), c.saved);
    EXPECT_EQ(read_bytes(elsewhere), "someone else's");
    struct stat info {};
    // lstat looks at the link itself. stat would follow it to elsewhere, a regular file, and fail
    // on the dangling one.
    ASSERT_EQ(::lstat(state.c_str(), &info), 0);
    EXPECT_EQ(S_ISREG(info.st_mode), c.saved);
    if (c.saved) {
      EXPECT_EQ(store.load(), STATE);
    }
    // A refused save leaves no temporary file behind.
    EXPECT_EQ(others_in(state.parent_path(), state), 0);
  }
}

TEST_F(PracticeFiles, NoFolderForTheStateKeepsNothingAndSaysSoByFalse) {
  struct Case {
    const char* name;
    fs::path file;
  };
  const fs::path plain = root / "plain";
  // Both leave no folder to write in: the first has no path, and in the second plain is a regular
  // file, so it cannot be made a folder.
  const Case cases[] = {
      {"no data folder at all", ""},
      {"a file where the folder should be", plain / "practice.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(root);
    write_bytes(plain, "plain");
    PracticeFile store(c.file, answers);
    EXPECT_FALSE(store.save(STATE));
    EXPECT_EQ(store.load(), std::nullopt);
    EXPECT_EQ(read_bytes(plain), "plain");
  }
}

TEST_F(PracticeFiles, TheAnswersAreReadOnlyAsARegularFileOfBoundedSize) {
  const fs::path elsewhere = root / "elsewhere.csv";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> put;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&) {}, std::nullopt},
      {"the file", [](const fs::path& at) { write_bytes(at, ANSWERS); }, ANSWERS},
      {"empty", [](const fs::path& at) { write_bytes(at, ""); }, ""},
      {"a link to a file", [&](const fs::path& at) { fs::create_symlink(elsewhere, at); },
       std::nullopt},
      {"a named pipe nobody writes", [](const fs::path& at) { ::mkfifo(at.c_str(), 0600); },
       std::nullopt},
      {"a folder", [](const fs::path& at) { fs::create_directories(at); }, std::nullopt},
      {"the largest file read",
       [](const fs::path& at) {
         // The limit is inclusive: a file of exactly MOST_ANSWERS_BYTES comes back whole, and the
         // next case, one byte longer, gives nothing.
         write_bytes(at, std::string(PracticeStore::MOST_ANSWERS_BYTES, 'a'));
       },
       std::string(PracticeStore::MOST_ANSWERS_BYTES, 'a')},
      {"one byte larger",
       [](const fs::path& at) {
         write_bytes(at, std::string(PracticeStore::MOST_ANSWERS_BYTES + 1, 'a'));
       },
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    fs::create_directories(answers.parent_path());
    // The link's target holds good answers, so following the link would show up as text where
    // nothing is expected.
    write_bytes(elsewhere, ANSWERS);
    c.put(answers);
    EXPECT_EQ(PracticeFile(state, answers).load_answers(), c.read);
  }
  EXPECT_EQ(PracticeFile(state, "").load_answers(), std::nullopt);
}

TEST_F(PracticeFiles, TheAnswersTheLogWroteComeBackToTheirReaderWhole) {
  using namespace std::chrono;
  // Minutes and seconds after nine on one fixed day, so at(0, 5) is 09:00:05 and the rows do not
  // depend on the clock.
  const auto at = [](int minute, int second) {
    return LocalTime{local_days{year{2026} / December / 18} + hours{9} + minutes{minute} +
                     seconds{second}};
  };
  // The second row's quotes, comma and line break must survive CSV quoting, and the third has no
  // domain or grade. The times are whole tenths of a second because the file keeps one decimal:
  // 4200 ms is written as 4.2 and reads back the same, where 4240 ms would not.
  const std::vector<AnswerRow> rows{
      {at(0, 5), at(0, 0), AnswerMode::practice, "health-001", "health", 1, 3, "약을 먹는다", true,
       milliseconds{4200}},
      {at(1, 9), at(0, 0), AnswerMode::practice, "kitchen-004", "kitchen", 2, 4,
       "\"불을 끄고\", 창문을\r\n연다", false, milliseconds{12300}},
      {at(7, 0), at(6, 0), AnswerMode::game, "17", "", std::nullopt, 3, "119에 전화한다", true,
       milliseconds{800}},
  };
  std::ostringstream errors;
  {
    SessionLoggerOptions options;
    options.log_dir = answers.parent_path();
    options.errors = [&errors](std::string_view line) { errors << line; };
    // The log lives only in this block, so it is destroyed before the file is read and before the
    // errors are looked at.
    AnswerLog log("answers.csv", answers_header(), options);
    for (const AnswerRow& row : rows) {
      log.append(format_answer_row(row));
    }
  }
  const std::optional<std::string> text = PracticeFile(state, answers).load_answers();
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(text->starts_with(answers_header()));
  const ParsedAnswers parsed = parse_answers(*text);
  EXPECT_EQ(parsed.rows, rows);
  EXPECT_EQ(parsed.unreadable, 0);
  EXPECT_EQ(errors.str(), "");
}

TEST_F(PracticeFiles, TheTemporaryFilesOfASaveKilledHalfWayGoAtTheNextStart) {
  fs::create_directories(state.parent_path());
  const fs::path stray = state.parent_path() / ".practice.txt.Ab12Cd";
  const fs::path young = state.parent_path() / ".practice.txt.Yz98Xw";
  // As old as stray, but with four characters after the last dot where the other two have six, so
  // age alone does not get a file removed.
  const fs::path other = state.parent_path() / ".practice.txt.keep";
  for (const fs::path& file : {stray, young, other}) {
    write_bytes(file, "half a st");
  }
  const std::time_t now = std::time(nullptr);
  for (const fs::path& file : {stray, other}) {
    // The access time and the modification time, both set 90 seconds back; young keeps the time it
    // was just written.
    const timespec times[2] = {{now - 90, 0}, {now - 90, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  }
  // Building the store is enough to clear the folder; nothing is loaded or saved here.
  const PracticeFile store(state, answers);
  EXPECT_FALSE(fs::exists(stray));
  EXPECT_TRUE(fs::exists(young)) << "a save of another copy may be on its way";
  EXPECT_TRUE(fs::exists(other));
}

}  // namespace

}  // namespace seulgi
