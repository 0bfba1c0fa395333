/*
 * Translates the browser's key, mouse, wheel and touch values into the game's terms, with
 * functions that keep no state. A key press goes through the modifier test, the key table and then
 * the focus test, and an absent result at any of them leaves the key to the page. Positions are
 * scaled by ratios, with guards for sizes that are zero or not finite.
 */
#include "platform/web/browser_input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace seulgi {

// The numpad digits share keys with the digit row, while the two Enter keys stay distinct. The
// array size must match the entries: a spare slot would have an empty name and match an empty
// code.
std::optional<Key> game_key_for_code(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, Key>, 28> KEYS{{
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"Space", Key::Space},
      {"Enter", Key::Return},
      {"NumpadEnter", Key::KeypadEnter},
      {"Escape", Key::Escape},
      {"KeyI", Key::I},
      {"KeyP", Key::P},
      {"Digit1", Key::Digit1},
      {"Digit2", Key::Digit2},
      {"Digit3", Key::Digit3},
      {"Digit4", Key::Digit4},
      {"Digit5", Key::Digit5},
      {"Digit6", Key::Digit6},
      {"Digit7", Key::Digit7},
      {"Digit8", Key::Digit8},
      {"Digit9", Key::Digit9},
      {"Numpad1", Key::Digit1},
      {"Numpad2", Key::Digit2},
      {"Numpad3", Key::Digit3},
      {"Numpad4", Key::Digit4},
      {"Numpad5", Key::Digit5},
      {"Numpad6", Key::Digit6},
      {"Numpad7", Key::Digit7},
      {"Numpad8", Key::Digit8},
      {"Numpad9", Key::Digit9},
  }};
  for (const auto& [name, key] : KEYS) {
    if (name == code) {
      return key;
    }
  }
  return std::nullopt;
}

std::optional<KeyDownEvent> key_down_for(const BrowserKeyDown& key) {
  if (key.ctrl || key.alt || key.meta) {
    return std::nullopt;
  }
  const std::optional<Key> game_key = game_key_for_code(key.code);
  if (!game_key) {
    return std::nullopt;
  }
  const bool presses_control =
      *game_key == Key::Space || *game_key == Key::Return || *game_key == Key::KeypadEnter;
  // A focused button is pressed by these keys, so taking them would act twice; arrows and digits
  // still reach the game.
  if (key.on_page_control && presses_control) {
    return std::nullopt;
  }
  return KeyDownEvent{.key = *game_key, .repeat = key.repeat};
}

std::optional<MouseButton> mouse_button_for(int dom_button) {
  switch (dom_button) {
    case 0:
      return MouseButton::Left;
    case 1:
      return MouseButton::Middle;
    case 2:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

int scale_to_surface(double css_position, double css_extent, int surface_extent) {
  // Written as a negated test so that a NaN extent gives 0 too. For a usable one, 100.5 of 720 on
  // a 1440 surface gives 201.
  if (!(css_extent > 0) || !std::isfinite(css_position)) {
    return 0;
  }
  // A near-zero extent scales far beyond any surface; the cast needs a value that fits.
  const double scaled = std::trunc(css_position * surface_extent / css_extent);
  // A product that overflows, over an infinite extent, gives NaN, which clamp would let through to
  // the cast.
  if (std::isnan(scaled)) {
    return 0;
  }
  return static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

// Only the sign counts: deltas of 3 and 300 are both one step, and NaN is none.
int wheel_steps(double delta_y) {
  if (delta_y < 0) {
    return 1;
  }
  return delta_y > 0 ? -1 : 0;
}

// Both sides of a box must be usable, so x and y never come from different boxes. A client_x of
// 200 in a viewport 800 wide gives 0.25; places outside the box are not clamped.
std::optional<std::pair<double, double>> normalised_touch(const TouchPlace& touch) {
  const auto usable = [](double extent) { return std::isfinite(extent) && extent > 0; };
  if (usable(touch.viewport_width) && usable(touch.viewport_height)) {
    return std::pair{touch.client_x / touch.viewport_width, touch.client_y / touch.viewport_height};
  }
  if (usable(touch.canvas_width) && usable(touch.canvas_height)) {
    return std::pair{touch.target_x / touch.canvas_width, touch.target_y / touch.canvas_height};
  }
  return std::nullopt;
}

}  // namespace seulgi
