#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/constants.hpp"
#include "game/media.hpp"
#include "game/platform_utils.hpp"
#include "platform/frame_pacer.hpp"
#include "platform/frame_recorder.hpp"

namespace seulgi {

// The desktop window. SDL replaces the window's surface when the window changes size, so the
// surface is fetched again before each use and our Surface is pointed at the current pixels.
// Each frame's drawing is recorded and drawn at present() only when it differs from the frame
// on screen (FrameRecorder); an unchanged frame is presented again only when the window may have
// lost its pixels, and at least once a second.
class SdlWindow : public Window {
 public:
  // Milliseconds from any fixed start.
  using Clock = std::function<std::uint64_t()>;

  // Takes ownership; throws without a window surface.
  explicit SdlWindow(SDL_Window* window, Clock now_ms = SDL_GetTicks64);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  Surface& surface() override;
  void present() override;
  // Fetches the window's surface again and points `surface()` at it.
  void refresh();
  // The window may have lost its pixels (exposed, resized, restored, moved to another display):
  // the next frame is drawn and presented whatever it holds.
  void repaint();
  SDL_Window* sdl_window() const { return window_.get(); }
  // The rectangles the last present drew the frame over (FrameRecorder::changed).
  const std::vector<Rect>& drawn_rects() const { return recorder_.changed(); }
  // The rectangles the last present put on screen: the frame's changed rectangles, the whole
  // window when it may have lost its pixels or an unchanged frame was put again, none when
  // nothing was presented.
  const std::vector<Rect>& presented_rects() const { return presented_; }
  // The window was fitted to the usable area before its frame was known: the first present
  // after the window manager framed it fits it again, once.
  void await_frame(bool awaiting) { awaiting_frame_ = awaiting; }

  // An unchanged frame is presented again after this long.
  static constexpr std::uint64_t REPRESENT_MS = 1000;

 private:
  struct WindowDestroyer {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  void _bind_scratch(int width, int height);
  void _bind(std::uint32_t* pixels, int width, int height, int pitch, PixelLayout layout);
  // Blits the rectangles from the staging surface, if any, and presents only them.
  void _put(const std::vector<Rect>& rects);

  std::unique_ptr<SDL_Window, WindowDestroyer> window_;
  Clock now_ms_;
  SDL_Surface* window_surface_ = nullptr;  // owned by SDL
  // Drawn into when the window's surface is not 32-bit, and blitted onto it when presented.
  std::unique_ptr<SDL_Surface, SurfaceFreer> staging_;
  // Drawn into while the window has no surface at all (the library has been closed).
  std::vector<std::uint32_t> scratch_;
  Surface surface_{0, 0};
  bool awaiting_frame_ = false;
  FrameRecorder recorder_{surface_};
  bool repaint_ = true;
  std::uint64_t presented_ms_ = 0;
  std::vector<Rect> presented_;
  // Kept from frame to frame, so that its memory is reused.
  std::vector<SDL_Rect> sdl_rects_;
};

// Sleeps until the pacer's next frame is due.
class SdlFrameClock : public FrameClock {
 public:
  void tick(int fps) override;

 private:
  FramePacer pacer_;
};

class SdlMedia : public Media {
 public:
  explicit SdlMedia(Platform platform) : platform_(std::move(platform)) {}
  ~SdlMedia() override { quit(); }
  SdlMedia(const SdlMedia&) = delete;
  SdlMedia& operator=(const SdlMedia&) = delete;

  void start() override;
  // The usable area of the first display (the desktop less its panels and docks), starting the
  // library if needed; absent when either fails.
  std::optional<ScreenSize> desktop_size();
  // Opens the window at most `width` x `height`, and smaller where that and its frame would not
  // fit the usable area of its display.
  std::unique_ptr<Window> open_window(int width, int height, bool resizable,
                                      std::string_view caption) override;
  std::unique_ptr<FrameClock> make_clock() override;
  std::optional<InputEvent> poll_event() override;
  void start_text_input(Rect where) override;
  void stop_text_input() override;
  std::unique_ptr<FontFace> load_font(int size) override;
  void quit() override;

 private:
  Platform platform_;
};

}  // namespace seulgi
