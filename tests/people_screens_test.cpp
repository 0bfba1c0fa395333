/*
 * Checks the sizes and places worked out for the people screens, without running a game. Fake
 * faces with a fixed width per character make the expected font sizes and line breaks plain
 * arithmetic, and the paging test calls the layout functions directly.
 */
#include "game/people_screens.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/fake_media.hpp"

namespace seulgi {

namespace {

// Fake faces measure each character as half the size wide: 20 a character at size 40.
class Faces {
 public:
  Faces()
      : largest_(40),
        family_(largest_, 20, [](int size) { return std::make_unique<FakeFace>(size); }) {}
  FaceFamily& family() { return family_; }

 private:
  // Must stay declared before family_, which is built from it.
  FakeFace largest_;
  FaceFamily family_;
};

}  // namespace

TEST(PeopleScreens, ANameShrinksAndBreaksToFitItsRow) {
  struct Case {
    const char* name;
    std::string text;
    Rect box;
    int size;
    std::vector<std::string> lines;
  };
  // At size 24 a character is 12 wide. Six take 72 of the 100 pixels, so there the height of 30
  // sets the size. In the last case eight take 96 and a ninth would make 108, so the word breaks
  // after eight.
  const Case cases[] = {
      {"fits in the largest face", "김영희", {0, 0, 200, 60}, 40, {"김영희"}},
      {"broken at its space", "김 영희입니다", {0, 0, 120, 120}, 40, {"김", "영희입니다"}},
      {"smaller until one line fits", "가나다라마바", {0, 0, 100, 30}, 24, {"가나다라마바"}},
      {"a word longer than the row broken inside",
       "가나다라마바사아자차",
       {0, 0, 100, 60},
       24,
       {"가나다라마바사아", "자차"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Faces faces;
    const PeopleNameSetting setting = people_name_setting(faces.family(), c.text, c.box);
    EXPECT_EQ(setting.size, c.size);
    EXPECT_EQ(setting.lines, c.lines);
  }
}

TEST(PeopleScreens, TheFieldsFaceShrinksAsANameGrows) {
  Faces faces;
  NameField field;
  field.type("가나다");
  EXPECT_EQ(name_field_face_size(faces.family(), field, 200), 40);
  field.type("라마바사아자차");
  field.compose("카", 1);
  // Eleven characters, the one being composed among them, and the caret's room in 200 pixels.
  EXPECT_EQ(name_field_face_size(faces.family(), field, 200), 35);
}

TEST(PeopleScreens, PagesOfTheList) {
  const DisplaySettings display = DisplaySettings::for_screen({1440, 900});
  const PeopleLayout one = lay_out_people(display, 3, 0, true, 80);
  EXPECT_FALSE(one.paged);
  EXPECT_EQ(one.rows.size(), 3u);
  // Taken from the layout, so the page counts below hold whatever number of rows fits. An empty
  // list still has one page.
  const int per_page = one.per_page;
  EXPECT_EQ(people_pages(display, per_page), 1);
  EXPECT_EQ(people_pages(display, per_page + 1), 2);
  EXPECT_EQ(people_pages(display, 0), 1);
  const PeopleLayout last = lay_out_people(display, per_page + 1, 7, true, 80);
  EXPECT_TRUE(last.paged);
  EXPECT_EQ(last.rows.size(), 1u) << "a page past the last shows the last";
  // The parts of a row run from left to right without overlapping; touching edges are allowed.
  for (const PeopleRow& row : one.rows) {
    EXPECT_LE(row.swatch.right(), row.colour.x);
    EXPECT_LE(row.colour.right(), row.name.x);
    EXPECT_LE(row.name.right(), row.rename.x);
    EXPECT_LE(row.rename.right(), row.remove.x);
  }
  EXPECT_FALSE(lay_out_people(display, 0, 0, false, 80).can_add);
}

}  // namespace seulgi
