/*
 * Carries input from the page to the game and finished frames from the game to the canvas. Each
 * exported handler gets back the WebMedia pointer that start() gave the page, turns the browser's
 * values into a game event or drops them, and queues the event with push_event, which wakes the
 * frame loop; poll_event later takes events in order of arrival. Positions are scaled to the size
 * given to the last open_window call. On the way out, WebWindow::present hands over the pixels
 * with the rectangles that changed.
 */
#include "platform/web/media_web.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/web/browser_input.hpp"
#include "platform/web/fonts_web.hpp"

namespace seulgi {

// The calls into the page are JavaScript, in media_web.js.
extern "C" {
void seulgi_page_set_title(const char* caption);
void seulgi_zero_pixels(std::uint32_t* pixels, double count);
// `rects` holds x, y, width and height for each rectangle, and `count` is the number of
// rectangles, not of ints; 0 means the frame was not put.
int seulgi_canvas_present(const unsigned char* pixels, int width, int height, const int* rects,
                          int count);
int seulgi_focus_on_page_control();
void seulgi_frame_loop_start();
void seulgi_frame_loop_wake();
void seulgi_frame_loop_stop();
void seulgi_input_listen(void* media, char* key_code, int key_code_bytes);
void seulgi_input_stop();
}

namespace {

// A cast from void* adjusts no address, so `media` must have been made from a WebMedia pointer, as
// start() does, not from one to its Media base.
WebMedia& _media(void* media) {
  return *static_cast<WebMedia*>(media);
}

}  // namespace

// The page's input events as media_web.js hands them over: positions in whole CSS pixels from the
// canvas's top-left corner (the call truncates them), with the canvas's CSS size.

// Whether the game takes the key, which the page then does not act on.
extern "C" EMSCRIPTEN_KEEPALIVE int seulgigotgan_key_down(void* media, const char* code, int ctrl,
                                                          int alt, int meta, int repeat) {
  const std::optional<KeyDownEvent> key = key_down_for(BrowserKeyDown{
      .code = code,
      .ctrl = ctrl != 0,
      .alt = alt != 0,
      .meta = meta != 0,
      .repeat = repeat != 0,
      .on_page_control = seulgi_focus_on_page_control() != 0,
  });
  if (!key) {
    return 0;
  }
  // Only queued here: the game acts on the key when it polls, not inside the browser's handler.
  _media(media).push_event(*key);
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_mouse_down(void* media, int button, int x, int y,
                                                             double css_width, double css_height) {
  const std::optional<MouseButton> game_button = mouse_button_for(button);
  // A button the game has no use for queues nothing and so does not wake the loop.
  if (!game_button) {
    return;
  }
  WebMedia& web = _media(media);
  web.push_event(MouseButtonDownEvent{
      .button = *game_button,
      .x = scale_to_surface(static_cast<double>(x), css_width, web.surface_width()),
      .y = scale_to_surface(static_cast<double>(y), css_height, web.surface_height()),
  });
}

// The pointer over the canvas, for the answer button under it.
extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_mouse_move(void* media, int x, int y,
                                                             double css_width, double css_height) {
  WebMedia& web = _media(media);
  web.push_event(PointerMoveEvent{
      .x = scale_to_surface(static_cast<double>(x), css_width, web.surface_width()),
      .y = scale_to_surface(static_cast<double>(y), css_height, web.surface_height()),
  });
}

extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_mouse_leave(void* media) {
  _media(media).push_event(PointerLeaveEvent{});
}

// A touch that began, normalised to the viewport the page reports, which the pointer mapping
// scales it back from; a page that reports none gets it normalised to the canvas's box, as the
// desktop's are to the window.
extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_touch_start(void* media, int client_x,
                                                              int client_y, int target_x,
                                                              int target_y, double css_width,
                                                              double css_height) {
  WebMedia& web = _media(media);
  TouchPlace place{
      .client_x = static_cast<double>(client_x),
      .client_y = static_cast<double>(client_y),
      .target_x = static_cast<double>(target_x),
      .target_y = static_cast<double>(target_y),
      .canvas_width = css_width,
      .canvas_height = css_height,
  };
  // Read again at each touch, so a changed viewport counts at once; a side the page leaves out
  // goes on as 0.
  if (const std::optional<CanvasMetrics> metrics = web.page().canvas_metrics()) {
    place.viewport_width = metrics->viewportWidth.value_or(0);
    place.viewport_height = metrics->viewportHeight.value_or(0);
  }
  // A touch that cannot be normalised is dropped.
  if (const auto position = normalised_touch(place)) {
    web.push_event(FingerDownEvent{.x = position->first, .y = position->second});
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_wheel(void* media, double delta_y) {
  const int steps = wheel_steps(delta_y);
  if (steps != 0) {
    _media(media).push_event(MouseWheelEvent{.y = steps});
  }
}

namespace {

// Each side is widened before multiplying: 50000 by 50000 is 2,500,000,000, too much for an int
// but not for a 32-bit size_t. A negative side counts as 0.
std::size_t _pixel_count(int width, int height) {
  return static_cast<std::size_t>(std::max(0, width)) *
         static_cast<std::size_t>(std::max(0, height));
}

std::unique_ptr<std::uint32_t[]> _zeroed_pixels(std::size_t count) {
  // Left unset here (the library has no make_unique_for_overwrite yet): the page zeroes them.
  std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[count]);
  seulgi_zero_pixels(pixels.get(), static_cast<double>(count));
  return pixels;
}

}  // namespace

// Each member is built from the one before it, so their order in the class must stay pixels,
// surface, recorder. The row length is in bytes: a width of 800 gives 3200.
WebWindow::WebWindow(int width, int height)
    : pixels_(_zeroed_pixels(_pixel_count(width, height))),
      surface_(pixels_.get(), width, height,
               std::max(0, width) * static_cast<int>(sizeof(std::uint32_t)), RGBA8888_BYTES),
      recorder_(surface_) {}

void WebWindow::present() {
  recorder_.finish_frame();
  std::vector<int> rects;
  for (const Rect& rect : recorder_.changed()) {
    // Flattened to four ints a rectangle, so two rectangles make 8 ints and the count passed below
    // is 8 / 4 = 2.
    rects.insert(rects.end(), {rect.x, rect.y, rect.w, rect.h});
  }
  const int put = seulgi_canvas_present(reinterpret_cast<const unsigned char*>(surface_.row(0)),
                                        surface_.width(), surface_.height(), rects.data(),
                                        static_cast<int>(rects.size() / 4));
  // The canvas still shows something older, so the recorder must not take this frame as shown; a
  // same-looking next frame would otherwise be skipped.
  if (put == 0) {
    recorder_.forget_shown();
  }
}

void start_frame_loop() {
  seulgi_frame_loop_start();
}

void wake_frame_loop() {
  seulgi_frame_loop_wake();
}

void stop_frame_loop() {
  seulgi_frame_loop_stop();
}

void WebClock::tick(int fps) {
  pacer_.tick(emscripten_get_now(), fps);
}

// The page holds this object's address, so the listeners have to stop before its memory goes.
WebMedia::~WebMedia() {
  quit();
}

void WebMedia::start() {
  if (started_) {
    return;
  }
  started_ = true;
  // The page gets the addresses of this object and of its key buffer, so both must stay in place
  // until quit(). The flag above keeps a second start() from listening twice.
  seulgi_input_listen(this, key_code_.data(), static_cast<int>(key_code_.size()));
}

std::unique_ptr<Window> WebMedia::open_window(int width, int height, bool,
                                              std::string_view caption) {
  // Kept for the handlers, which scale positions to it; the resizable flag is ignored.
  width_ = width;
  height_ = height;
  // Copied into a string because a string_view need not end in a null, which the C call relies on.
  seulgi_page_set_title(std::string(caption).c_str());
  return std::make_unique<WebWindow>(width, height);
}

std::unique_ptr<FrameClock> WebMedia::make_clock() {
  auto clock = std::make_unique<WebClock>();
  // Only borrowed, for frame_due: the clock must outlive the calls to that. A later clock takes
  // its place.
  clock_ = clock.get();
  return clock;
}

void WebMedia::push_event(const InputEvent& event) {
  // Queued before the wake, so that the frame it brings finds the event.
  events_.push_back(event);
  wake_frame_loop();
}

std::optional<InputEvent> WebMedia::poll_event() {
  if (events_.empty()) {
    return std::nullopt;
  }
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

std::unique_ptr<FontFace> WebMedia::load_font(int size) {
  return load_ui_font(size);
}

void WebMedia::quit() {
  if (!started_) {
    return;
  }
  started_ = false;
  // Listening ends before the queue is emptied, so no late event is left in it; start() may be
  // called again afterwards.
  seulgi_input_stop();
  events_.clear();
}

bool WebMedia::frame_due(double now_ms) const {
  // Until the game has made its clock there is no pace to keep, and every frame is due.
  return clock_ == nullptr || clock_->due(now_ms);
}

}  // namespace seulgi
