#pragma once

#include <string>
#include <variant>

namespace seulgi {

// The game's own input events; the platform layer translates SDL's or the browser's into these.

// P and R start and resume the daily practice from the desktop's menu; the page has buttons for
// both and keeps R, which reads the question aloud there. Tab and the digits 1 to 9 move and
// choose among the players' tiles. M opens the desktop's list of players, whose screens also
// move with Tab and take Backspace in the name field.
enum class Key {
  Left,
  Right,
  Up,
  Down,
  Space,
  Return,
  KeypadEnter,
  Escape,
  I,
  P,
  R,
  M,
  Tab,
  Backspace,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Other
};
enum class MouseButton { Left, Middle, Right };

struct QuitEvent {};
struct KeyDownEvent {
  Key key = Key::Other;
  bool repeat = false;
};
struct MouseButtonDownEvent {
  MouseButton button = MouseButton::Left;
  int x = 0;
  int y = 0;
};
// Normalised to the touch area (nominally 0..1).
struct FingerDownEvent {
  double x = 0.0;
  double y = 0.0;
};
struct MouseWheelEvent {
  int y = 0;
};
// The pointer moved to (x, y) over the window, or left it.
struct PointerMoveEvent {
  int x = 0;
  int y = 0;
};
struct PointerLeaveEvent {};
// Text the player typed, as the keyboard or the system's input method committed it (UTF-8);
// only while text input is on.
struct TextInputEvent {
  std::string text;
};
// What the input method is still composing (empty once it is committed or given up), with its
// cursor in code points from the start of that text.
struct TextEditingEvent {
  std::string text;
  int cursor = 0;
};

using InputEvent =
    std::variant<QuitEvent, KeyDownEvent, MouseButtonDownEvent, FingerDownEvent, MouseWheelEvent,
                 PointerMoveEvent, PointerLeaveEvent, TextInputEvent, TextEditingEvent>;

}  // namespace seulgi
