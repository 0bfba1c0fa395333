#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/name_field.hpp"
#include "game/people_manager.hpp"
#include "game/people_screens.hpp"
#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

class ChoiceGame;

// "사람 관리" on the desktop: a carer adds, renames and removes the players of this device. The
// list is the game's `players`, kept through the game's player store after each change; what the
// screens show is the game's `people_screen`. The browser has a dialog of its own for this, so
// its build leaves all of it out (game/people_manager.hpp).

// What the list screen is asking about its player `subject`.
enum class PeopleAsking { nothing, remove, remove_again };

struct PeopleScreen {
  PeopleAsking asking = PeopleAsking::nothing;
  std::string subject;  // the id of the player renamed or removed; empty while adding
  NameField field;
  int colour = 0;
  std::string message;  // what went wrong, said on the screen; empty when nothing did
  int page = 0;
  // The button with the keyboard's focus, in the order `people_targets` gives, shown once a key
  // has moved or used it.
  int focus = 0;
  bool focus_visible = false;
  // The folders that may hold a player's records: the session folder the game started with, and
  // the user's data folder it falls back to.
  std::vector<std::filesystem::path> record_folders;
  // The size each text was fitted to its box at, found once per layout: trying every size is
  // far dearer than drawing the frame.
  struct FittedSize {
    std::string text;
    Rect rect;
    int size = 0;
  };
  std::vector<FittedSize> fitted_sizes;
  PeopleLayout layout;
  PeopleAskLayout ask_layout;
  PeopleNameLayout name_layout;
};

// What a button of the people screens does.
enum class PeopleAction {
  rename,
  remove,
  page_back,
  page_next,
  add,
  menu,
  confirm,
  keep,
  colour,
  save,
  cancel
};
struct PeopleTarget {
  Rect rect;
  PeopleAction action;
  int index = 0;  // the player's place in the list, or the colour's
};
// The buttons on screen, in the order the keys move through them.
std::vector<PeopleTarget> people_targets(const ChoiceGame& game);

// From the desktop's menu (the button or M).
void open_people(ChoiceGame& game);
// The people screens' keys, and M on the desktop's menu; true when they took the key.
bool people_key(ChoiceGame& game, Key key);
// Typed text and the input method's composition, for the name field.
void people_text(ChoiceGame& game, const InputEvent& event);
// A press in one of the people screens.
void people_pressed(ChoiceGame& game, Point pointer_pos);
// A press on the desktop's menu: true when it fell on "사람 관리", which then opened.
bool people_menu_pressed(ChoiceGame& game, Point pointer_pos);
// Lays the people screens out again for the display the game now has.
void lay_out_people_screen(ChoiceGame& game);

// The engine's way to the functions above and to the screens' drawing, for the desktop's game.
std::shared_ptr<PeopleManager> make_people_manager();

}  // namespace seulgi
