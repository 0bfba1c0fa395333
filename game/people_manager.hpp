#pragma once

#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

class ChoiceGame;

// "사람 관리" as the engine reaches it. The desktop's screens fill it (make_people_manager in
// game/people_mode.hpp); the browser build leaves it empty, since its page has a dialog of its
// own, so that none of those screens goes into its module.
class PeopleManager {
 public:
  virtual ~PeopleManager() = default;
  // The people screens' keys, and M on the menu; true when they took the key.
  virtual bool key(ChoiceGame& game, Key key) = 0;
  // Typed text and the input method's composition, for the name field.
  virtual void text(ChoiceGame& game, const InputEvent& event) = 0;
  // A press in one of the people screens.
  virtual void pressed(ChoiceGame& game, Point pointer_pos) = 0;
  // A press on the menu: true when it fell on "사람 관리", which then opened.
  virtual bool menu_pressed(ChoiceGame& game, Point pointer_pos) = 0;
  // The screens laid out again for the display the game now has.
  virtual void lay_out(ChoiceGame& game) = 0;
  virtual void draw_menu_button(ChoiceGame& game) = 0;
  virtual void draw(ChoiceGame& game) = 0;
};

}  // namespace seulgi
