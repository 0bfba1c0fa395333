/*
 * Tests how session records are appended to a CSV file on disk: which kinds of path are refused,
 * the permissions of a new file, the repair of a cut-off last line, and the clearing of old
 * temporaries. Each test works in a temporary folder of its own, made and removed by the fixture.
 * The first tests call the append and cleanup functions directly and compare the bytes on disk
 * with the result returned. The later ones spawn copies of a separate writer program, hold them at
 * a pipe until all are ready, then release them together to race or be killed. Some of those
 * copies run with a preloaded library that makes hard links fail.
 */
#include "record_files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/file_bytes.hpp"
#include "tests/python_tool.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";
const std::string GAME = "tollen_50_everyday_problem_solving";
const std::string ROW =
    GAME + ",stopped,2025-03-14T10:00:00,2025-03-14T10:00:05,5,ko,0,1,0,0,0,1\r\n";

// The JSON that tests/tools/read_csv.py prints for `lines`, each a record of plain fields.
std::string rows_json(const std::vector<std::string>& lines) {
  std::string out = "[";
  for (const std::string& line : lines) {
    // While only the opening bracket has been written the size is 1, which marks the first row;
    // later rows need a comma before them.
    out += out.size() == 1 ? "[\"" : ",[\"";
    for (const char c : line) {
      out += c == ',' ? std::string("\",\"") : std::string(1, c);
    }
    out += "\"]";
  }
  return out + "]";
}

std::string without_line_end(const std::string& line) {
  // With no line end in the text the search gives npos, and substr then returns the whole string.
  return line.substr(0, line.find_first_of("\r\n"));
}

class SessionFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "session_file_XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, and afterwards the
    // same string holds the folder's real name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    path = root / (GAME + "_sessions.csv");
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail a test that
    // passed.
    fs::remove_all(root, ec);
  }

  fs::path root;
  fs::path path;
};

// Each case puts something other than a regular file at the path, then checks both the reason
// given and that neither link target was touched. The folder case expects the system's own text
// for EISDIR, the others a fixed wording.
TEST_F(SessionFileOnDisk, WhatIsNoRegularFileIsRefusedAndNothingIsWrittenThroughIt) {
  const fs::path victim = root / "victim";
  const fs::path nowhere = root / "nowhere";
  struct Case {
    const char* name;
    void (*make)(const fs::path& path, const fs::path& victim, const fs::path& nowhere);
    std::string reason;
  };
  const Case cases[] = {
      {"a link to another file",
       [](const fs::path& p, const fs::path& v, const fs::path&) { fs::create_symlink(v, p); },
       "a symbolic link, not followed"},
      {"a link to nowhere",
       [](const fs::path& p, const fs::path&, const fs::path& n) { fs::create_symlink(n, p); },
       "a symbolic link, not followed"},
      {"a link to a device",
       [](const fs::path& p, const fs::path&, const fs::path&) {
         // Writing to this device fails with ENOSPC, so an append that followed the link would
         // report a different reason from the one expected.
         fs::create_symlink("/dev/full", p);
       },
       "a symbolic link, not followed"},
      {"a named pipe nobody reads",
       [](const fs::path& p, const fs::path&, const fs::path&) { ::mkfifo(p.c_str(), 0644); },
       "a named pipe, not a file"},
      {"a folder",
       [](const fs::path& p, const fs::path&, const fs::path&) { fs::create_directories(p); },
       std::strerror(EISDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewritten for every case, so that damage done in one case cannot show up in the next.
    write_bytes(victim, "private\n");
    c.make(path, victim, nowhere);
    const SessionFileAppend appended = append_to_session_file(path, HEADER, ROW);
    EXPECT_EQ(appended.failure, path.string() + ": " + c.reason);
    EXPECT_EQ(appended.bytes, "");
    EXPECT_EQ(appended.records_written, 0u);
    EXPECT_EQ(read_bytes(victim), "private\n");
    EXPECT_FALSE(fs::exists(nowhere));
    // Removes a link itself and not what it points to, leaving the path free for the next case.
    fs::remove_all(path);
  }
}

TEST_F(SessionFileOnDisk, APipeThatIsReadIsRefusedToo) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  // Opening without blocking lets the read end open before there is a writer; a plain open would
  // wait here for ever.
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const SessionFileAppend appended = append_to_session_file(path, HEADER, ROW);
  EXPECT_EQ(appended.failure, path.string() + ": a named pipe, not a file");
  char byte = 0;
  // Zero means no writer holds the pipe and nothing is queued, -1 that there is nothing to read
  // yet. Only a positive count would show that a byte got through.
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
}

TEST_F(SessionFileOnDisk, ANewFileTakesTheUmaskAndIsNeverWiderThan0644) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  // Each expected mode is 0644 with the umask's bits cleared: 0644 under 027 gives 0640, while 002
  // clears nothing that 0644 has.
  const Case cases[] = {{022, 0644}, {077, 0600}, {027, 0640}, {002, 0644}, {0, 0644}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.umask);
    // The mode is settled when a file is created, so each case has to start without one.
    fs::remove(path);
    // The umask belongs to the whole process, so it is put back straight after the append, before
    // an assertion can leave the test.
    const mode_t old = ::umask(c.umask);
    const SessionFileAppend appended = append_to_session_file(path, HEADER, ROW);
    ::umask(old);
    ASSERT_EQ(appended.failure, std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    EXPECT_EQ(read_bytes(path), HEADER + ROW);
  }
}

// Only the missing part of the CR LF is added before the record: both characters after a bare row,
// the line feed alone after a CR, nothing after a line feed. An existing file gets no header, even
// when it is empty.
TEST_F(SessionFileOnDisk, ADamagedLastLineIsClosedBeforeTheRecords) {
  const std::string row = without_line_end(ROW);
  struct Case {
    const char* name;
    std::string existing;
    std::string added;
    std::vector<std::string> rows;  // as Python's csv module reads the file afterwards
  };
  const std::vector<Case> cases = {
      {"ends in CR LF", HEADER + ROW, ROW, {without_line_end(HEADER), row, row}},
      {"lacks its final line break",
       HEADER + row,
       "\r\n" + ROW,
       {without_line_end(HEADER), row, row}},
      {"ends in half a CR LF",
       HEADER + row + "\r",
       "\n" + ROW,
       {without_line_end(HEADER), row, row}},
      {"ends in a line feed alone", HEADER + row + "\n", ROW, {without_line_end(HEADER), row, row}},
      {"one character", "x", "\r\n" + ROW, {"x", row}},
      {"empty", "", ROW, {row}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes(path, c.existing);
    const SessionFileAppend appended = append_to_session_file(path, HEADER, ROW);
    EXPECT_EQ(appended.failure, std::nullopt);
    EXPECT_EQ(appended.bytes, c.added);
    EXPECT_EQ(appended.header_size, 0u);
    // Counts the bytes of the records alone: the line break that closes a damaged line is part of
    // the added bytes but not of this number.
    EXPECT_EQ(appended.records_written, ROW.size());
    EXPECT_EQ(read_bytes(path), c.existing + c.added);
    EXPECT_EQ(run_python_tool("read_csv.py", {path.string()}), rows_json(c.rows));
  }
}

TEST_F(SessionFileOnDisk, StrayTemporariesOlderThanAMinuteAreRemoved) {
  // A temporary's name is this prefix followed by six letters or digits. The cases with seven
  // characters, with a hyphen or with another file's prefix must survive, as must a folder whose
  // name does fit.
  const std::string own = std::string(".") + path.filename().string() + ".";
  struct Case {
    std::string name;
    bool folder;
    int age_seconds;
    bool removed;
  };
  const Case cases[] = {
      {own + "AbC123", false, 120, true},       {own + "zz9ZZ0", false, 61 + 5, true},
      {own + "XyZ789", false, 10, false},       {own + "AbC1234", false, 120, false},
      {own + "ab-123", false, 120, false},      {own + "QQQQQQ", true, 120, false},
      {".other.csv.AbC123", false, 120, false}, {path.filename().string(), false, 120, false},
  };
  const std::time_t now = std::time(nullptr);
  for (const Case& c : cases) {
    const fs::path stray = root / c.name;
    if (c.folder) {
      fs::create_directories(stray);
    } else {
      write_bytes(stray, "half");
    }
    // Set after the file is written, since writing would bring the modification time back to now.
    // Access and modification time get the same age.
    const timespec times[2] = {{now - c.age_seconds, 0}, {now - c.age_seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, stray.c_str(), times, 0), 0);
  }
  remove_stray_temporaries(path, std::chrono::seconds{60});
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(root / c.name), !c.removed) << c.name;
  }
}

// The words as a spawn's argv or envp: pointers into them, then a null.
std::vector<char*> c_strings(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) {
    // The pointers borrow the strings' own buffers, so the words must outlive the spawn call and
    // stay unchanged until then.
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Copies of session_log_writer, started at once through a gate once each has said it is ready.
class Writers {
 public:
  // The extra variables go in ahead of the inherited ones. Both pipes are made here, before any
  // copy starts, so that all copies share them.
  explicit Writers(std::vector<std::string> extra_environment)
      : environment_(std::move(extra_environment)) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      environment_.emplace_back(*entry);
    }
    EXPECT_EQ(::pipe(ready_), 0);
    EXPECT_EQ(::pipe(gate_), 0);
    // Only the read ends reach the copies, or the gate would never reach its end.
    ::fcntl(ready_[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(gate_[1], F_SETFD, FD_CLOEXEC);
  }
  ~Writers() {
    for (const int fd : {ready_[0], ready_[1], gate_[0], gate_[1]}) {
      if (fd >= 0) {
        ::close(fd);
      }
    }
  }
  Writers(const Writers&) = delete;
  Writers& operator=(const Writers&) = delete;

  // The copy receives the write end of the ready pipe and the read end of the gate as descriptor
  // numbers in its arguments; the numbers hold because those two ends stay open across the exec.
  void start(const fs::path& folder, int writer) {
    std::vector<std::string> words{SEULGI_SESSION_LOG_WRITER, folder.string(),
                                   std::to_string(ready_[1]), std::to_string(gate_[0]),
                                   std::to_string(writer)};
    std::vector<char*> argv = c_strings(words);
    std::vector<char*> envp = c_strings(environment_);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    pids_.push_back(pid);
  }

  // Waits until every copy is ready, then lets them all go.
  void open_gate() {
    for (std::size_t i = 0; i < pids_.size(); ++i) {
      char byte = 0;
      // One byte is taken for each copy started, so the gate stays shut until the slowest has
      // reported.
      ASSERT_EQ(::read(ready_[0], &byte, 1), 1);
    }
    ::close(gate_[1]);
    // The close above dropped the last write end, which gives every waiting copy end of file at
    // once. Marking it -1 keeps the destructor from closing that number again.
    gate_[1] = -1;
  }

  void kill_all() {
    for (const pid_t pid : pids_) {
      ::kill(pid, SIGKILL);
    }
  }

  // The exit status of each copy, -1 for one that was killed.
  std::vector<int> wait() {
    std::vector<int> statuses;
    for (const pid_t pid : pids_) {
      int status = 0;
      EXPECT_EQ(::waitpid(pid, &status, 0), pid);
      statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    // The processes are reaped by now, so their ids may be reused; forgetting them keeps a later
    // kill or wait from reaching a stranger.
    pids_.clear();
    return statuses;
  }

 private:
  std::vector<std::string> environment_;
  int ready_[2] = {-1, -1};
  int gate_[2] = {-1, -1};
  std::vector<pid_t> pids_;
};

// The shim in front of the C library; the sanitizers' runtime would otherwise insist on being
// first itself.
std::vector<std::string> without_hard_links(const char* link_errno) {
  return {std::string("LD_PRELOAD=") + SEULGI_NO_HARD_LINKS,
          std::string("SEULGI_LINK_ERRNO=") + link_errno, "ASAN_OPTIONS=verify_asan_link_order=0"};
}

// Has to match byte for byte what the writer program records for this number. Writer 3 gives
// 18:03:00 as both start and end, and 3 correct actions. The zero put in front makes a valid
// minute only for 0 to 9.
std::string writer_row(int writer) {
  const std::string minute = std::string("0") + std::to_string(writer);
  const std::string at = "2025-03-14T18:" + minute + ":00";
  return GAME + ",stopped," + at + "," + at + ",0,ko,0," + std::to_string(writer) + ",0,0,0,0\r\n";
}

// Checks the shim by itself with ln, because the tests below would otherwise pass over ordinary
// hard links without anyone noticing.
TEST_F(SessionFileOnDisk, TheShimTakesHardLinksAway) {
  write_bytes(root / "from", "x");
  for (const char* link_errno : {"EPERM", "ENOTSUP"}) {
    SCOPED_TRACE(link_errno);
    std::vector<std::string> words{"/usr/bin/ln", (root / "from").string(), (root / "to").string()};
    std::vector<char*> argv = c_strings(words);
    std::vector<std::string> environment = without_hard_links(link_errno);
    std::vector<char*> envp = c_strings(environment);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Asks for a normal exit with a failure status, so an ln brought down by a signal does not
    // count as a refused link.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_FALSE(fs::exists(root / "to"));
  }
}

TEST_F(SessionFileOnDisk, WithoutHardLinksRacingCopiesStillLeaveTheHeaderFirst) {
  constexpr int WRITERS = 6;
  constexpr int ROUNDS = 40;
  for (const char* link_errno : {"EPERM", "ENOTSUP"}) {
    SCOPED_TRACE(link_errno);
    for (int round = 0; round < ROUNDS; ++round) {
      // The race is over who creates the file, so each round needs a fresh folder.
      const fs::path folder = root / (std::string(link_errno) + std::to_string(round));
      fs::create_directories(folder);
      Writers writers(without_hard_links(link_errno));
      for (int writer = 0; writer < WRITERS; ++writer) {
        writers.start(folder, writer);
      }
      writers.open_gate();
      EXPECT_EQ(writers.wait(), std::vector<int>(WRITERS, 0)) << "round " << round;
      const std::string text = read_bytes(folder / path.filename());
      ASSERT_EQ(text.substr(0, HEADER.size()), HEADER) << "round " << round << ":\n" << text;
      // Six rows and one header make seven line feeds. With the header in front and each writer's
      // row found below, no row can be missing, doubled or torn.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), WRITERS + 1) << text;
      for (int writer = 0; writer < WRITERS; ++writer) {
        EXPECT_NE(text.find(writer_row(writer)), std::string::npos) << writer << ":\n" << text;
      }
      // Nothing but the file is left beside it.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
  }
}

TEST_F(SessionFileOnDisk, ACopyKilledWhileMakingTheFileLeavesItWholeOrAbsent) {
  // A fixed seed repeats the same delays on each run, though where the kill lands still depends on
  // scheduling.
  std::mt19937 random(20250314);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  for (const bool hard_links : {true, false}) {
    SCOPED_TRACE(hard_links ? "with hard links" : "without hard links");
    for (int round = 0; round < 60; ++round) {
      const fs::path folder = root / ((hard_links ? "links" : "none") + std::to_string(round));
      fs::create_directories(folder);
      Writers writers(hard_links ? std::vector<std::string>{} : without_hard_links("EPERM"));
      writers.start(folder, 3);
      writers.open_gate();
      std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
      writers.kill_all();
      // Waiting for the killed copy makes sure it can no longer change the folder when the file is
      // examined.
      writers.wait();
      const fs::path file = folder / path.filename();
      // A kill before the file appeared is a valid outcome. If the file is there, it must already
      // hold both the header and the row.
      if (fs::exists(file)) {
        EXPECT_EQ(read_bytes(file), HEADER + writer_row(3)) << "round " << round;
      }
    }
  }
}

}  // namespace

}  // namespace seulgi
