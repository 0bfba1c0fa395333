/*
 * Checks a memo that gives back a stored size and list of lines for a label's text and box. keep()
 * stores a setting and find() returns a pointer to it, or null unless text, width and height all
 * match.
 */
#include "label_memo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace seulgi {

namespace {

TEST(LabelMemo, KeepsASettingByItsTextAndBox) {
  LabelMemo memo;
  EXPECT_EQ(memo.find("가나", 100, 40), nullptr);
  memo.keep("가나", 100, 40, {10, {"가", "나"}});
  memo.keep("가나", 100, 41, {12, {"가나"}});
  const LabelSetting* setting = memo.find("가나", 100, 40);
  ASSERT_NE(setting, nullptr);
  EXPECT_EQ(setting->size, 10);
  EXPECT_EQ(setting->lines, (std::vector<std::string>{"가", "나"}));
  ASSERT_NE(memo.find("가나", 100, 41), nullptr);
  EXPECT_EQ(memo.find("가나", 100, 41)->size, 12);
  EXPECT_EQ(memo.find("가나", 101, 40), nullptr);
  EXPECT_EQ(memo.find("가", 100, 40), nullptr);
}

// Labels made up afresh every frame (a counter, say) must not grow the memo for ever.
TEST(LabelMemo, StartsAfreshWhenAskedToKeepManyTexts) {
  LabelMemo memo;
  memo.keep("first", 100, 40, {10, {"first"}});
  // With "first" these make 512 entries, and "first" is still found. The 513th keep() drops it but
  // stores its own text.
  for (int i = 0; i < 511; ++i) {
    memo.keep("label " + std::to_string(i), 100, 40, {10, {}});
  }
  EXPECT_NE(memo.find("first", 100, 40), nullptr);
  memo.keep("one more", 100, 40, {10, {}});
  EXPECT_EQ(memo.find("first", 100, 40), nullptr);
  EXPECT_NE(memo.find("one more", 100, 40), nullptr);
}

}  // namespace

}  // namespace seulgi
