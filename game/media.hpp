#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "font_face.hpp"
#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

// The media library as the game sees it: SDL on the desktop, the page in the browser build,
// an in-memory stand-in in tests.

class Window {
 public:
  virtual ~Window() = default;
  // The surface to draw this frame on. The object stays the same for the whole run; after a
  // resize it is pointed at the window's new pixels.
  virtual Surface& surface() = 0;
  // Shows the whole frame at once.
  virtual void present() = 0;
};

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  // Waits so that one pass of the loop takes at least 1/fps seconds.
  virtual void tick(int fps) = 0;
};

// What `Media::start` throws when no display can show a window: only a driver that draws into
// memory started, so the window would never be seen.
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Media {
 public:
  virtual ~Media() = default;
  // Starts the library; starting a running library is harmless. Throws on failure, `NoDisplay`
  // when there is nothing to show the window on.
  virtual void start() = 0;
  virtual std::unique_ptr<Window> open_window(int width, int height, bool resizable,
                                              std::string_view caption) = 0;
  virtual std::unique_ptr<FrameClock> make_clock() = 0;
  // The next pending input event, or absent when the queue is empty.
  virtual std::optional<InputEvent> poll_event() = 0;
  // Typed text arrives as TextInputEvent and TextEditingEvent only between these two calls, so
  // that elsewhere every key stays a key; `where` is the field, in the window's pixels, beside
  // which the input method shows what it composes.
  virtual void start_text_input(Rect where) = 0;
  virtual void stop_text_input() = 0;
  // A face at `size`, falling back as far as the built-in face; never null.
  virtual std::unique_ptr<FontFace> load_font(int size) = 0;
  // Closes the library; closing a closed library is harmless.
  virtual void quit() = 0;
};

}  // namespace seulgi
