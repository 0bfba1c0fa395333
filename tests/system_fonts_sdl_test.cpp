/*
 * Tests the search for an installed font, from the spelling of its name to the file and face index
 * that come back. Most tests pass fixed names or font lists, so their results do not depend on the
 * machine. The last one searches the fonts really installed and skips itself when the family it
 * needs is absent. Searches take the name already normalised.
 */
#include "platform/sdl/system_fonts_sdl.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace seulgi {

namespace {

// Lowering leaves bytes outside ASCII alone: C3 80, a capital letter in UTF-8, comes through
// unchanged while the B after it becomes b. That expected literal is split because \x80b would be
// read as one longer hex escape.
TEST(SystemFonts, NamesAreComparedLowerCaseWithoutSpaces) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Noto Sans CJK KR", "notosanscjkkr"},
      {"Malgun Gothic", "malgungothic"},
      {"AppleGothic", "applegothic"},
      {"맑은 고딕", "맑은고딕"},
      {"\xC3\x80 B",
       "\xC3\x80"
       "b"},
      {"", ""},
  };
  for (const auto& [name, normalised] : cases) {
    EXPECT_EQ(_normalise_font_name(name), normalised) << name;
  }
}

TEST(SystemFonts, PicksTheUprightBoldFaceOfTheFamily) {
  const InstalledFont fonts[] = {
      {{"Noto Sans CJK KR"}, "/fonts/NotoSansCJK-Regular.ttc", 1, 80, false},
      {{"Noto Sans CJK JP"}, "/fonts/NotoSansCJK-Bold.ttc", 0, 200, false},
      {{"Noto Sans CJK KR"}, "/fonts/NotoSansCJK-BoldItalic.ttc", 1, 200, true},
      {{"Noto Sans CJK KR", "본고딕"}, "/fonts/NotoSansCJK-Bold.ttc", 1, 200, false},
      {{"Noto Sans CJK KR"}, "/fonts/NotoSansCJK-Black.ttc", 1, 210, false},
      {{"Noto Sans Mono CJK KR"}, "/fonts/NotoSansMonoCJK-Bold.ttc", 6, 200, false},
  };
  const auto picked = _pick_installed_font("notosanscjkkr", fonts);
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->path, "/fonts/NotoSansCJK-Bold.ttc");
  // The JP row has the same path with index 0, so only the index shows that the right face was
  // taken.
  EXPECT_EQ(picked->face_index, 1);

  const auto by_other_name = _pick_installed_font("본고딕", fonts);
  ASSERT_TRUE(by_other_name);
  EXPECT_EQ(by_other_name->path, "/fonts/NotoSansCJK-Bold.ttc");

  // Only a regular face installed: that one.
  const auto regular_only = _pick_installed_font("notosanscjkkr", std::span(fonts, 1));
  ASSERT_TRUE(regular_only);
  EXPECT_EQ(regular_only->path, "/fonts/NotoSansCJK-Regular.ttc");

  EXPECT_EQ(_pick_installed_font("malgungothic", fonts), std::nullopt);
}

TEST(SystemFonts, SameFontsGiveTheSameAnswerInAnyOrder) {
  // Both names normalise to applegothic and the other fields tie, so the path has to decide: /a/
  // wins over /b/ whichever is listed first.
  std::vector<InstalledFont> fonts = {
      {{"Apple Gothic"}, "/b/AppleGothic.ttf", 0, 80, false},
      {{"AppleGothic"}, "/a/AppleGothic.ttf", 0, 80, false},
  };
  const auto first = _pick_installed_font("applegothic", fonts);
  std::reverse(fonts.begin(), fonts.end());
  const auto second = _pick_installed_font("applegothic", fonts);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->path, "/a/AppleGothic.ttf");
  EXPECT_EQ(second->path, first->path);
}

TEST(SystemFonts, FontconfigFindsNotoSansCjkKr) {
  const auto fonts = _list_installed_fonts();
  const bool installed = std::any_of(fonts.begin(), fonts.end(), [](const InstalledFont& font) {
    return std::find(font.families.begin(), font.families.end(), "Noto Sans CJK KR") !=
           font.families.end();
  });
  if (!installed) {
    GTEST_SKIP() << "fonts-noto-cjk is not installed";
  }
  const auto found = find_system_font("notosanscjkkr");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path.filename(), "NotoSansCJK-Bold.ttc");
  EXPECT_EQ(found->face_index, 1);
  EXPECT_EQ(find_system_font("nosuchfontanywhere"), std::nullopt);
}

}  // namespace

}  // namespace seulgi
