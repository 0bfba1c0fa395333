#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "input_event.hpp"

namespace seulgi {

// How the browser's input events become the game's. Only the keys the game uses are taken from
// the page, and never with Ctrl, Alt or Meta held, so the page's scrolling and shortcuts work.

struct BrowserKeyDown {
  std::string_view code;  // KeyboardEvent.code: the physical key, whatever the layout or IME
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool repeat = false;
  // Focus is on one of the page's own controls (a button), which Space and Enter press.
  bool on_page_control = false;
};

// The game's key for a KeyboardEvent.code, or absent for keys the game leaves to the page.
std::optional<Key> game_key_for_code(std::string_view code);

// The game's key press for a browser key press, or absent when the page keeps it. The game
// listens on the whole document, so its keys work wherever focus is.
std::optional<KeyDownEvent> key_down_for(const BrowserKeyDown& key);

// MouseEvent.button 0, 1, 2; absent for the others (back, forward).
std::optional<MouseButton> mouse_button_for(int dom_button);

// A position in the element's CSS pixels as a position in the surface's pixels, truncated toward
// zero; an element without size gives 0.
int scale_to_surface(double css_position, double css_extent, int surface_extent);

// A wheel turn as the game counts it: +1 away from the user (deltaY < 0), -1 towards the user.
int wheel_steps(double delta_y);

// A touch as a fraction of the area the page reports as its viewport, when it reports one, as the
// pointer mapping expects; otherwise as a fraction of the canvas's box.
struct TouchPlace {
  double client_x = 0;  // in the page's client pixels
  double client_y = 0;
  double target_x = 0;  // from the canvas's top-left corner
  double target_y = 0;
  double canvas_width = 0;
  double canvas_height = 0;
  double viewport_width = 0;  // 0: the page reports none
  double viewport_height = 0;
};
std::optional<std::pair<double, double>> normalised_touch(const TouchPlace& touch);

}  // namespace seulgi
