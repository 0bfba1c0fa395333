#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "game/media.hpp"
#include "game/platform_utils.hpp"
#include "platform/frame_pacer.hpp"
#include "platform/frame_recorder.hpp"
#include "platform/web/host_page_web.hpp"

namespace seulgi {

// The browser as the game's media library: the page's <canvas id="canvas"> as the window, its
// input events through listeners of our own (media_web.js), and a frame clock that the page's
// animation frames drive.

// An RGBA surface put on the canvas with putImageData. A frame whose drawing is the same as the
// one on the canvas is neither drawn nor put again; any other is drawn and put only over the
// rectangles its changed drawing commands reach (FrameRecorder).
class WebWindow : public Window {
 public:
  WebWindow(int width, int height);
  Surface& surface() override { return surface_; }
  void present() override;

 private:
  // The frame's pixels, zeroed by the page rather than by the module: before the browser has
  // optimised the module, zeroing them in it costs the first frame tens of milliseconds.
  std::unique_ptr<std::uint32_t[]> pixels_;
  Surface surface_;
  FrameRecorder recorder_;
};

class WebClock : public FrameClock {
 public:
  void tick(int fps) override;
  bool due(double now_ms) const { return pacer_.due(now_ms); }

 private:
  FramePacer pacer_;
};

// The game's frames on the page's animation frames (media_web.js): each runs
// `seulgigotgan_frame`, which the entry defines, and the next is asked for only while a frame
// returns true, or when an input or a change of the page wakes the loop.
void start_frame_loop();
void wake_frame_loop();
void stop_frame_loop();

class WebMedia : public Media {
 public:
  WebMedia() = default;
  ~WebMedia() override;
  WebMedia(const WebMedia&) = delete;
  WebMedia& operator=(const WebMedia&) = delete;

  void start() override;
  std::unique_ptr<Window> open_window(int width, int height, bool resizable,
                                      std::string_view caption) override;
  std::unique_ptr<FrameClock> make_clock() override;
  std::optional<InputEvent> poll_event() override;
  // The page takes names in a field of its own dialog; the canvas never asks for typed text.
  void start_text_input(Rect) override {}
  void stop_text_input() override {}
  std::unique_ptr<FontFace> load_font(int size) override;
  void quit() override;

  // Whether the loop should run a frame now (at most 60 a second, whatever the display's rate).
  bool frame_due(double now_ms) const;

  // Called by the page's event handlers; wakes the frame loop.
  void push_event(const InputEvent& event);
  int surface_width() const { return width_; }
  int surface_height() const { return height_; }
  // The page as the touch handler reads its viewport: through the same call as the pointer
  // mapping's canvas metrics.
  HostPage& page() { return page_; }

 private:
  WebHostPage page_;
  bool started_ = false;
  int width_ = 0;
  int height_ = 0;
  WebClock* clock_ = nullptr;  // owned by the game
  std::deque<InputEvent> events_;
  // Where the page writes a pressed key's KeyboardEvent.code (none is longer) for the handler.
  std::array<char, 32> key_code_{};
};

}  // namespace seulgi
