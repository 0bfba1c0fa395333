/*
 * Replays typing, input method compositions and backspaces on a name field and checks the
 * committed text, the syllable still being composed and the cursor in it. Lengths and cursors are
 * counted in code points, not bytes, which the Korean and emoji cases would show up at once. The
 * table test starts each case with an empty field, and the later tests cover setting a whole name
 * and the counting helpers themselves.
 */
#include "game/name_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace seulgi {

namespace {

struct Edit {
  enum Kind { type, compose, backspace } kind;
  std::string text;
  // Read for compose alone, as a count of code points into that edit's text.
  int cursor = 0;
};

// Edits go in strictly in order, since a commit or a backspace acts on what the earlier ones left.
void apply(NameField& field, const std::vector<Edit>& edits) {
  for (const Edit& edit : edits) {
    switch (edit.kind) {
      case Edit::type:
        field.type(edit.text);
        break;
      case Edit::compose:
        field.compose(edit.text, edit.cursor);
        break;
      case Edit::backspace:
        field.backspace();
        break;
    }
  }
}

}  // namespace

// The limit is twenty code points of committed text. In the cut commit, nineteen are there and
// three arrive, so the first fits and two are dropped. A cursor of 5 in the one-syllable
// composition is held at 1, although that syllable takes three bytes.
TEST(NameField, EditsAsTheInputMethodAndTheKeysSendThem) {
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::string text;
    std::string composition;
    int cursor;
  };
  const Case cases[] = {
      {"ASCII typed", {{Edit::type, "Kim"}, {Edit::type, " Y"}}, "Kim Y", "", 0},
      {"a syllable composed, then committed",
       {{Edit::type, "김"}, {Edit::compose, "ㅇ", 1}, {Edit::compose, "영", 1}},
       "김",
       "영",
       1},
      {"commit ends the composition",
       {{Edit::compose, "영", 1}, {Edit::type, "영"}, {Edit::compose, "ㅎ", 1}},
       "영",
       "ㅎ",
       1},
      {"the composition given up",
       {{Edit::type, "김"}, {Edit::compose, "영", 1}, {Edit::compose, "", 0}},
       "김",
       "",
       0},
      {"backspace takes a whole syllable",
       {{Edit::type, "김영희"}, {Edit::backspace}},
       "김영",
       "",
       0},
      {"backspace takes a four-byte character whole",
       {{Edit::type, "a😀"}, {Edit::backspace}},
       "a",
       "",
       0},
      {"backspace on nothing",
       {{Edit::backspace}, {Edit::type, "é"}, {Edit::backspace}, {Edit::backspace}},
       "",
       "",
       0},
      {"twenty characters and no more",
       {{Edit::type, "가나다라마바사아자차카타파하가나다라마바"}, {Edit::type, "사"}},
       "가나다라마바사아자차카타파하가나다라마바",
       "",
       0},
      {"a commit cut at the limit, by code points",
       {{Edit::type, "가나다라마바사아자차카타파하가나다라마"}, {Edit::type, "바사아"}},
       "가나다라마바사아자차카타파하가나다라마바",
       "",
       0},
      {"room again after a backspace",
       {{Edit::type, "가나다라마바사아자차카타파하가나다라마바"},
        {Edit::backspace},
        {Edit::type, "X"}},
       "가나다라마바사아자차카타파하가나다라마X",
       "",
       0},
      {"a cursor past the composition is held at its end", {{Edit::compose, "한", 5}}, "", "한", 1},
      {"a negative cursor is held at its start", {{Edit::compose, "한", -2}}, "", "한", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameField field;
    apply(field, c.edits);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.composition(), c.composition);
    EXPECT_EQ(field.composition_cursor(), c.cursor);
    // The field counts as composing exactly while its composition has text, so an empty
    // composition ends it.
    EXPECT_EQ(field.composing(), !c.composition.empty());
  }
}

TEST(NameField, StartsOverWithANameCutToTheLongest) {
  NameField field;
  field.compose("ㄱ", 1);
  // Setting a name drops the unfinished composition as well as the old text. The alphabet below is
  // cut from 26 letters to its first 20, ending at t.
  field.set("박철수");
  EXPECT_EQ(field.text(), "박철수");
  EXPECT_FALSE(field.composing());
  field.set("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(field.text(), "abcdefghijklmnopqrst");
}

TEST(NameField, CodePointsOfUtf8) {
  EXPECT_EQ(code_points(""), 0);
  EXPECT_EQ(code_points("abc"), 3);
  EXPECT_EQ(code_points("김영희"), 3);
  // Seven bytes but three code points: one byte for the letter, four for the emoji and two for the
  // accented letter. Asking for more than there are, as with 9 below, gives the whole text.
  EXPECT_EQ(code_points("a😀é"), 3);
  EXPECT_EQ(first_code_points("김영희", 2), "김영");
  EXPECT_EQ(first_code_points("김영희", 0), "");
  EXPECT_EQ(first_code_points("김영희", 9), "김영희");
  EXPECT_EQ(first_code_points("a😀é", 2), "a😀");
}

}  // namespace seulgi
