// One session's CSV record with any status, language, counters and times: written to a real
// file, read back with a strict CSV reader written here, and compared field by field.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shared_session_logger.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace seulgi {

namespace {

namespace fs = std::filesystem;
using Record = std::vector<std::string>;

// Runs one session through SessionLogger on a clock set by hand, then reads the CSV file back and
// compares every column with a value worked out here. The input gives the status, the language,
// both times and a series of counter changes, which are mirrored in a local array. Columns are
// checked by position, so the order of HEADER matters: six descriptive columns, then the counters.
const Record HEADER{"game",           "status",           "started_at",
                    "ended_at",       "duration_seconds", "language",
                    "levels_cleared", "correct_actions",  "wrong_actions",
                    "hints_used",     "restarts",         "score"};
// Same order as the last six columns of HEADER, since the check reads counter c from column 6 + c.
constexpr const char* COUNTERS[] = {"levels_cleared", "correct_actions", "wrong_actions",
                                    "hints_used",     "restarts",        "score"};

// RFC 4180 with CR LF after every record; absent when the text is not exactly that.
std::optional<std::vector<Record>> _read_csv(const std::string& text) {
  std::vector<Record> records;
  Record record;
  std::string field;
  std::size_t i = 0;
  // Each turn reads one field and the comma or CR LF that must end it, so a turn either moves on
  // or gives up.
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) {
          return std::nullopt;
        }
        if (text[i] == '"') {
          // A doubled quote stands for one: `"a""b"` reads as a"b. The step here lands on the
          // second quote and the loop's own step passes it.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        field += text[i];
      }
    } else {
      // Stopping at a quote makes ab"c fail below, where only a comma or CR LF may follow; a lone
      // LF fails the same way.
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n' &&
             text[i] != '"') {
        field += text[i++];
      }
    }
    if (i < text.size() && text[i] == ',') {
      record.push_back(field);
      field.clear();
      ++i;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      record.push_back(field);
      field.clear();
      records.push_back(record);
      record.clear();
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  // A text ending in a comma, such as "a,", leaves an open record here and is refused.
  if (!record.empty() || !field.empty()) {
    return std::nullopt;
  }
  return records;
}

// Days from the civil date, and back (the proleptic Gregorian calendar), written apart from the
// logger's use of std::chrono.
std::string _timestamp(std::int64_t seconds) {
  // Rounds down rather than toward zero, so second -1 falls on day -1 with 86399 seconds gone,
  // which is 1969-12-31T23:59:59.
  const std::int64_t days = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
  const std::int64_t in_day = seconds - days * 86400;
  // Counts days from 0000-03-01. A year that starts in March has its leap day last, so the month
  // lengths before it never shift.
  const std::int64_t z = days + 719468;
  // Eras are 400 years, or 146097 days. For 1970-01-01, z is 719468, era 4, doe 135080, yoe 369,
  // doy 306 and mp 10, which gives day 1, month 1 and year 369 + 1600 + 1.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began the March before, hence the added one.
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  char text[160];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<long long>(in_day / 3600),
                static_cast<long long>(in_day / 60 % 60), static_cast<long long>(in_day % 60));
  return text;
}

// Microseconds from 0001-01-01 to 9999-12-31, the years a four-digit timestamp can show.
std::int64_t _time(FuzzInput& input) {
  constexpr std::int64_t FIRST = -62135596800LL * 1000000;
  constexpr std::int64_t LAST = 253402300799LL * 1000000;
  const auto raw = input.take<std::uint64_t>();
  // The remainder is taken unsigned, and the span is small enough for the result to fit a signed
  // 64-bit number before FIRST is added.
  return FIRST + static_cast<std::int64_t>(raw % static_cast<std::uint64_t>(LAST - FIRST + 1));
}

std::int64_t _floor_seconds(std::int64_t micros) {
  // Rounds down for times before 1970: -1 microsecond belongs to second -1, where plain division
  // would give 0.
  return (micros >= 0 ? micros : micros - 999999) / 1000000;
}

const fs::path& _folder() {
  // Made once per process and shared by all runs. mkdtemp writes the final name over the X's in
  // place, so the pattern has to be a writable string and is read only afterwards.
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "seulgi_record_fuzz_XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    return fs::path(pattern);
  }();
  return folder;
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  const std::string status = input.take_string(24);
  const std::string language = input.take_string(24);
  const std::int64_t started = _time(input);
  const std::int64_t ended = _time(input);

  std::int64_t now = started;
  std::ostringstream errors;
  SessionLoggerOptions options;
  options.log_dir = _folder();
  // The clock reads `now` by reference, so assigning to it later moves the logger's time.
  options.clock = [&now] { return LocalTime{std::chrono::microseconds{now}}; };
  options.errors = [&errors](std::string_view line) { errors << line; };
  const std::string key = "fuzz";
  const fs::path file = _folder() / (key + "_sessions.csv");
  // The file name is the same in every run, and a record left from the last one would break the
  // count of two below. Removing a file that is not there is no error.
  fs::remove(file);
  {
    SessionLogger log(key, options);
    log.start(language);
    // Any sequence of counts, as many as the input holds; sums saturate instead of overflowing.
    long long expected[std::size(COUNTERS)] = {};
    // At most 15 steps; once the bytes run out, the remaining ones add 0 to the first counter.
    for (std::size_t step = input.take_below(16); step > 0; --step) {
      const std::size_t which = input.take_below(std::size(COUNTERS));
      const auto amount = input.take<long long>();
      if (input.take_bool()) {
        log.set_metric(COUNTERS[which], amount);
        expected[which] = amount;
      } else {
        log.increment(COUNTERS[which], amount);
        long long sum = 0;
        // On overflow the sign of the amount tells which limit was passed: the maximum plus 1
        // stays at the maximum, and a later -1 counts down from there.
        expected[which] = __builtin_add_overflow(expected[which], amount, &sum)
                              ? (amount > 0 ? std::numeric_limits<long long>::max()
                                            : std::numeric_limits<long long>::min())
                              : sum;
      }
    }
    // Has to come before finish, which is to stamp the end time. The end may lie before the start,
    // so a negative duration is expected too.
    now = ended;
    log.finish(status);
    FUZZ_CHECK(log.pending_count() == 0);

    // Read while the logger still exists, so the record must be in the file by the time finish
    // returns.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::optional<std::vector<Record>> records = _read_csv(text);
    FUZZ_CHECK(records && records->size() == 2);
    FUZZ_CHECK((*records)[0] == HEADER);
    const Record& got = (*records)[1];
    FUZZ_CHECK(got.size() == 12);
    FUZZ_CHECK(got[0] == key);
    // Compared byte for byte, so commas, quotes and line ends in the status have to survive the
    // quoting and the reader.
    FUZZ_CHECK(got[1] == status);
    // Each stamp is rounded down by itself, while the duration comes from the microseconds: 1.9 s
    // to 2.1 s shows stamps one second apart and a duration of 0.
    FUZZ_CHECK(got[2] == _timestamp(_floor_seconds(started)));
    FUZZ_CHECK(got[3] == _timestamp(_floor_seconds(ended)));
    // Whole seconds of the exact difference, truncated toward zero.
    FUZZ_CHECK(got[4] == std::to_string((ended - started) / 1000000));
    FUZZ_CHECK(got[5] == language);
    for (std::size_t c = 0; c < std::size(COUNTERS); ++c) {
      FUZZ_CHECK(got[6 + c] == std::to_string(expected[c]));
    }
  }
  return 0;
}
