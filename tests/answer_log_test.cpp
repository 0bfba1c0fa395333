/*
 * Runs AnswerLog against real folders and compares the bytes it leaves on disk, the error lines it
 * reports and the bytes it hands on after a write. The fixture makes a temporary root and names
 * two folders below it without creating them; options() wires a log's callbacks to the fixture's
 * `errors` and `handed`, which pile up over a test until cleared. block() puts a plain file where
 * a folder should go, which drives the fallback, waiting and loss tests. The last test instead
 * forks processes that append to one file together, and reads the results once they have ended.
 */
#include "answer_log.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_bytes.hpp"
#include "tests/python_tool.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

const std::string FILE_NAME = "answers.csv";
const std::string HEADER =
    "answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,seconds\r\n";
// The same ten names as in HEADER, as compact JSON without spaces, because the tests compare it
// byte for byte with the tool's output.
const std::string HEADER_JSON =
    R"(["answered_at","session_started_at","mode","item","domain","grade","options","chosen",)"
    R"("result","seconds"])";

// A row as the game formats it; `chosen` already in its CSV form.
std::string row(int minute, const std::string& item, const std::string& chosen,
                const std::string& result = "right") {
  // Pads the minute to two digits, so row(3, ...) is stamped 2026-12-19T10:03:05.
  const std::string at =
      "2026-12-19T10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":05";
  // The domain is the item up to its dash: "health-001" gives "health".
  return at + ",2026-12-19T10:00:00,practice," + item + "," + item.substr(0, item.find('-')) +
         ",1,3," + chosen + "," + result + ",4.2\r\n";
}

// The file's records as Python's csv module reads them, in JSON.
std::string python_rows(const fs::path& file) {
  // A failed run becomes a text that cannot equal the expected JSON, so the comparison fails and
  // shows the reason.
  return run_python_tool("read_csv.py", {file.string()})
      .value_or("error: the csv module could not read " + file.string());
}

// Counts LF bytes, so a CRLF is one line and a line end inside a quoted field counts as well.
int count_lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Holds copies of what one after_write call passed, so that it can be compared after the log is
// gone.
struct Handed {
  std::string file;
  std::string header;
  std::string records;
  bool operator==(const Handed&) const = default;
};

// GoogleTest prints a failed comparison through this; the header appears only as its size, to keep
// the message short.
std::ostream& operator<<(std::ostream& out, const Handed& h) {
  return out << h.file << ", header of " << h.header.size() << " bytes, records " << h.records;
}

class AnswerLogFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "answer_log_XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name only after this
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    dir = root / "program" / "session_logs";
    fallback = root / "user" / "session_logs";
  }

  void TearDown() override {
    // With an error code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Both callbacks capture `this`, so a log made from these options must end before the fixture
  // does. An empty `fallback_dir` means there is no second place to write.
  SessionLoggerOptions options(const fs::path& log_dir, const fs::path& fallback_dir = {}) {
    SessionLoggerOptions o;
    o.log_dir = log_dir;
    o.fallback_dir = fallback_dir;
    o.errors = [this](std::string_view line) { errors << line; };
    o.after_write = [this](const WrittenRecords& written) {
      // The path is kept relative to `root`, whose name differs on each run, so tests can expect a
      // fixed text.
      handed.push_back({fs::relative(written.file, root).string(), std::string(written.header),
                        std::string(written.records)});
    };
    return o;
  }

  // The folder's place taken by a plain file, so that no folder can be made there.
  void block(const fs::path& folder) {
    fs::create_directories(folder.parent_path());
    write_bytes(folder, "not a folder");
  }

  fs::path root;
  fs::path dir;
  fs::path fallback;
  std::ostringstream errors;
  std::vector<Handed> handed;
};

TEST_F(AnswerLogFiles, ANewFileHasTheHeaderOnceAndFirstAndEveryRowWhole) {
  // The texts are already in CSV form: one plain, one quoted for its comma, and one with doubled
  // quotes and a CRLF inside, so that a single record spans two lines.
  const std::vector<std::string> rows{
      row(0, "health-001", "약을 먹는다"),
      row(1, "kitchen-004", R"("불을 끄고, 창문을 연다")", "wrong"),
      row(2, "phone-010", "\"\"\"여보세요\"\"라고\r\n말한다\""),
  };
  {
    AnswerLog log(FILE_NAME, HEADER, options(dir));
    EXPECT_EQ(log.file_path(), dir / FILE_NAME);
    for (const std::string& r : rows) {
      log.append(r);
      // Nothing waits after an append, which shows that the row went out at once and not at
      // close().
      EXPECT_EQ(log.pending_count(), 0u);
    }
    log.close();
  }
  {
    // Another run goes on in the same file, without a second header.
    AnswerLog log(FILE_NAME, HEADER, options(dir));
    log.append(row(3, "money-002", "은행에 전화한다"));
  }
  EXPECT_EQ(read_bytes(dir / FILE_NAME),
            HEADER + rows[0] + rows[1] + rows[2] + row(3, "money-002", "은행에 전화한다"));
  EXPECT_EQ(python_rows(dir / FILE_NAME),
            "[" + HEADER_JSON +
                R"(,["2026-12-19T10:00:05","2026-12-19T10:00:00","practice","health-001",)"
                R"("health","1","3","약을 먹는다","right","4.2"])"
                R"(,["2026-12-19T10:01:05","2026-12-19T10:00:00","practice","kitchen-004",)"
                R"("kitchen","1","3","불을 끄고, 창문을 연다","wrong","4.2"])"
                R"(,["2026-12-19T10:02:05","2026-12-19T10:00:00","practice","phone-010",)"
                R"("phone","1","3","\"여보세요\"라고\r\n말한다","right","4.2"])"
                R"(,["2026-12-19T10:03:05","2026-12-19T10:00:00","practice","money-002",)"
                R"("money","1","3","은행에 전화한다","right","4.2"]])");
  // The browser's storage is handed each write's bytes: the header with the first only.
  const std::string file = (fs::path("program") / "session_logs" / FILE_NAME).string();
  EXPECT_EQ(handed, (std::vector<Handed>{{file, HEADER, rows[0]},
                                         {file, "", rows[1]},
                                         {file, "", rows[2]},
                                         {file, "", row(3, "money-002", "은행에 전화한다")}}));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(AnswerLogFiles, AFolderThatCannotBeHadSendsTheRowsToTheFallbackSaidOnce) {
  block(dir);
  AnswerLog log(FILE_NAME, HEADER, options(dir, fallback));
  log.append(row(0, "home-001", "창문을 닫는다"));
  log.append(row(1, "home-002", "문을 잠근다"));
  EXPECT_EQ(log.log_dir(), fallback);
  EXPECT_EQ(log.pending_count(), 0u);
  EXPECT_EQ(read_bytes(fallback / FILE_NAME),
            HEADER + row(0, "home-001", "창문을 닫는다") + row(1, "home-002", "문을 잠근다"));
  // Taking the notice clears it, so the second call finds nothing although the log still writes to
  // the fallback.
  EXPECT_EQ(log.take_notice(), RecordsNotice::moved_to_fallback);
  EXPECT_EQ(log.take_notice(), std::nullopt);
  // One line, naming both files.
  EXPECT_EQ(count_lines(errors.str()), 1) << errors.str();
  EXPECT_TRUE(errors.str().starts_with("answers log: ")) << errors.str();
  EXPECT_NE(errors.str().find("the records now go to " + (fallback / FILE_NAME).string() +
                              " instead of " + (dir / FILE_NAME).string()),
            std::string::npos)
      << errors.str();
}

TEST_F(AnswerLogFiles, RowsThatCannotBeWrittenWaitAndGoFirstOnceTheyCan) {
  block(dir);
  // No fallback is given here, so the rows can only wait in memory.
  AnswerLog log(FILE_NAME, HEADER, options(dir));
  log.append(row(0, "outing-001", "버스를 기다린다"));
  log.append(row(1, "outing-002", "길을 묻는다"));
  EXPECT_EQ(log.pending_count(), 2u);
  // Each failed append reports its own line, and the last one counts both waiting rows. No notice
  // follows, since the records did not move anywhere.
  EXPECT_EQ(count_lines(errors.str()), 2) << errors.str();
  EXPECT_TRUE(errors.str().ends_with("; 2 records kept to write later\n")) << errors.str();
  EXPECT_EQ(log.take_notice(), std::nullopt);

  // Removing the blocking file lets the folder be made. Clearing `errors` as well makes the last
  // check cover the recovery alone.
  fs::remove(dir);
  errors.str("");
  // The waiting rows are flushed before the new one is appended, so the file must show rows 0, 1
  // and 2 in that order after one header.
  log.flush_pending();
  log.append(row(2, "outing-003", "집으로 간다"));
  EXPECT_EQ(log.pending_count(), 0u);
  EXPECT_EQ(read_bytes(dir / FILE_NAME), HEADER + row(0, "outing-001", "버스를 기다린다") +
                                             row(1, "outing-002", "길을 묻는다") +
                                             row(2, "outing-003", "집으로 간다"));
  EXPECT_EQ(errors.str(), "");
}

TEST_F(AnswerLogFiles, WithoutAFolderTheRowsAreHeldAndTheirLossIsSaidOnceAtTheEnd) {
  struct Case {
    const char* name;
    fs::path log_dir;      // empty: the account has no folder at all
    bool blocked = false;  // the folder's place is taken by a file, and there is no fallback
    std::string said_first;
  };
  // The second text stops after the path and colon, leaving the reason that follows it unchecked.
  const Case cases[] = {
      {"no folder", "", false, "answers log: this account has no folder to keep the records in"},
      {"a file in the way", dir, true, "answers log: " + dir.string() + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root / "program");
    if (c.blocked) {
      block(dir);
    }
    errors.str("");
    {
      AnswerLog log(FILE_NAME, HEADER, options(c.log_dir));
      log.append(row(0, "weather-001", "우산을 챙긴다"));
      log.append(row(1, "weather-002", "외투를 입는다"));
      EXPECT_EQ(log.pending_count(), 2u);
      EXPECT_TRUE(errors.str().starts_with(c.said_first)) << errors.str();
      // Drops the messages from the appends, so the count after the scope sees only what close()
      // and the destructor say.
      errors.str("");
      log.close();
      // close() gives up the rows it could not write, so the count falls to zero although no file
      // holds them.
      EXPECT_EQ(log.pending_count(), 0u);
    }
    // close() says it once; the end of the log adds nothing.
    EXPECT_EQ(count_lines(errors.str()), 1) << errors.str();
    EXPECT_TRUE(errors.str().ends_with("2 records could not be written and are lost\n"))
        << errors.str();
    // after_write must stay silent for rows that never reached a file; `handed` is not cleared
    // between the cases, so this covers both.
    EXPECT_TRUE(handed.empty());
  }
}

TEST_F(AnswerLogFiles, CopiesOfTheProgramAppendingAtOnceNeitherInterleaveNorLoseRows) {
  // Two tabs or two windows answering at the same moment: each row is appended whole, the new file
  // gets its header once and first, and every row of every copy is there, each copy's in its order.
  constexpr int WRITERS = 6;
  // Item numbers are 10 + n, so 40 rows run from errands-010 to errands-049 and keep three digits.
  constexpr int ROWS = 40;
  constexpr int ROUNDS = 10;
  // A long answer with a line end inside, so that a row is many bytes and a torn one shows.
  const auto letters = [](int writer) {
    // Each copy has its own letter and length, from 200 bytes for writer 0 to 385 for writer 5, so
    // mixed rows cannot pass for whole ones. The index allows at most six writers.
    return std::string(static_cast<std::size_t>(200 + 37 * writer), "abcdef"[writer]);
  };
  // Built step by step: GCC 12 warns wrongly of overlapping copies in "\"" + text.
  const auto chosen = [&](int writer, int n) {
    std::string field = "\"";
    field += letters(writer);
    field += "\r\n";
    field += std::to_string(n);
    field += '"';
    return field;
  };
  for (int round = 0; round < ROUNDS; ++round) {
    const fs::path round_dir = root / ("round" + std::to_string(round));
    // The pipe is a starting gate: children block reading it while any process still holds the
    // write end open.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0) << std::strerror(errno);
      // The child must close its inherited write end first; otherwise its own copy would keep the
      // read below from ever seeing the end of the pipe.
      if (pid == 0) {
        ::close(gate[1]);
        char ignored = 0;
        // All start once the parent closes the gate's other end.
        const bool opened = ::read(gate[0], &ignored, 1) == 0;
        std::ostringstream quiet;
        SessionLoggerOptions o;
        o.log_dir = round_dir;
        o.errors = [&quiet](std::string_view line) { quiet << line; };
        AnswerLog log(FILE_NAME, HEADER, o);
        // The child leaves through _exit, which runs no destructors, so the rows must be on disk
        // after append() alone. It also keeps the child from running the fixture's TearDown, which
        // would delete the shared folder.
        for (int n = 0; n < ROWS; ++n) {
          // The writer's number serves as the minute, so each row names the copy it came from.
          log.append(row(writer, "errands-0" + std::to_string(10 + n), chosen(writer, n)));
        }
        ::_exit(opened && log.pending_count() == 0 && quiet.str().empty() ? 0 : 1);
      }
      writers.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (const pid_t pid : writers) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      // A child exits with 0 only if the gate opened properly, no row was left waiting and no
      // error was reported.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
  }
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path file = root / ("round" + std::to_string(round)) / FILE_NAME;
    const std::string text = read_bytes(file);
    ASSERT_TRUE(text.starts_with(HEADER));
    // One header line plus two lines per row, because each answer holds a line end: 1 + 2 * 6 * 40
    // = 481.
    EXPECT_EQ(count_lines(text), 1 + 2 * WRITERS * ROWS);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);
    // Python's csv module reads the header, then every row whole, each copy's rows in order.
    const std::string rows = python_rows(file);
    ASSERT_TRUE(rows.starts_with("[" + HEADER_JSON + ",")) << rows.substr(0, 300);
    for (int writer = 0; writer < WRITERS; ++writer) {
      // Each search starts behind the previous match, so a copy's rows must appear in the order it
      // wrote them, with other copies' rows allowed between.
      std::size_t after = 0;
      for (int n = 0; n < ROWS; ++n) {
        // The raw \r\n is the four-character JSON escape, not the two bytes themselves.
        const std::string expected = R"(["2026-12-19T10:0)" + std::to_string(writer) +
                                     R"(:05","2026-12-19T10:00:00","practice","errands-0)" +
                                     std::to_string(10 + n) + R"(","errands","1","3",")" +
                                     letters(writer) + R"(\r\n)" + std::to_string(n) +
                                     R"(","right","4.2"])";
        const std::size_t at = rows.find(expected, after);
        ASSERT_NE(at, std::string::npos) << "writer " << writer << ", row " << n;
        after = at + expected.size();
      }
    }
  }
}

}  // namespace

}  // namespace seulgi
