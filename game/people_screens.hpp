#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "face_family.hpp"
#include "game/constants.hpp"
#include "game/name_field.hpp"
#include "surface.hpp"

namespace seulgi {

class ChoiceGame;

// The desktop's screens for the players of this device: the list with a row per player, the
// removal's two questions, and the name entry with the six colours. Laid out in the screen's
// pixels, from the logical frame as the practice's screens are.

// The menu's "사람 관리" button, in the bottom corner across from nothing the menu draws.
Rect people_menu_rect(const DisplaySettings& display);

// One row of the list: the player's colour, its name, the player's name, and the row's two
// buttons.
struct PeopleRow {
  Rect swatch;
  Rect colour;
  Rect name;
  Rect rename;
  Rect remove;
};

// The list on one page: the room of the rows (`per_page` fit), the rows of the page shown, the
// buttons to the pages before and after (empty while there is one page), "사람 추가" (empty
// without a folder for records), "처음 화면으로", and the line that says what went wrong.
struct PeopleLayout {
  int title_y = 0;  // the title's centre
  Rect list;
  int per_page = 1;
  bool paged = false;
  bool can_add = false;
  std::vector<PeopleRow> rows;
  Rect page_back;
  Rect page_next;
  Rect add;
  Rect menu;
  Rect message;
};
// `count` players, of whom the page `page` (held within the pages there are) is shown;
// `colour_width` holds the widest colour's name.
PeopleLayout lay_out_people(const DisplaySettings& display, int count, int page, bool can_add,
                            int colour_width);
// How many pages `count` players take.
int people_pages(const DisplaySettings& display, int count);

// The removal's question and its two buttons, "빼기" and "그만두기".
struct PeopleAskLayout {
  Rect question;
  Rect remove;
  Rect keep;
};
PeopleAskLayout lay_out_people_ask(const DisplaySettings& display);

// The name entry: the field with its label before it, the six colours, the problem's line, and
// "저장" and "취소".
struct PeopleNameLayout {
  int title_y = 0;
  Rect label;
  Rect field;
  std::vector<Rect> colours;
  Rect problem;
  Rect save;
  Rect cancel;
};
PeopleNameLayout lay_out_people_name(const DisplaySettings& display, int label_width);

// A player's name in a row: the largest face of `faces` in which its lines fit `box`, broken at
// its spaces and, where a word is longer than the box is wide, inside the word.
struct PeopleNameSetting {
  int size = 0;
  std::vector<std::string> lines;
};
PeopleNameSetting people_name_setting(FaceFamily& faces, std::string_view name, Rect box);

// The size of the face from `faces` (largest first) in which the field's text and composition
// fit its width.
int name_field_face_size(FaceFamily& faces, const NameField& field, int width);

void draw_people_menu_button(ChoiceGame& game);
void draw_people(ChoiceGame& game);

}  // namespace seulgi
