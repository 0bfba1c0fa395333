/*
 * Checks the game's Korean texts: lookup by key, the title and subtitle, and the guide text. The
 * guide is also compared with what a Python tool reads out of the browser page's content script,
 * so the two copies can't drift apart.
 */
#include "game/language.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

// getline drops the newline and adds no empty entry after a final one, so a text ending in a
// newline gives one entry per newline.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

TEST(LanguageManager, CatalogueTextsAndMissingKeys) {
  const LanguageManager lang;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"level", "단계"},
      {"pick_answer", "가장 알맞은 방법을 골라 주세요."},
      {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
      {"correct", "좋은 판단입니다."},
      {"wrong", "다시 한 번 생각해 보세요."},
      {"no_such_key", "no_such_key"},
      {"", ""},
  };
  // An unknown key comes back as the key itself.
  for (const auto& [key, text] : cases) {
    EXPECT_EQ(lang.get_text(key), text) << key;
  }
  EXPECT_EQ(lang.get_current_language(), "ko");
  EXPECT_EQ(lang.get_title(), "슬기곳간");
  EXPECT_EQ(lang.get_subtitle(), lang.get_text("controls"));
}

TEST(LanguageManager, GuideTextHasSixteenLines) {
  const LanguageManager lang;
  const std::string text = lang.get_license_text();
  ASSERT_TRUE(text.ends_with("\n"));
  const auto lines = split_lines(text);
  // This must stop the test on a mismatch, as the checks below index up to lines[15].
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "슬기곳간 안내");
  for (int empty : {1, 6, 12}) {
    EXPECT_EQ(lines[empty], "") << empty;
  }
  EXPECT_TRUE(lines[4].starts_with("  일상생활을")) << lines[4];
  EXPECT_EQ(lines[15], "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.");
}

// The browser page's guide dialog shows the guide of the content script, made with this header.
TEST(LanguageManager, PageGuideScriptHoldsTheGuideTextExactly) {
  EXPECT_EQ(run_python_tool("content_script.py", {SEULGI_CONTENT_SCRIPT, "guide"}),
            std::string(LICENSE_TEXT));
}

}  // namespace

}  // namespace seulgi
