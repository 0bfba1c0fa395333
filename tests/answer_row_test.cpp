/*
 * Pins down the text form of an answer record and how tolerant its reader is. practice_row() and
 * game_row() supply one good record of each mode, which the tests alter, format with
 * format_answer_row() and read back with parse_answers(). Python's csv module gives a second
 * opinion on the quoting, independent of the reader. The damage tests check two results together,
 * the rows recovered and the count of unreadable records, from hand-picked cases and from seeded
 * random edits.
 */
#include "game/answer_row.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/csv_rows_json.hpp"
#include "tests/file_bytes.hpp"
#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

using namespace std::chrono;

// A local time on one fixed day, with no time zone attached.
LocalTime at(int h, int m, int s) {
  return local_days{year{2026} / December / 19} + hours{h} + minutes{m} + seconds{s};
}

// The item and domain must agree, since the reader refuses a practice record where they differ.
// The 4200 ms are written as 4.2.
AnswerRow practice_row(std::string chosen = "바로 119에 전화한다", bool right = true) {
  return {at(10, 0, 12),     at(10, 0, 0), AnswerMode::practice, "health-001", "health", 1, 3,
          std::move(chosen), right,        milliseconds{4200}};
}

// The item is a number here, the domain is empty and the grade is absent, so the record shows two
// empty fields in a row: "17,,,4".
AnswerRow game_row() {
  return {at(11, 3, 4),  at(11, 0, 0), AnswerMode::game,   "17", "", std::nullopt, 4,
          "창문을 연다", false,        milliseconds{12000}};
}

// Gives the unquoted fields in header order, so an index into the result is a column number. The
// seconds come in as text, which keeps the expected rounding independent of the formatter.
std::vector<std::string> fields_of(const AnswerRow& row, const std::string& seconds) {
  return {timestamp_text(row.answered_at),
          timestamp_text(row.session_started_at),
          row.mode == AnswerMode::practice ? "practice" : "game",
          row.item,
          row.domain,
          row.grade ? std::to_string(*row.grade) : "",
          std::to_string(row.options),
          row.chosen,
          row.right ? "right" : "wrong",
          seconds};
}

TEST(AnswerRow, TheRecordFormOfTheSessionFile) {
  EXPECT_EQ(answers_header(),
            "answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,"
            "seconds\r\n");
  EXPECT_EQ(format_answer_row(practice_row()),
            "2026-12-19T10:00:12,2026-12-19T10:00:00,practice,health-001,health,1,3,"
            "바로 119에 전화한다,right,4.2\r\n");
  EXPECT_EQ(format_answer_row(game_row()),
            "2026-12-19T11:03:04,2026-12-19T11:00:00,game,17,,,4,창문을 연다,wrong,12.0\r\n");
}

TEST(AnswerRow, SecondsToTheNearestTenth) {
  const struct {
    long long ms;
    // Halves round up: 4249 ms gives 4.2 and 4250 ms gives 4.3. Rounding carries into the whole
    // seconds, as 59999 ms gives 60.0, and a negative time is written as 0.0.
    std::string text;
  } cases[] = {{0, "0.0"},    {49, "0.0"},     {50, "0.1"},           {4249, "4.2"},
               {4250, "4.3"}, {59999, "60.0"}, {3'600'000, "3600.0"}, {-300, "0.0"}};
  for (const auto& c : cases) {
    AnswerRow row = practice_row();
    row.time_to_answer = milliseconds{c.ms};
    const std::string line = format_answer_row(row);
    // The seconds are the last field, so the text after the last comma is the value and the line
    // end.
    EXPECT_EQ(line.substr(line.rfind(',') + 1), c.text + "\r\n") << c.ms;
  }
}

class AnswersFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "seulgi_answers_XXXXXX").string();
    // mkdtemp fills in the X's within `pattern`, so the folder's name is taken from it afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

// Python's csv module reads what is written, each awkward chosen text whole, and the rows read
// back are the rows written.
TEST_F(AnswersFile, PythonsCsvModuleAndTheReaderAgreeWithTheWriter) {
  // Covers the characters that CSV treats specially, alone and inside text, along with an empty
  // answer and outer spaces that must survive.
  const std::vector<std::string> chosen{
      "쉼표, 하나", "\"따옴표\" 안에", "줄이\n바뀜",    "CR\r만", "CR LF\r\n둘", "\"", ",",
      "",           "  공백  ",        "끝에 따옴표\"",
  };
  std::string text(answers_header());
  Rows expected{{"answered_at", "session_started_at", "mode", "item", "domain", "grade", "options",
                 "chosen", "result", "seconds"}};
  std::vector<AnswerRow> rows;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    // Even entries are practice rows and odd ones game rows, so both modes take part in the round
    // trip.
    AnswerRow row = i % 2 == 0 ? practice_row(chosen[i], i % 3 == 0) : game_row();
    row.chosen = chosen[i];
    // Shifts each row by its index, which tells rows of the same mode apart.
    row.answered_at += seconds{static_cast<int>(i)};
    text += format_answer_row(row);
    expected.push_back(fields_of(row, i % 2 == 0 ? "4.2" : "12.0"));
    rows.push_back(row);
  }
  const auto path = dir_ / "answers.csv";
  write_bytes(path, text);
  EXPECT_EQ(run_python_tool("read_csv.py", {path.string()}), to_json(expected));

  const ParsedAnswers parsed = parse_answers(text);
  EXPECT_EQ(parsed.unreadable, 0);
  // Exact equality is possible because both times, 4200 and 12000 ms, are whole tenths, so writing
  // them loses nothing.
  EXPECT_EQ(parsed.rows, rows);
}

TEST(ParseAnswers, ADamagedRecordIsSkippedAndCountedAndTheNextOneRead) {
  const std::string good = format_answer_row(practice_row());
  const std::string other = format_answer_row(game_row());
  const std::string header(answers_header());
  // `rows` is how many records must be recovered and `unreadable` how many must be counted as
  // damaged. Headers and blank lines add to neither. A last record without its line end counts as
  // damaged even when its fields look whole, since "12.0" could be the start of a longer value.
  // After an open quote, reading must resume at the next line, so the two records that follow
  // still count.
  const struct {
    std::string name;
    std::string text;
    int rows;
    int unreadable;
  } cases[] = {
      {"empty", "", 0, 0},
      {"header only", header, 0, 0},
      {"no header", good + other, 2, 0},
      {"header again in the middle, as two joined files have", header + good + header + other, 2,
       0},
      {"blank lines", header + "\r\n" + good + "\n" + other, 2, 0},
      {"LF alone ends a record too", header + good.substr(0, good.size() - 2) + "\n" + other, 2, 0},
      {"last record cut short", header + good + other.substr(0, other.size() - 5), 1, 1},
      {"last record without its line end", header + good + other.substr(0, other.size() - 2), 1, 1},
      {"a cut record closed by a line end, then a whole one",
       header + good.substr(0, 30) + "\r\n" + other, 1, 1},
      {"an open quote swallows no later record",
       header + "2026-12-19T10:00:12,2026-12-19T10:00:00,practice,health-001,health,1,3,\"cut\r\n" +
           other + good,
       2, 1},
      {"too many fields", header + good.substr(0, good.size() - 2) + ",x\r\n" + other, 1, 1},
      {"a quote inside a bare field", header + "2026-12-19T10:00:12,a\"b\r\n" + other, 1, 1},
      {"text after a closing quote",
       header +
           "2026-12-19T10:00:12,2026-12-19T10:00:00,practice,health-001,health,1,3,\"a\"b,right,"
           "4.2\r\n" +
           other,
       1, 1},
      {"a lone CR inside a bare field", header + "2026-12-19T10:00:12\r,x\r\n" + other, 1, 1},
  };
  for (const auto& c : cases) {
    const ParsedAnswers parsed = parse_answers(c.text);
    EXPECT_EQ(parsed.rows.size(), static_cast<std::size_t>(c.rows)) << c.name;
    EXPECT_EQ(parsed.unreadable, c.unreadable) << c.name;
  }
}

TEST(ParseAnswers, AValueOutOfPlaceMakesTheRecordUnreadable) {
  const std::string good = format_answer_row(practice_row());
  // Each replaces one field of a good practice record.
  const struct {
    // The column to replace, from 0 for answered_at to 9 for seconds.
    std::size_t field;
    std::string value;
  } cases[] = {
      {0, "2026-12-19 10:00:12"},
      {1, ""},
      {1, "2026-02-30T10:00:00"},
      {2, "Practice"},
      {2, ""},
      {3, "health001"},
      {3, "Health-001"},
      {3, "health-"},
      {3, "-001"},
      {3, "health-00a"},
      {4, "kitchen"},
      {4, ""},
      {5, "0"},
      {5, "4"},
      {5, ""},
      {5, "1.0"},
      {6, "0"},
      {6, "-3"},
      {6, "three"},
      {6, "10"},
      {8, "RIGHT"},
      {8, ""},
      {9, "4"},
      {9, "4.25"},
      {9, ".2"},
      {9, "-4.2"},
      {9, "4,2"},
      {9, "1234567.0"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> fields = fields_of(practice_row(), "4.2");
    fields[c.field] = c.value;
    std::string line;
    for (const std::string& field : fields) {
      // Each field gets a comma after it, and the last comma is then overwritten with CR, so
      // "right,4.2," ends as "right,4.2" plus CRLF.
      line += csv_field(field) + ",";
    }
    line.back() = '\r';
    line += '\n';
    // A good record follows the bad one, so the test also shows that the damage stays within its
    // own record.
    const ParsedAnswers parsed = parse_answers(line + good);
    EXPECT_EQ(parsed.rows.size(), 1u) << c.field << " " << c.value;
    EXPECT_EQ(parsed.unreadable, 1) << c.field << " " << c.value;
  }
  // A game row names a situation's number and has neither domain nor grade.
  for (const auto& [field, value] : std::vector<std::pair<std::size_t, std::string>>{
           {3, "0"}, {3, "health-001"}, {4, "health"}, {5, "1"}}) {
    // Starts from a valid game row, so the single replaced field is the only reason to refuse the
    // record.
    std::vector<std::string> fields = fields_of(game_row(), "12.0");
    fields[field] = value;
    std::string line;
    for (const std::string& f : fields) {
      line += csv_field(f) + ",";
    }
    line.back() = '\r';
    EXPECT_EQ(parse_answers(line + "\n").unreadable, 1) << field << " " << value;
  }
}

// Bytes flipped, cut or duplicated at random never throw; every record read or counted takes at
// least a line of its own, and one byte flipped costs at most the two records it touches.
TEST(ParseAnswers, MangledTextNeverThrowsAndLosesOnlyWhatWasTouched) {
  constexpr int ROWS = 12;
  std::string text(answers_header());
  for (int i = 0; i < ROWS; ++i) {
    // The answers contain commas and quotes but no line ends, so each record is one line, which
    // the bounds below depend on.
    AnswerRow row =
        i % 3 == 0 ? game_row() : practice_row("고른 답, \"" + std::to_string(i) + "\"");
    row.answered_at += seconds{i};
    text += format_answer_row(row);
  }
  // The fixed seed, used through plain remainders instead of library distributions, gives the same
  // edits on each run, so a failure can be repeated.
  std::mt19937 random(24);
  // Overwrites draw on separators, quotes, line ends and characters found in valid fields, which
  // are likelier to upset the parsing than arbitrary bytes.
  const std::string noise = ",\"\r\n a-1.";
  for (int round = 0; round < 3000; ++round) {
    std::string mangled = text;
    // Every third round overwrites exactly one byte; the others make one to six edits of mixed
    // kinds.
    const bool one_flip = round % 3 == 0;
    const int edits = one_flip ? 1 : 1 + static_cast<int>(random() % 6);
    // A cut at position 0 empties the text, and the remainder by its size would then divide by
    // zero.
    for (int e = 0; e < edits && !mangled.empty(); ++e) {
      const std::size_t at = random() % mangled.size();
      switch (one_flip ? 0 : random() % 4) {
        case 0:
          mangled[at] = noise[random() % noise.size()];
          break;
        // Removes 1 to 40 bytes; erase stops at the end of the text if fewer remain.
        case 1:
          mangled.erase(at, 1 + random() % 40);
          break;
        // Repeats the next 1 to 40 bytes in front of themselves.
        case 2:
          mangled.insert(at, mangled.substr(at, 1 + random() % 40));
          break;
        default:
          mangled.resize(at);
      }
    }
    ParsedAnswers parsed;
    ASSERT_NO_THROW(parsed = parse_answers(mangled));
    // The extra one allows for a tail without a line end, which can still be counted as a record.
    const auto lines = std::count(mangled.begin(), mangled.end(), '\n') + 1;
    EXPECT_LE(static_cast<long>(parsed.rows.size()) + parsed.unreadable, lines) << mangled;
    if (one_flip) {
      // Overwriting a line end can join two records and spoil both, so at least 10 of the 12 rows
      // must survive.
      EXPECT_GE(parsed.rows.size(), static_cast<std::size_t>(ROWS - 2)) << mangled;
    }
  }
}

TEST(AnswerRow, ItemIdsAndTheirDomains) {
  EXPECT_TRUE(is_item_id("health-001"));
  EXPECT_TRUE(is_item_id("a-1"));
  // Refused are a missing word or number, a second dash, a space, a capital or accented letter,
  // and a trailing line end.
  for (const std::string id : {"", "health", "health-", "-001", "health-0-1", "health 001",
                               "héalth-001", "health-001\n", "HEALTH-001"}) {
    EXPECT_FALSE(is_item_id(id)) << id;
  }
  EXPECT_EQ(domain_of_item("kitchen-012"), "kitchen");
  EXPECT_EQ(domain_of_item("weather-1"), "weather");
}

}  // namespace

}  // namespace seulgi
