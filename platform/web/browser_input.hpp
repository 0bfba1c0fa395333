#pragma once

#include <optional>
#include <string_view>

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
};

// The game's key for a KeyboardEvent.code, or absent for keys the game leaves to the page.
std::optional<Key> game_key_for_code(std::string_view code);

// The game's key press for a browser key press, or absent when the page keeps it.
std::optional<KeyDownEvent> key_down_for(const BrowserKeyDown& key);

// MouseEvent.button 0, 1, 2; absent for the others (back, forward).
std::optional<MouseButton> mouse_button_for(int dom_button);

// A position in the element's CSS pixels as a position in the surface's pixels, truncated toward
// zero; an element without size gives 0.
int scale_to_surface(double css_position, double css_extent, int surface_extent);

// A wheel turn as the game counts it: +1 away from the user (deltaY < 0), -1 towards the user.
int wheel_steps(double delta_y);

}  // namespace seulgi
