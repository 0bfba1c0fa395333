/*
 * Checks that texts from records and players can be put into a report page without ending the
 * script element that holds them. The embedded data is searched for forbidden characters, then
 * compared with the original bytes by a Python tool that reads it independently. The last test
 * takes the whole page and checks that its parts are there once and in the order in which they
 * need each other.
 */
#include "tools/report_html.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

// The search moves on by one character, so overlapping hits count: aa is found twice in aaa. An
// empty part gives the text's length plus one, so an empty script cannot pass as found once in the
// page.
std::size_t count(std::string_view text, std::string_view part) {
  std::size_t found = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// Texts that would end the data's script element, open a comment or break JavaScript's string.
const std::string HOSTILE =
    "</script><script>alert(1)</script></SCRIPT\t><!--<script>-->&amp;\"\\'\xe2\x80\xa8\xe2\x80\xa9"
    "\r\n\x01\x7f";

TEST(ReportHtml, TheDataHoldsNoCharacterThatCouldEndItsElement) {
  const RecordsFile files[] = {{HOSTILE, "/tmp/<b>&\"x\".csv", ""}, {"</script>", "<!--", "p1"}};
  const Player players[] = {{"p1", HOSTILE, 2}};
  const std::string data = embedded_report_data(files, players);
  for (const char forbidden : {'<', '>', '&', '\r', '\n'}) {
    EXPECT_EQ(data.find(forbidden), std::string::npos) << forbidden;
  }
  // The bytes are taken as unsigned: where char is signed, those from 0x80 up would be negative
  // and pass the comparison.
  for (const unsigned char c : data) {
    EXPECT_LT(c, 0x80) << "ASCII only, so U+2028 and U+2029 are escapes too";
  }
}

// The content and items scripts are inlined as they are: nothing in them may close their element or
// open a comment.
TEST(ReportHtml, TheContentScriptCanStandInAScriptElement) {
  ASSERT_FALSE(records_content_script().empty());
  // Without this character neither a closing tag nor a comment opening can occur, whatever the
  // rest of the script holds.
  EXPECT_EQ(records_content_script().find('<'), std::string_view::npos);
  EXPECT_TRUE(records_content_script().find("SeulgiContent") != std::string_view::npos);
  EXPECT_EQ(records_items_script().find('<'), std::string_view::npos);
  EXPECT_TRUE(records_items_script().find("SeulgiRecordItems") != std::string_view::npos);
}

TEST(ReportHtml, TheDataReadsBackAsTheFileWithIllFormedBytesReplaced) {
  const std::string base = ::testing::TempDir() + "report_html_";
  // 0xff never occurs in UTF-8, 0xc3 lacks its second byte, and 0xe2 0x80 is cut short by the
  // comma; the emoji after them is well formed. The null byte is added as a string because it
  // would end the literal.
  const std::string csv = HOSTILE + "\xff\xc3(\xe2\x80,\xf0\x9f\x98\x80" + std::string(1, '\0');
  // The last three bytes would encode a surrogate, which UTF-8 does not allow.
  const std::string other = "game,status\r\n\xed\xa0\x80";
  // Each file keeps its own text, name and player, in their order; each player its name as
  // it is, markup and quotes and all.
  const RecordsFile files[] = {{csv, "/tmp/<기록>.csv", ""},
                               {other, "/home/a/session_logs/p2/b.csv", "p2"}};
  const Player players[] = {{"p2", "<img src=x onerror=\"alert(1)\">", 3},
                            {"p10", "../../etc '김' \\ </script>", 0},
                            {"p3", std::string(200, 'x'), 5}};
  std::ofstream(base + "data.json", std::ios::binary) << embedded_report_data(files, players);
  std::ofstream(base + "file.csv", std::ios::binary) << csv;
  std::ofstream(base + "other.csv", std::ios::binary) << other;
  // Tabs and line ends separate the fields, which works because none of the three names holds one.
  std::ofstream(base + "players.tsv", std::ios::binary)
      << "p2\t3\t" << players[0].name << "\np10\t0\t" << players[1].name << "\np3\t5\t"
      << players[2].name << "\n";
  const std::optional<std::string> said = run_python_tool(
      "report_data_check.py",
      {base + "data.json", base + "players.tsv", base + "file.csv", "/tmp/<기록>.csv", "",
       base + "other.csv", "/home/a/session_logs/p2/b.csv", "p2"});
  for (const char* made : {"data.json", "file.csv", "other.csv", "players.tsv"}) {
    std::remove((base + made).c_str());
  }
  EXPECT_EQ(said, "same\n");
}

TEST(ReportHtml, InlinesTheViewOnceAndStartsIt) {
  const RecordsFile files[] = {{"a,b\r\n", "/tmp/s.csv"}};
  const std::string html = report_html(files);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n<html lang=\"ko\">"));
  EXPECT_EQ(count(html, records_view_script()), 1U);
  EXPECT_EQ(count(html, records_view_styles()), 1U);
  EXPECT_EQ(count(html, records_content_script()), 1U);
  EXPECT_EQ(count(html, records_items_script()), 1U);
  EXPECT_EQ(count(html, "default-src 'none'"), 1U);
  // Scripts run as the parser reaches them, so the data has to stand before the view. If it were
  // missing, find would give npos, the largest value, and the comparison would fail.
  EXPECT_LT(html.find("id=\"records-data\""), html.find(records_view_script()));
  // The view reads the content's facts as it loads.
  EXPECT_LT(html.find(records_content_script()), html.find(records_view_script()));
  EXPECT_LT(html.find(records_items_script()), html.find(records_view_script()));
  EXPECT_LT(html.find(records_view_script()), html.find("SeulgiRecords.renderEmbedded(document)"));
}

}  // namespace

}  // namespace seulgi
