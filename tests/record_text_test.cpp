/*
 * Checks how one CSV field is quoted and how a local time is written and read back, by comparing
 * tables of inputs with the exact text or value expected.
 */
#include "record_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace seulgi {

namespace {

using namespace std::chrono;

TEST(RecordText, AFieldIsQuotedOnlyWhenItMustBe) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"약과 건강", "약과 건강"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {"\"", "\"\"\"\""},
      {"tab\tand 'single'", "tab\tand 'single'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(csv_field(c.text), c.written) << c.text;
  }
}

TEST(RecordText, ATimestampDropsTheFractionAndReadsBack) {
  // With 999 milliseconds, rounding would give 09:05:08, so the 07 expected below shows that the
  // fraction is cut off.
  const LocalTime time = local_days{year{2026} / December / 19} + hours{9} + minutes{5} +
                         seconds{7} + milliseconds{999};
  EXPECT_EQ(timestamp_text(time), "2026-12-19T09:05:07");
  EXPECT_EQ(parse_timestamp("2026-12-19T09:05:07"), floor<seconds>(time));
  const LocalTime leap =
      local_days{year{2024} / February / 29} + hours{23} + minutes{59} + seconds{59};
  EXPECT_EQ(parse_timestamp(timestamp_text(leap)), leap);
}

TEST(RecordText, OnlyThatFormReadsAsATime) {
  // The cases include days their month lacks (30 February, 29 February 2025), hour 24, second 60,
  // a sign in place of a digit and a full-width digit. Forms close to the right one, with a
  // trailing Z or a fraction, are refused too.
  for (const std::string text :
       {"", "2026-12-19", "2026-12-19 09:05:07", "2026-12-19T09:05:07Z", "2026-12-19T09:05:7",
        "2026-12-19T9:05:07", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2025-02-29T00:00:00",
        "2026-12-19T24:00:00", "2026-12-19T23:60:00", "2026-12-19T23:59:60", "2026-12-19T+1:00:00",
        "2026/12/19T09:05:07", "２026-12-19T09:05:07", "2026-12-19T09:05:07.5"}) {
    EXPECT_EQ(parse_timestamp(text), std::nullopt) << text;
  }
}

}  // namespace

}  // namespace seulgi
