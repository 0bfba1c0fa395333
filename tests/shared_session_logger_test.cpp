/*
 * Drives the session logger against real files in a temporary folder and compares the bytes on
 * disk, the rows as Python's csv module reads them, and the lines reported as errors. The fixture
 * gives the logger a clock that reads a plain member, so a test sets the time, starts, counts
 * answers, sets the time again and finishes. Failure tests put an obstacle in the file's way, then
 * check what is kept in memory, what is reported and, once the obstacle is gone, that the records
 * arrive in order. Further tests race forked writers, choose between folders and check the local
 * clock.
 */
#include "shared_session_logger.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/csv_rows_json.hpp"
#include "tests/file_bytes.hpp"
#include "tests/python_tool.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";
// The twelve names of HEADER, split up for comparison with parsed rows. A change to the columns
// has to be made in both constants and, in the same order, in record().
const std::vector<std::string> HEADER_ROW{"game",           "status",           "started_at",
                                          "ended_at",       "duration_seconds", "language",
                                          "levels_cleared", "correct_actions",  "wrong_actions",
                                          "hints_used",     "restarts",         "score"};
// Serves as the first field of a row and as the start of the file's name. It holds no comma or
// quote, so the tests can build raw rows as GAME + ",stopped,..." without quoting.
const std::string GAME = "tollen_50_everyday_problem_solving";

// A wall-clock time on one fixed day, with no zone conversion: at(10, 0, 2, 100) is 10:00:02.100.
// A case that crosses midnight adds days{1} itself.
LocalTime at(int h, int m, int s, int ms = 0) {
  using namespace std::chrono;
  return local_days{year{2025} / March / 14} + hours{h} + minutes{m} + seconds{s} +
         milliseconds{ms};
}

// The file's records as Python's csv module reads them, in JSON; "error" when it cannot.
std::string python_rows(const fs::path& csv_path) {
  // When the tool gives no value, the text returned equals no expected JSON, so the comparison
  // fails and shows the path instead of throwing.
  return run_python_tool("read_csv.py", {csv_path.string()})
      .value_or("error: the csv module could not read " + csv_path.string());
}

// The expected fields of one record, in the order of HEADER_ROW. The last field repeats `correct`,
// because play() scores one point for each right answer; "ko" and the zeros are what a session
// gets that sets nothing else.
std::vector<std::string> record(const std::string& status, const std::string& started,
                                const std::string& ended, const std::string& duration, int correct,
                                int wrong) {
  return {GAME,
          status,
          started,
          ended,
          duration,
          "ko",
          "0",
          std::to_string(correct),
          std::to_string(wrong),
          "0",
          "0",
          std::to_string(correct)};
}

// As the game counts: after every answer, the right or wrong counter and then the total score.
void play(SessionLogger& logger, int right, int wrong) {
  int score = 0;
  // Right answers come first: play(log, 2, 1) sets the score to 1, 2 and 2. With 0 and 0 no
  // counter is touched at all, and the row must still show zeros.
  for (int i = 0; i < right + wrong; ++i) {
    const bool is_right = i < right;
    logger.increment(is_right ? "correct_actions" : "wrong_actions");
    score += is_right ? 1 : 0;
    logger.set_metric("score", score);
  }
}

// Counts line feeds, so an unfinished last line does not count, while a line break inside a quoted
// field would.
int count_lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Tries to create a file instead of reading the mode, since root passes the permission bits and an
// immutable folder refuses in spite of them. Because of O_EXCL a .probe that already exists also
// gives false.
bool can_create_in(const fs::path& dir) {
  const fs::path probe = dir / ".probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// For a folder or a plain file.
bool set_immutable(const fs::path& dir, bool immutable) {
  // Opening for reading is enough for both ioctls and still works on something immutable, so the
  // same function can take the attribute off again.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  int flags = 0;
  // The flags are read first because FS_IOC_SETFLAGS replaces the whole set; setting the one bit
  // alone would clear the others. Where the file system does not know these calls, the result is
  // false.
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

// One call of the logger's after_write, its file relative to the test's root folder.
struct Handed {
  // The members own their data, so the calls can be compared after the hook has returned.
  fs::path file;
  std::string header;
  std::string records;
  bool operator==(const Handed&) const = default;
};

// GoogleTest prints a failed comparison through this. A header of 0 bytes means that the write
// added none.
std::ostream& operator<<(std::ostream& out, const Handed& h) {
  return out << h.file << ", header of " << h.header.size() << " bytes, records " << h.records;
}

// Each test begins with an empty root. The folder for the logs lies two levels below it and is not
// created, which leaves that to the logger or the test. Loggers built from options() hold the
// fixture's `this` in their callbacks, so they must not outlive it.
class SessionLogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "session_log_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    dir = root / "program" / "session_logs";
  }

  void TearDown() override {
    // The locks come off before the removal, since a read-only folder does not let its entries be
    // deleted. Some tests call TearDown() and SetUp() themselves, so the list may name paths of an
    // earlier root that are gone; make_writable() ignores them.
    for (const fs::path& locked : read_only_) {
      make_writable(locked);
    }
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // The clock reads `now` at the moment of the call, so a test assigns it just before start() or
  // finish(). Error texts are joined in one stream, where count_lines() gives the number of
  // reports. No fallback folder is set; tests that want one add it.
  SessionLoggerOptions options(const fs::path& log_dir) {
    SessionLoggerOptions o;
    o.log_dir = log_dir;
    o.clock = [this] { return now; };
    o.errors = [this](std::string_view line) { errors << line; };
    o.after_write = [this](const WrittenRecords&) { ++writes; };
    return o;
  }

  // The returned object is built directly in the caller's variable, so the logger need not be
  // movable.
  SessionLogger logger(const std::string& game_key = GAME) {
    return SessionLogger(game_key, options(dir));
  }

  fs::path csv() const { return dir / (GAME + "_sessions.csv"); }

  // One whole session from `start` to `end` with the answers given; nothing may throw, whatever
  // the file system does.
  void session(SessionLogger& log, LocalTime start, LocalTime end, int right, int wrong,
               const std::string& status = "stopped") {
    // `now` is left at `end`, so a later start() without a new time begins there.
    EXPECT_NO_THROW({
      now = start;
      log.start();
      play(log, right, wrong);
      now = end;
      log.finish(status);
    });
  }

  // Root ignores permission bits, so where clearing the write bits does not stop root the
  // folder gets the immutable attribute (what chattr +i sets; ext4, xfs, btrfs). False when
  // neither works here, for example on overlayfs or without CAP_LINUX_IMMUTABLE.
  bool make_read_only(const fs::path& folder) {
    // Noted before anything is tried, so that TearDown() also undoes an attempt that went only
    // half way, such as a changed mode without the attribute.
    read_only_.push_back(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    if (!can_create_in(folder)) {
      return true;
    }
    return set_immutable(folder, true) && !can_create_in(folder);
  }

  // A file of mode 0444; root gets the immutable attribute as well. False where neither stops
  // writing.
  bool make_file_read_only(const fs::path& file) {
    read_only_.push_back(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // access() grants root the write in spite of mode 0444; the attribute is needed just in that
    // case.
    if (::access(file.c_str(), W_OK) != 0) {
      return true;
    }
    return set_immutable(file, true);
  }

  // The attribute has to go first, because an immutable folder refuses a change of mode. Failures
  // are ignored, so the call also suits a path that was not locked or no longer exists.
  static void make_writable(const fs::path& folder) {
    set_immutable(folder, false);
    std::error_code ec;
    fs::permissions(folder,
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec,
                    ec);
  }

  fs::path root;
  fs::path dir;
  // The time the logger's clock returns. A test that leaves it alone gets sessions that start and
  // end at 10:00:00 and last 0 seconds.
  LocalTime now = at(10, 0, 0);
  std::ostringstream errors;
  // Counts calls of after_write, so one per successful write and not one per record: two kept
  // records flushed together add 1. It stays at 0 in tests that replace the hook.
  int writes = 0;

 private:
  std::vector<fs::path> read_only_;
};

TEST_F(SessionLogFiles, CompletedGameMakesANewFileWithHeaderAndRecord) {
  SessionLogger log = logger();
  now = at(10, 2, 7, 300);
  log.start();
  EXPECT_TRUE(fs::is_directory(dir));
  play(log, 71, 9);
  now = at(10, 31, 55, 600);
  log.finish("completed");

  // From 10:02:07.300 to 10:31:55.600 is 29 minutes and 48.3 seconds, which gives 1788. The
  // milliseconds are dropped from both printed times as well.
  EXPECT_EQ(read_bytes(csv()),
            HEADER +
                "tollen_50_everyday_problem_solving,completed,2025-03-14T10:02:07,"
                "2025-03-14T10:31:55,1788,ko,0,71,9,0,0,71\r\n");
  EXPECT_EQ(python_rows(csv()),
            to_json({HEADER_ROW, record("completed", "2025-03-14T10:02:07", "2025-03-14T10:31:55",
                                        "1788", 71, 9)}));
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(errors.str(), "");
  // finish() takes the logger back to the state before any start: no start time, no counters and
  // no descriptive values.
  EXPECT_FALSE(log.active());
  EXPECT_FALSE(log.started_at().has_value());
  EXPECT_TRUE(log.metrics().empty());
  EXPECT_TRUE(log.metadata().empty());
}

TEST_F(SessionLogFiles, HeaderOnlyInAFileThatFinishCreates) {
  const std::string row =
      GAME + ",stopped,2025-03-14T10:00:00,2025-03-14T10:00:05,5,ko,0,0,0,0,0,0\r\n";
  struct Case {
    const char* name;
    // nullopt leaves no file at all, while an empty string makes one of zero bytes. The difference
    // matters, because even an empty existing file gets no header.
    std::optional<std::string> existing;
    std::string expected;
  };
  const Case cases[] = {
      {"missing", std::nullopt, HEADER + row},
      {"empty", "", row},
      {"foreign content", "anything,at all\r\n", "anything,at all\r\n" + row},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (c.existing) {
      write_bytes(csv(), *c.existing);
    }
    SessionLogger log = logger();
    session(log, at(10, 0, 0), at(10, 0, 5), 0, 0);
    EXPECT_EQ(read_bytes(csv()), c.expected) << c.name;
  }
}

TEST_F(SessionLogFiles, DurationIsTruncatedTowardZero) {
  struct Case {
    LocalTime start;
    LocalTime end;
    std::string started;
    std::string ended;
    std::string duration;
  };
  // The exact difference is cut, not the difference of the printed seconds: 0.9 to 2.1 is 1.2
  // seconds and gives 1, though the printed times are 2 apart. Negative spans are cut toward zero
  // too: -0.4 gives 0 and not -1, and 02:59:59.5 back to 02:00:10 is -3589.5, which gives -3589.
  const Case cases[] = {
      {at(10, 0, 0, 900), at(10, 0, 2, 100), "2025-03-14T10:00:00", "2025-03-14T10:00:02", "1"},
      {at(10, 0, 0, 0), at(10, 0, 59, 999), "2025-03-14T10:00:00", "2025-03-14T10:00:59", "59"},
      {at(10, 0, 0, 500), at(10, 0, 0, 500), "2025-03-14T10:00:00", "2025-03-14T10:00:00", "0"},
      // The clock set back during the session.
      {at(2, 30, 0, 400), at(2, 30, 0, 0), "2025-03-14T02:30:00", "2025-03-14T02:30:00", "0"},
      {at(2, 59, 59, 500), at(2, 0, 10, 0), "2025-03-14T02:59:59", "2025-03-14T02:00:10", "-3589"},
      {at(23, 59, 59, 999), at(0, 0, 0, 0) + std::chrono::days{1}, "2025-03-14T23:59:59",
       "2025-03-15T00:00:00", "0"},
  };
  Rows expected{HEADER_ROW};
  // One logger writes all the cases into one file, so the expected rows gather below a single
  // header and are compared at the end.
  SessionLogger log = logger();
  for (const auto& c : cases) {
    now = c.start;
    log.start();
    now = c.end;
    log.finish("stopped");
    expected.push_back(record("stopped", c.started, c.ended, c.duration, 0, 0));
  }
  EXPECT_EQ(python_rows(csv()), to_json(expected));
}

TEST_F(SessionLogFiles, GuardsAndRestarts) {
  SessionLogger log = logger();
  // Before any start: counting, finishing and descriptive values do nothing.
  log.increment("correct_actions");
  log.set_metric("score", 5);
  log.set_metadata("language", "en");
  log.finish("stopped");
  EXPECT_TRUE(log.metrics().empty());
  EXPECT_TRUE(log.metadata().empty());
  // A finish without a start does not even create the file.
  EXPECT_FALSE(fs::exists(csv()));

  now = at(9, 0, 0);
  log.start();
  play(log, 3, 2);
  EXPECT_EQ(log.metrics().at("correct_actions"), 3);
  // Starting again drops the earlier part without a record.
  session(log, at(9, 10, 0), at(9, 20, 0), 1, 1);
  now = at(9, 30, 0);
  log.finish("completed");
  log.increment("correct_actions");

  // The 600 seconds run from the second start at 09:10, and 1 and 1 are that session's answers
  // alone, not added to the earlier 3 and 2. The finish at 09:30 finds no session open and adds no
  // row, so one write is counted.
  EXPECT_EQ(python_rows(csv()), to_json({HEADER_ROW, record("stopped", "2025-03-14T09:10:00",
                                                            "2025-03-14T09:20:00", "600", 1, 1)}));
  EXPECT_EQ(writes, 1);
}

TEST_F(SessionLogFiles, CountsSaturateAtTheLimitsInsteadOfWrapping) {
  constexpr long long MAX = std::numeric_limits<long long>::max();
  constexpr long long MIN = std::numeric_limits<long long>::min();
  SessionLogger log = logger();
  log.start();
  // The limits hold in both directions. The pair MIN and MAX has opposite signs and cannot
  // overflow, so its exact sum, -1, must come out; judging by the size of the operands alone would
  // get it wrong.
  const struct {
    long long first;
    long long then;
    long long expected;
  } cases[] = {{MAX, 1, MAX}, {MAX - 1, 1, MAX}, {MIN, -1, MIN}, {MIN, MAX, -1}, {-5, 3, -2}};
  for (const auto& c : cases) {
    log.set_metric("restarts", c.first);
    log.increment("restarts", c.then);
    EXPECT_EQ(log.metrics().at("restarts"), c.expected) << c.first << " + " << c.then;
  }
}

TEST_F(SessionLogFiles, TwoGamesGiveTwoRecordsInOneFile) {
  SessionLogger log = logger();
  session(log, at(14, 0, 0), at(14, 3, 20), 2, 1);
  // No answers are given here, so the zeros in the second row show that the first session's 2
  // right and 1 wrong were not carried over.
  session(log, at(14, 5, 0), at(14, 5, 1), 0, 0);

  EXPECT_EQ(python_rows(csv()),
            to_json({HEADER_ROW,
                     record("stopped", "2025-03-14T14:00:00", "2025-03-14T14:03:20", "200", 2, 1),
                     record("stopped", "2025-03-14T14:05:00", "2025-03-14T14:05:01", "1", 0, 0)}));
}

TEST_F(SessionLogFiles, LanguageAndKeysOutsideTheColumns) {
  SessionLogger log = logger();
  log.start("en");
  // Keys without a column are accepted and can be read back while the session runs, but they leave
  // no trace in the row, which keeps its twelve fields.
  log.set_metric("bonus", 7);
  log.increment("levels_cleared", 3);
  log.set_metadata("player", "kim");
  EXPECT_EQ(log.metrics().at("bonus"), 7);
  EXPECT_EQ(log.metadata().at("player"), "kim");
  log.finish("stopped");

  EXPECT_EQ(read_bytes(csv()), HEADER + GAME +
                                   ",stopped,2025-03-14T10:00:00,2025-03-14T10:00:00,0,en,3,0,0,"
                                   "0,0,0\r\n");
}

TEST_F(SessionLogFiles, FieldsWithSeparatorsAreQuoted) {
  struct Case {
    std::string game_key;
    std::string status;
    std::string written;  // the game and status fields as they reach the disk
  };
  // A comma, a quote, a CR or an LF puts the whole field in quotes, and quotes inside it are
  // doubled: say "hi" becomes "say ""hi""". A CR alone is enough. Korean letters need no quotes,
  // and an empty status leaves nothing between its commas.
  const Case cases[] = {
      {"plain", "stopped", "plain,stopped"},
      {"with,comma", "stopped", "\"with,comma\",stopped"},
      {"say \"hi\"", "stopped", "\"say \"\"hi\"\"\",stopped"},
      {"two\nlines", "cr\rhere", "\"two\nlines\",\"cr\rhere\""},
      {"슬기", "", "슬기,"},
  };
  for (const auto& c : cases) {
    SessionLogger log(c.game_key, options(dir));
    log.start("ko");
    log.finish(c.status);
    // The path is asked of the logger, not put together here, since the key may hold quotes or
    // line breaks. Each key gets a file of its own, so a header is expected every time.
    const std::string bytes = read_bytes(log.file_path());
    EXPECT_EQ(bytes,
              HEADER + c.written + ",2025-03-14T10:00:00,2025-03-14T10:00:00,0,ko,0,0,0,0,0,0\r\n")
        << c.game_key;
    EXPECT_EQ(python_rows(log.file_path()),
              to_json({HEADER_ROW,
                       {c.game_key, c.status, "2025-03-14T10:00:00", "2025-03-14T10:00:00", "0",
                        "ko", "0", "0", "0", "0", "0", "0"}}))
        << c.game_key;
  }
}

TEST_F(SessionLogFiles, AfterWriteSeesTheRecordOnDisk) {
  SessionLoggerOptions o = options(dir);
  std::string seen;
  // The file is read inside the hook. Comparing that with the file after finish() shows that the
  // record was complete by then and that nothing was added later.
  o.after_write = [&](const WrittenRecords&) { seen = read_bytes(csv()); };
  SessionLogger log(GAME, std::move(o));
  log.start();
  log.finish("stopped");
  EXPECT_EQ(seen, read_bytes(csv()));
  EXPECT_NE(seen.find(",stopped,"), std::string::npos);
}

// The hook gets exactly what each write added to the file: the header only from the write that
// made the file, and records kept from a failed attempt together with the next one.
TEST_F(SessionLogFiles, AfterWriteIsHandedExactlyTheBytesWritten) {
  const std::string first =
      GAME + ",stopped,2025-03-14T10:00:00,2025-03-14T10:00:05,5,ko,0,1,0,0,0,1\r\n";
  const std::string second =
      GAME + ",stopped,2025-03-14T10:01:00,2025-03-14T10:01:05,5,ko,0,0,2,0,0,0\r\n";
  // What stands in the way, or in the file's place, before the first session. For unwritable_file
  // a folder is put at the file's path, which stops root as well and needs no change of
  // permissions.
  enum class Before { missing, empty, foreign, blocked_folder, unwritable_file };
  const fs::path name = GAME + "_sessions.csv";
  const fs::path program = fs::path("program") / "session_logs" / name;
  const fs::path user = fs::path("user") / "session_logs" / name;
  struct Case {
    const char* name;
    Before before;
    std::vector<Handed> expected;
  };
  // One entry stands for one successful write, not for one session: the blocked folder lets the
  // first finish write nothing, so a single call later brings both rows under one header.
  const std::vector<Case> cases = {
      {"a missing file", Before::missing, {{program, HEADER, first}, {program, "", second}}},
      {"an empty file", Before::empty, {{program, "", first}, {program, "", second}}},
      {"a file of other content", Before::foreign, {{program, "", first}, {program, "", second}}},
      {"a folder blocked at the first finish",
       Before::blocked_folder,
       {{program, HEADER, first + second}}},
      {"a file that the user's folder stands in for",
       Before::unwritable_file,
       {{user, HEADER, first}, {user, "", second}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a new root. `dir` changes with it, so paths and options have to be taken
    // after SetUp(); the error text and the write count carry on from case to case.
    TearDown();
    SetUp();
    fs::create_directories(dir);
    const std::string existing = c.before == Before::foreign ? "anything,at all\r\n" : "";
    if (c.before == Before::empty || c.before == Before::foreign) {
      write_bytes(csv(), existing);
    }
    if (c.before == Before::blocked_folder) {
      fs::remove_all(dir);
      write_bytes(dir, "not a folder");
    }
    if (c.before == Before::unwritable_file) {
      fs::create_directories(csv());
    }
    SessionLoggerOptions o = options(dir);
    o.fallback_dir = c.before == Before::unwritable_file ? root / "user" / "session_logs" : "";
    std::vector<Handed> handed;
    o.after_write = [&](const WrittenRecords& written) {
      // Stored relative to the root, whose name differs from case to case, so the expected paths
      // can be written down beforehand.
      handed.push_back({fs::relative(written.file, root), std::string(written.header),
                        std::string(written.records)});
    };
    SessionLogger log(GAME, std::move(o));
    session(log, at(10, 0, 0), at(10, 0, 5), 1, 0);
    if (c.before == Before::blocked_folder) {
      EXPECT_TRUE(handed.empty());
      // With the plain file out of the way, the next finish can make the folder and write the kept
      // record together with its own.
      fs::remove(dir);
    }
    session(log, at(10, 1, 0), at(10, 1, 5), 0, 2);
    EXPECT_EQ(handed, c.expected);
    // Puts together what was there before and everything the hook was handed; the file must equal
    // that byte for byte. The file is taken from the last call, because with a fallback the rows
    // are in the user's folder.
    std::string added = existing;
    for (const Handed& h : handed) {
      added += h.header + h.records;
    }
    EXPECT_EQ(read_bytes(handed.empty() ? csv() : root / handed.back().file), added);
  }
}

// A hook that throws costs nothing: the records are on disk and none is kept to write again.
TEST_F(SessionLogFiles, AThrowingAfterWriteKeepsNothing) {
  SessionLoggerOptions o = options(dir);
  o.after_write = [](const WrittenRecords&) { throw std::runtime_error("page gone"); };
  SessionLogger log(GAME, std::move(o));
  session(log, at(11, 0, 0), at(11, 0, 5), 1, 0);
  session(log, at(11, 1, 0), at(11, 1, 5), 0, 1);
  EXPECT_EQ(log.pending_count(), 0u);
  // The header and two rows make 3 lines. Had the first record been kept after the throw, the
  // second finish would have written it again and made 4.
  EXPECT_EQ(count_lines(read_bytes(csv())), 3);
  EXPECT_EQ(errors.str(), "");
}

// Failures below: the game goes on, the record waits in memory, one line per failed attempt
// names the path and the reason, and once the cause is gone every record reaches the file,
// whole and in order.

TEST_F(SessionLogFiles, FolderBlockedByAFile) {
  // This is the parent of the log folder, so making the folder fails with ENOTDIR, while the
  // report has to name the log folder itself.
  const fs::path blocker = root / "program";
  write_bytes(blocker, "not a folder");
  SessionLogger log = logger();
  session(log, at(8, 0, 0), at(8, 1, 0), 1, 0);
  EXPECT_EQ(log.pending_count(), 1u);
  EXPECT_EQ(count_lines(errors.str()), 1);
  EXPECT_NE(errors.str().find(dir.string()), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find(std::strerror(ENOTDIR)), std::string::npos) << errors.str();

  session(log, at(8, 2, 0), at(8, 3, 0), 0, 2);
  EXPECT_EQ(log.pending_count(), 2u);
  // The second attempt has two records waiting and still reports once: lines count attempts, not
  // records.
  EXPECT_EQ(count_lines(errors.str()), 2);
  EXPECT_EQ(writes, 0);

  fs::remove(blocker);
  // Works with no session open. Both records go out in a single write, hence one call of the hook,
  // and success adds no line to the errors.
  log.flush_pending();
  EXPECT_EQ(log.pending_count(), 0u);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(count_lines(errors.str()), 2);
  EXPECT_EQ(python_rows(csv()),
            to_json({HEADER_ROW,
                     record("stopped", "2025-03-14T08:00:00", "2025-03-14T08:01:00", "60", 1, 0),
                     record("stopped", "2025-03-14T08:02:00", "2025-03-14T08:03:00", "60", 0, 2)}));
}

TEST_F(SessionLogFiles, ReadOnlyFolder) {
  fs::create_directories(dir);
  if (!make_read_only(dir)) {
    GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
  }
  SessionLogger log = logger();
  session(log, at(11, 0, 0), at(11, 0, 30), 0, 0);
  EXPECT_EQ(log.pending_count(), 1u);
  EXPECT_FALSE(fs::exists(csv()));
  EXPECT_EQ(count_lines(errors.str()), 1);
  EXPECT_NE(errors.str().find(csv().string()), std::string::npos) << errors.str();

  make_writable(dir);
  // There is no flush_pending() here: the next finish takes the kept record along and writes it
  // ahead of its own.
  session(log, at(11, 1, 0), at(11, 2, 0), 4, 0, "completed");
  EXPECT_EQ(log.pending_count(), 0u);
  EXPECT_EQ(
      python_rows(csv()),
      to_json({HEADER_ROW,
               record("stopped", "2025-03-14T11:00:00", "2025-03-14T11:00:30", "30", 0, 0),
               record("completed", "2025-03-14T11:01:00", "2025-03-14T11:02:00", "60", 4, 0)}));
}

TEST_F(SessionLogFiles, DirectoryInTheFilesPlace) {
  fs::create_directories(csv());
  SessionLogger log = logger();
  // The minute is also the number of right answers, so the rows differ and their order in the file
  // can be checked.
  for (int minute = 0; minute < 2; ++minute) {
    session(log, at(12, minute, 0), at(12, minute, 10), minute, 1);
  }
  EXPECT_EQ(log.pending_count(), 2u);
  EXPECT_EQ(count_lines(errors.str()), 2);
  EXPECT_NE(errors.str().find(csv().string() + ": " + std::strerror(EISDIR)), std::string::npos)
      << errors.str();

  fs::remove(csv());
  session(log, at(12, 5, 0), at(12, 5, 10), 0, 0);
  EXPECT_EQ(log.pending_count(), 0u);
  EXPECT_EQ(python_rows(csv()),
            to_json({HEADER_ROW,
                     record("stopped", "2025-03-14T12:00:00", "2025-03-14T12:00:10", "10", 0, 1),
                     record("stopped", "2025-03-14T12:01:00", "2025-03-14T12:01:10", "10", 1, 1),
                     record("stopped", "2025-03-14T12:05:00", "2025-03-14T12:05:10", "10", 0, 0)}));
}

TEST_F(SessionLogFiles, ProgramEndWithTheCauseStillThereDoesNotThrow) {
  fs::create_directories(dir);
  fs::create_symlink("/dev/full", csv());
  EXPECT_NO_THROW({
    SessionLogger log = logger();
    log.start();
    log.finish("stopped");
  });
  // One line comes from finish() and one from the destructor, which tries again as the block ends.
  // An exception there would end the program, because destructors are noexcept unless declared
  // otherwise.
  EXPECT_EQ(count_lines(errors.str()), 2);
  EXPECT_EQ(writes, 0);
}

// Finishes with a file-size limit in force, which makes write(2) stop part-way, as a disk that
// fills up in the middle of a record does.
void finish_with_size_limit(SessionLogger& log, std::size_t limit_bytes) {
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Writing past the limit raises SIGXFSZ, which kills the process by default. While it is
  // ignored, write() returns a short count or an error instead, which is what the logger has to
  // cope with.
  const auto old_signal = ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old_limit;
  // Only the soft limit is lowered, since an unprivileged process may raise that again but not the
  // hard one. It binds the whole process, so it is put back straight after finish().
  limit.rlim_cur = static_cast<rlim_t>(limit_bytes);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  EXPECT_NO_THROW(log.finish("completed"));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_signal);
}

TEST_F(SessionLogFiles, FullDiskThenTheRecordIsWrittenAtProgramEnd) {
  {
    SessionLogger log = logger();
    now = at(13, 0, 0);
    log.start();
    play(log, 2, 2);
    now = at(13, 0, 40);
    // No room for a single byte, as on a full disk.
    finish_with_size_limit(log, 0);
    EXPECT_EQ(log.pending_count(), 1u);
    EXPECT_NE(errors.str().find(csv().string() + ": only 0 of"), std::string::npos) << errors.str();
    // The file comes into being with its content or not at all, so no empty file is left that a
    // later write would take for an existing one and give no header.
    EXPECT_FALSE(fs::exists(csv()));
    EXPECT_EQ(writes, 0);
  }
  // The block's end ran the destructor, which wrote the kept record. The single error line is that
  // of the failed finish.
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(count_lines(errors.str()), 1);
  EXPECT_EQ(python_rows(csv()), to_json({HEADER_ROW, record("completed", "2025-03-14T13:00:00",
                                                            "2025-03-14T13:00:40", "40", 2, 2)}));
}

TEST_F(SessionLogFiles, ShortWriteIsLeftInPlaceAndTheRecordWrittenWholeAfterIt) {
  const std::vector<std::string> earlier =
      record("stopped", "2025-03-14T15:00:00", "2025-03-14T15:00:01", "1", 0, 0);
  const std::vector<std::string> cut =
      record("completed", "2025-03-14T15:01:00", "2025-03-14T15:02:00", "60", 3, 0);
  const std::vector<std::string> other =
      record("stopped", "2025-03-14T15:01:30", "2025-03-14T15:01:40", "10", 1, 0);
  // The bytes of the row called `cut` above, needed because the write stops in the middle of them.
  // Both have to describe the same session.
  const std::string cut_bytes =
      GAME + ",completed,2025-03-14T15:01:00,2025-03-14T15:02:00,60,ko,0,3,0,0,0,3\r\n";
  for (const bool file_exists : {true, false}) {
    SCOPED_TRACE(file_exists ? "appended to a file" : "a new file");
    fs::remove_all(dir);
    errors.str("");
    SessionLogger log = logger();
    if (file_exists) {
      session(log, at(15, 0, 0), at(15, 0, 1), 0, 0);
    }
    const std::string before = file_exists ? read_bytes(csv()) : "";

    now = at(15, 1, 0);
    log.start();
    play(log, 3, 0);
    now = at(15, 2, 0);
    // The limit is a file size, not a number of bytes per write, so the length already there is
    // added to leave room for exactly 20 more. For a new file `before` is empty and the limit is
    // 20, which falls within the header.
    finish_with_size_limit(log, before.size() + 20);
    EXPECT_EQ(log.pending_count(), 1u);
    EXPECT_NE(errors.str().find(csv().string() + ": only 20 of"), std::string::npos)
        << errors.str();
    if (!file_exists) {
      // A new file is made whole or not at all: the cut bytes went to a file of its own.
      EXPECT_FALSE(fs::exists(csv()));
      log.flush_pending();
      EXPECT_EQ(python_rows(csv()), to_json({HEADER_ROW, cut}));
      continue;
    }
    // Never taken back: another copy may have appended after the cut line meanwhile.
    EXPECT_EQ(read_bytes(csv()), before + cut_bytes.substr(0, 20));
    // A second logger in the same process plays the other copy. It finds the file ending without a
    // line break and puts one before its own row, so its record does not run on from the cut one.
    SessionLogger other_copy = logger();
    session(other_copy, at(15, 1, 30), at(15, 1, 40), 1, 0);
    log.flush_pending();
    EXPECT_EQ(log.pending_count(), 0u);
    EXPECT_EQ(read_bytes(csv()), before + cut_bytes.substr(0, 20) + "\r\n" + GAME +
                                     ",stopped,2025-03-14T15:01:30,2025-03-14T15:01:40,10,ko,0,1,"
                                     "0,0,0,1\r\n" +
                                     cut_bytes);
    // The cut line stays as a row with the single field tollen_50_everyday_p, its first 20 bytes.
    // The complete record follows after the other copy's, in the order of writing and not of the
    // session times.
    EXPECT_EQ(python_rows(csv()),
              to_json({HEADER_ROW, earlier, {cut_bytes.substr(0, 20)}, other, cut}));
  }
}

TEST_F(SessionLogFiles, UnwritableFileSendsTheRecordsToTheUserDataFolder) {
  const std::vector<std::string> first =
      record("stopped", "2025-03-14T16:00:00", "2025-03-14T16:00:10", "10", 1, 0);
  const std::vector<std::string> second =
      record("completed", "2025-03-14T16:01:00", "2025-03-14T16:02:00", "60", 2, 1);
  enum class Blocked { read_only_file, folder_in_its_place };
  for (const Blocked blocked : {Blocked::read_only_file, Blocked::folder_in_its_place}) {
    SCOPED_TRACE(blocked == Blocked::read_only_file ? "read-only file" : "folder in its place");
    TearDown();
    SetUp();
    writes = 0;
    errors.str("");
    const fs::path user_dir = root / "user" / "session_logs";
    const fs::path user_csv = user_dir / (GAME + "_sessions.csv");
    fs::create_directories(dir);
    if (blocked == Blocked::read_only_file) {
      // The header is already in the program's file, yet the file in the user's folder is new and
      // must get a header of its own.
      write_bytes(csv(), HEADER);
      if (!make_file_read_only(csv())) {
        GTEST_SKIP() << "this file system cannot make a file read-only for this user";
      }
    } else {
      fs::create_directories(csv());
    }
    SessionLoggerOptions with_fallback = options(dir);
    with_fallback.fallback_dir = user_dir;
    SessionLogger log(GAME, with_fallback);
    session(log, at(16, 0, 0), at(16, 0, 10), 1, 0);
    session(log, at(16, 1, 0), at(16, 2, 0), 2, 1, "completed");
    EXPECT_EQ(log.pending_count(), 0u);
    // One line says where the records went, and from where.
    EXPECT_EQ(count_lines(errors.str()), 1) << errors.str();
    EXPECT_NE(errors.str().find(csv().string() + ": "), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("the records now go to " + user_csv.string()), std::string::npos)
        << errors.str();
    // A notice is handed out once and then cleared, so a caller that asks repeatedly shows it a
    // single time.
    EXPECT_EQ(log.take_notice(), RecordsNotice::moved_to_fallback);
    EXPECT_EQ(log.take_notice(), std::nullopt);
    // The move lasts: the second session goes straight to the user's folder, which is why two
    // sessions leave one error line.
    EXPECT_EQ(log.log_dir(), user_dir);
    EXPECT_EQ(python_rows(user_csv), to_json({HEADER_ROW, first, second}));
    EXPECT_EQ(writes, 2);
  }
}

TEST_F(SessionLogFiles, RecordsThatCannotBeWrittenAtExitAreReportedLost) {
  fs::create_directories(csv());
  // A plain file where the fallback's parent should be keeps that folder from being made, so both
  // places fail, each for its own reason.
  write_bytes(root / "user", "a file where the user's folder would be");
  {
    SessionLoggerOptions with_fallback = options(dir);
    with_fallback.fallback_dir = root / "user" / "session_logs";
    SessionLogger log(GAME, with_fallback);
    session(log, at(17, 0, 0), at(17, 0, 5), 0, 1);
    session(log, at(17, 1, 0), at(17, 1, 5), 1, 0);
    EXPECT_EQ(log.pending_count(), 2u);
    ASSERT_EQ(count_lines(errors.str()), 2);
    // Both folders are named, each with its own cause.
    EXPECT_NE(errors.str().find(csv().string() + ": " + std::strerror(EISDIR)), std::string::npos)
        << errors.str();
    EXPECT_NE(errors.str().find((root / "user").string()), std::string::npos) << errors.str();
    // The number covers all the records waiting, not just the latest: the second finish adds one
    // to the one already kept.
    EXPECT_NE(errors.str().find("2 records kept to write later\n"), std::string::npos)
        << errors.str();
    // Emptied while the logger still lives, so that the checks after the block see what the
    // destructor reports and nothing else.
    errors.str("");
  }
  // The program's end is the last chance: nothing is kept any more, and the notice says so.
  EXPECT_EQ(count_lines(errors.str()), 1);
  EXPECT_EQ(errors.str().find("kept"), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find("2 records could not be written and are lost\n"), std::string::npos)
      << errors.str();
  EXPECT_EQ(writes, 0);
}

TEST_F(SessionLogFiles, ALinkInTheFilesPlaceIsNotWrittenThrough) {
  const std::vector<std::string> row =
      record("stopped", "2025-03-14T16:30:00", "2025-03-14T16:30:10", "10", 1, 0);
  const fs::path victim = root / "victim";
  const fs::path user_dir = root / "user" / "session_logs";
  for (const bool with_fallback : {true, false}) {
    SCOPED_TRACE(with_fallback ? "with the user's folder" : "without a folder to fall back to");
    fs::remove_all(root / "user");
    fs::remove_all(dir);
    fs::create_directories(dir);
    errors.str("");
    write_bytes(victim, "private\n");
    fs::create_symlink(victim, csv());
    SessionLoggerOptions o = options(dir);
    o.fallback_dir = with_fallback ? user_dir : fs::path();
    SessionLogger log(GAME, o);
    session(log, at(16, 30, 0), at(16, 30, 10), 1, 0);
    // Opening the file through the link would have appended the row here, to a file outside the
    // log folder.
    EXPECT_EQ(read_bytes(victim), "private\n");
    EXPECT_EQ(count_lines(errors.str()), 1) << errors.str();
    EXPECT_NE(errors.str().find(csv().string() + ": a symbolic link, not followed"),
              std::string::npos)
        << errors.str();
    // The link counts as a file that cannot be written: with a fallback the record goes there at
    // once, without one it waits in memory like any other.
    if (with_fallback) {
      EXPECT_EQ(log.pending_count(), 0u);
      EXPECT_EQ(python_rows(user_dir / (GAME + "_sessions.csv")), to_json({HEADER_ROW, row}));
    } else {
      EXPECT_EQ(log.pending_count(), 1u);
      EXPECT_NE(errors.str().find("1 record kept to write later"), std::string::npos)
          << errors.str();
    }
  }
}

TEST_F(SessionLogFiles, TheNextStartGoesOnWhereTheRecordsWent) {
  const std::string row =
      GAME + ",stopped,2025-03-14T10:00:00,2025-03-14T10:00:05,5,ko,0,0,0,0,0,0\r\n";
  enum class File { absent, header_only, rows, link_to_rows, folder };
  struct Case {
    const char* name;
    File user;
    File program;
    int program_age_seconds;  // how much older the program folder's file is than the user's
    bool goes_on_in_user_folder;
  };
  // The user's folder is chosen when its file is a plain file with rows and the program's file is
  // absent or strictly older. A tie goes to the program's folder, and a header alone, a link or a
  // folder counts as no rows. A negative age makes the program's file the newer one: -60 puts it a
  // minute ahead.
  const Case cases[] = {
      {"rows in the user's folder, none in the program's", File::rows, File::absent, 0, true},
      {"rows in the user's folder, an older file in the program's", File::rows, File::rows, 60,
       true},
      {"rows in the user's folder, a newer file in the program's", File::rows, File::rows, -60,
       false},
      {"both written at the same moment", File::rows, File::rows, 0, false},
      {"a header alone in the user's folder", File::header_only, File::absent, 0, false},
      {"a link in the user's folder", File::link_to_rows, File::absent, 0, false},
      {"a folder in the user's folder", File::folder, File::absent, 0, false},
      {"nothing in either", File::absent, File::absent, 0, false},
  };
  const auto make = [&](const fs::path& file, File kind) {
    fs::create_directories(file.parent_path());
    switch (kind) {
      case File::absent:
        break;
      case File::header_only:
        write_bytes(file, HEADER);
        break;
      case File::rows:
        write_bytes(file, HEADER + row);
        break;
      case File::link_to_rows:
        write_bytes(root / "elsewhere.csv", HEADER + row);
        fs::create_symlink(root / "elsewhere.csv", file);
        break;
      case File::folder:
        fs::create_directories(file);
        break;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const fs::path user_dir = root / "user" / "session_logs";
    const fs::path user_csv = user_dir / (GAME + "_sessions.csv");
    make(user_csv, c.user);
    make(csv(), c.program);
    if (c.user != File::absent && c.program != File::absent) {
      const auto moment = fs::last_write_time(user_csv);
      // Both times are set outright, so an age of 0 is an exact tie whatever time passed between
      // making the two files.
      fs::last_write_time(csv(), moment - std::chrono::seconds{c.program_age_seconds});
      fs::last_write_time(user_csv, moment);
    }
    EXPECT_EQ(SessionLogger::resume_log_dir(dir, user_dir, GAME),
              c.goes_on_in_user_folder ? user_dir : dir);
  }
  // Where there is no choice, there is none to make.
  write_bytes(csv(), HEADER);
  // Without a user's folder the program's is the answer whatever it holds, and with neither the
  // result is an empty path.
  EXPECT_EQ(SessionLogger::resume_log_dir(dir, "", GAME), dir);
  EXPECT_EQ(SessionLogger::resume_log_dir("", "", GAME), fs::path());
}

TEST_F(SessionLogFiles, ARunAfterAFallBackKeepsTheRecordsInOneFile) {
  // The first run finds a folder where its file would be and falls back; the next one, with the
  // folder gone, still writes beside the rows already in the user's folder.
  const fs::path user_dir = root / "user" / "session_logs";
  fs::create_directories(csv());
  for (int run = 0; run < 2; ++run) {
    // On the second run the user's file has a row and the program's file does not exist, so this
    // yields the user's folder.
    SessionLoggerOptions o = options(SessionLogger::resume_log_dir(dir, user_dir, GAME));
    o.fallback_dir = user_dir;
    SessionLogger log(GAME, o);
    session(log, at(9, run, 0), at(9, run, 30), run, 1);
    EXPECT_EQ(log.log_dir(), user_dir);
    // The second run begins in the user's folder and does not have to move there, so it has
    // nothing to tell.
    EXPECT_EQ(log.take_notice(),
              run == 0 ? std::optional(RecordsNotice::moved_to_fallback) : std::nullopt);
    // From here on the program's folder could be written again, so the second run stays away from
    // it solely because of what resume_log_dir() returned.
    fs::remove_all(csv());
  }
  EXPECT_FALSE(fs::exists(csv()));
  EXPECT_EQ(python_rows(user_dir / (GAME + "_sessions.csv")),
            to_json({HEADER_ROW,
                     record("stopped", "2025-03-14T09:00:00", "2025-03-14T09:00:30", "30", 0, 1),
                     record("stopped", "2025-03-14T09:01:00", "2025-03-14T09:01:30", "30", 1, 1)}));
}

TEST_F(SessionLogFiles, WithoutAFolderTheRecordsAreKeptInMemoryAndTheirLossToldOnce) {
  // Run in the test's folder: a file made relative to the working folder would show here.
  const fs::path working = fs::current_path();
  // The working folder belongs to the whole process, so it is put back before the checks that
  // follow the block.
  fs::current_path(root);
  {
    SessionLogger log(GAME, options(""));
    // The lack of a folder is reported by the constructor, before any session has run.
    EXPECT_EQ(count_lines(errors.str()), 1);
    EXPECT_NE(errors.str().find("records cannot be kept"), std::string::npos) << errors.str();
    EXPECT_EQ(log.take_notice(), RecordsNotice::no_folder);
    EXPECT_EQ(log.take_notice(), std::nullopt);
    session(log, at(7, 0, 0), at(7, 0, 10), 1, 0);
    session(log, at(7, 1, 0), at(7, 1, 10), 0, 1);
    EXPECT_EQ(log.pending_count(), 2u);
    // Still the constructor's line alone: a finish without a folder keeps its record and reports
    // nothing. The second line comes from the destructor, with the number lost.
    EXPECT_EQ(count_lines(errors.str()), 1) << errors.str();
  }
  fs::current_path(working);
  EXPECT_EQ(count_lines(errors.str()), 2) << errors.str();
  EXPECT_NE(errors.str().find("2 records could not be written and are lost\n"), std::string::npos)
      << errors.str();
  EXPECT_EQ(writes, 0);
  // Counts the entries of the root; even the usual log folder was not made.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 0);
}

TEST_F(SessionLogFiles, TheProgramsEndSaysOnceWhatBecameOfTheRecords) {
  struct Case {
    const char* name;
    int finished_before;  // sessions finished, and kept, before the program ends
    bool open_at_end;
    std::string said_at_end;
  };
  // An open session counts as one more record: two kept and one open make 3. The wording has to
  // agree in number, "is lost" for one and "are lost" for several.
  const Case cases[] = {
      {"a session open at the end", 0, true, "1 record could not be written and is lost\n"},
      {"kept records and an open one", 2, true, "3 records could not be written and are lost\n"},
      {"kept records alone", 1, false, "1 record could not be written and is lost\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    // A folder at the file's path makes each attempt in this round fail, including the last one
    // from close().
    fs::create_directories(csv());
    errors.str("");
    {
      SessionLogger log = logger();
      for (int i = 0; i < c.finished_before; ++i) {
        session(log, at(6, i, 0), at(6, i, 5), 0, 0);
      }
      EXPECT_EQ(count_lines(errors.str()), c.finished_before);
      // Drops the lines of the finishes above, one for each, so that what remains at the end is
      // the report of close().
      errors.str("");
      if (c.open_at_end) {
        log.start();
      }
      // Finishes the open session with this status, tries to write everything and gives up what
      // cannot be written. With nothing left pending, the destructor has no reason to report
      // again.
      log.close("stopped");
      EXPECT_EQ(log.pending_count(), 0u);
    }
    // One line, from close(); the end of the logger adds none.
    EXPECT_EQ(count_lines(errors.str()), 1) << errors.str();
    EXPECT_EQ(errors.str().find("kept"), std::string::npos) << errors.str();
    EXPECT_TRUE(errors.str().ends_with(c.said_at_end)) << errors.str();
  }
  // Where the records can be written, close() writes them and says nothing.
  fs::remove_all(dir);
  errors.str("");
  now = at(10, 0, 0);
  SessionLogger log = logger();
  log.start();
  log.close("stopped");
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(python_rows(csv()), to_json({HEADER_ROW, record("stopped", "2025-03-14T10:00:00",
                                                            "2025-03-14T10:00:00", "0", 0, 0)}));
}

TEST_F(SessionLogFiles, AStartRemovesTheStrayTemporaryFilesOfKilledWriters) {
  const fs::path user_dir = root / "user" / "session_logs";
  // A dot, the file's name, another dot and six characters. With an x appended there are seven,
  // which is no longer the pattern, and such a file must stay.
  const std::string stray = "." + GAME + "_sessions.csv.Ab12Cd";
  // The system's real time, hiding the fixture's member of the same name; the files' time stamps
  // are set from it.
  const std::time_t now = std::time(nullptr);
  for (const fs::path& folder : {dir, user_dir}) {
    fs::create_directories(folder);
    // Both files are made equally old, 90 seconds, so that the name alone can decide which one is
    // removed.
    for (const auto& [name, age] : {std::pair{stray, 90}, std::pair{stray + "x", 90}}) {
      write_bytes(folder / name, "half a header");
      const timespec times[2] = {{now - age, 0}, {now - age, 0}};
      ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
  }
  SessionLoggerOptions o = options(dir);
  o.fallback_dir = user_dir;
  // Constructing the logger is enough, no session is started, and the fallback folder is tidied
  // along with the main one.
  const SessionLogger log(GAME, o);
  for (const fs::path& folder : {dir, user_dir}) {
    EXPECT_FALSE(fs::exists(folder / stray)) << folder;
    EXPECT_TRUE(fs::exists(folder / (stray + "x"))) << folder;
  }
}

TEST_F(SessionLogFiles, ConcurrentWritersAlwaysLeaveTheHeaderFirst) {
  // Copies of the program finishing at the same moment into a file none of them finds: the
  // file appears whole, header first, and every record of every copy is in it.
  constexpr int WRITERS = 6;
  constexpr int ROUNDS = 100;
  for (int round = 0; round < ROUNDS; ++round) {
    const fs::path round_dir = root / ("round" + std::to_string(round));
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0) << std::strerror(errno);
      // The child drops its copy of the write end at once: read() reports the end of a pipe only
      // when no process holds that end open, so one copy left in a child would keep the others
      // waiting.
      if (pid == 0) {
        ::close(gate[1]);
        char ignored = 0;
        // All start writing once the parent closes the gate's other end.
        const bool opened = ::read(gate[0], &ignored, 1) == 0;
        SessionLoggerOptions o;
        o.log_dir = round_dir;
        // The writer's number is both its minute and its count of right answers, so no two rows of
        // a round are alike and a lost or doubled one shows.
        o.clock = [writer] { return at(18, writer, 0); };
        o.errors = [](std::string_view) {};
        SessionLogger log(GAME, o);
        log.start();
        play(log, writer, 1);
        // The child then leaves through _exit(), which skips the fixture's clean-up that belongs
        // to the parent, and the logger's destructor too. A record still pending would not be
        // tried again, so the exit status reports it.
        log.finish("stopped");
        ::_exit(opened && log.pending_count() == 0 ? 0 : 1);
      }
      writers.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
  }
  for (int round = 0; round < ROUNDS; ++round) {
    const fs::path file = root / ("round" + std::to_string(round)) / (GAME + "_sessions.csv");
    const std::string text = read_bytes(file);
    ASSERT_EQ(text.substr(0, HEADER.size()), HEADER) << "round " << round << ":\n" << text;
    // Six records and the header make 7 lines; no field holds a line break, so lines and rows are
    // the same here.
    EXPECT_EQ(count_lines(text), WRITERS + 1) << text;
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
  }
  // Python's csv module reads every file: header, then one record per writer in any order.
  for (int round = 0; round < ROUNDS; round += 10) {
    // The rounds taken are 0, 10 and so on up to 90, ten files in all, as each one needs a run of
    // the Python tool.
    const fs::path file = root / ("round" + std::to_string(round)) / (GAME + "_sessions.csv");
    const std::string rows = python_rows(file);
    // Cutting the closing bracket off the JSON of the header alone leaves a prefix, and rfind()
    // from position 0 gives 0 just when the text begins with it.
    EXPECT_EQ(rows.rfind(to_json({HEADER_ROW}).substr(0, to_json({HEADER_ROW}).size() - 1), 0), 0u)
        << rows;
    for (int writer = 0; writer < WRITERS; ++writer) {
      const std::string minute =
          writer < 10 ? "0" + std::to_string(writer) : std::to_string(writer);
      const std::string started = "2025-03-14T18:" + minute + ":00";
      const std::string expected = to_json({record("stopped", started, started, "0", writer, 1)});
      // The outer brackets are cut off at both ends, which leaves the row's own array to be found
      // wherever the race has put it.
      EXPECT_NE(rows.find(expected.substr(1, expected.size() - 2)), std::string::npos) << rows;
    }
  }
}

TEST_F(SessionLogFiles, ChoiceOfTheLogFolder) {
  const fs::path fallback = root / "user data";
  const fs::path writable = root / "writable";
  const fs::path file = root / "file";
  fs::create_directories(writable);
  write_bytes(file, "");
  struct Case {
    fs::path preferred;
    fs::path fallback;
    fs::path chosen;
  };
  // A folder that does not exist yet is accepted, even several levels deep, when it can be made
  // below a writable one. A plain file as the folder, or on the way to it, leads to the fallback.
  // With no fallback the preferred path comes back although it cannot be used.
  const Case cases[] = {
      {writable, fallback, writable},
      {writable / "session_logs", fallback, writable / "session_logs"},
      {writable / "a" / "b" / "session_logs", fallback, writable / "a" / "b" / "session_logs"},
      {file, fallback, fallback},
      {file / "session_logs", fallback, fallback},
      {file / "session_logs", "", file / "session_logs"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SessionLogger::choose_log_dir(c.preferred, c.fallback), c.chosen) << c.preferred;
  }

  const fs::path locked = root / "installed";
  fs::create_directories(locked);
  if (!make_read_only(locked)) {
    GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
  }
  // Neither the locked folder nor a new one inside it will do, so both lead to the fallback; the
  // empty fallback again returns the preferred folder.
  EXPECT_EQ(SessionLogger::choose_log_dir(locked / "session_logs", fallback), fallback);
  EXPECT_EQ(SessionLogger::choose_log_dir(locked, fallback), fallback);
  EXPECT_EQ(SessionLogger::choose_log_dir(locked, ""), locked);
}

TEST(LocalNow, IsTheSystemClockInLocalTime) {
  // A zone given by rule, nine hours east of UTC, needs no zone database.
  const char* old_zone = std::getenv("TZ");
  // Copied before setenv(), which may make the pointer from getenv() invalid. nullopt records that
  // TZ was not set, so that it is removed afterwards and not left as an empty value.
  const std::optional<std::string> saved =
      old_zone != nullptr ? std::optional<std::string>(old_zone) : std::nullopt;
  ::setenv("TZ", "KST-9", 1);
  ::tzset();
  // Both clocks are read while the zone is in force, and the old zone is restored before the
  // check, so a failure does not carry the zone over to other tests.
  const auto system = std::chrono::system_clock::now();
  const LocalTime local = local_now();
  if (saved) {
    ::setenv("TZ", saved->c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  // A local time counts from the epoch as if the wall clock were UTC, so the difference is the
  // zone's offset. In TZ the sign is reversed, so KST-9 lies nine hours ahead. The two seconds
  // allow for rounding and for the moment between the two readings.
  const auto offset = local.time_since_epoch() - system.time_since_epoch();
  EXPECT_LT(std::chrono::abs(offset - std::chrono::hours{9}), std::chrono::seconds{2});
}

}  // namespace

}  // namespace seulgi
