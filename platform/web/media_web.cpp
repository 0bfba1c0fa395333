#include "platform/web/media_web.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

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
int seulgi_canvas_present(const unsigned char* pixels, int width, int height, const int* rects,
                          int count);
int seulgi_focus_on_page_control();
void seulgi_frame_loop_start();
void seulgi_frame_loop_wake();
void seulgi_frame_loop_stop();
}

namespace {

constexpr const char* CANVAS = "#canvas";

WebMedia& _media(void* user_data) {
  return *static_cast<WebMedia*>(user_data);
}

EM_BOOL _on_key_down(int, const EmscriptenKeyboardEvent* event, void* user_data) {
  const std::optional<KeyDownEvent> key = key_down_for(BrowserKeyDown{
      .code = event->code,
      .ctrl = event->ctrlKey != 0,
      .alt = event->altKey != 0,
      .meta = event->metaKey != 0,
      .repeat = event->repeat != 0,
      .on_page_control = seulgi_focus_on_page_control() != 0,
  });
  if (!key) {
    return EM_FALSE;
  }
  _media(user_data).push_event(*key);
  return EM_TRUE;
}

// Left unclaimed, so that a press still focuses the canvas.
EM_BOOL _on_mouse_down(int, const EmscriptenMouseEvent* event, void* user_data) {
  const std::optional<MouseButton> button = mouse_button_for(event->button);
  if (!button) {
    return EM_FALSE;
  }
  WebMedia& media = _media(user_data);
  double css_width = 0;
  double css_height = 0;
  emscripten_get_element_css_size(CANVAS, &css_width, &css_height);
  media.push_event(MouseButtonDownEvent{
      .button = *button,
      .x = scale_to_surface(static_cast<double>(event->targetX), css_width, media.surface_width()),
      .y =
          scale_to_surface(static_cast<double>(event->targetY), css_height, media.surface_height()),
  });
  return EM_FALSE;
}

// The pointer over the canvas, for the answer button under it; left unclaimed.
EM_BOOL _on_mouse_move(int, const EmscriptenMouseEvent* event, void* user_data) {
  WebMedia& media = _media(user_data);
  double css_width = 0;
  double css_height = 0;
  emscripten_get_element_css_size(CANVAS, &css_width, &css_height);
  media.push_event(PointerMoveEvent{
      .x = scale_to_surface(static_cast<double>(event->targetX), css_width, media.surface_width()),
      .y =
          scale_to_surface(static_cast<double>(event->targetY), css_height, media.surface_height()),
  });
  return EM_FALSE;
}

EM_BOOL _on_mouse_leave(int, const EmscriptenMouseEvent*, void* user_data) {
  _media(user_data).push_event(PointerLeaveEvent{});
  return EM_FALSE;
}

// Touches are normalised to the viewport the page reports, which the pointer mapping scales them
// back from; a page that reports none gets them normalised to the canvas's box, as the desktop's
// are to the window. Claiming the event keeps the browser from sending an emulated mouse press
// after it.
EM_BOOL _on_touch_start(int, const EmscriptenTouchEvent* event, void* user_data) {
  WebMedia& media = _media(user_data);
  TouchPlace place;
  emscripten_get_element_css_size(CANVAS, &place.canvas_width, &place.canvas_height);
  if (const std::optional<CanvasMetrics> metrics = media.page().canvas_metrics()) {
    place.viewport_width = metrics->viewportWidth.value_or(0);
    place.viewport_height = metrics->viewportHeight.value_or(0);
  }
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (touch.isChanged == 0) {
      continue;
    }
    place.client_x = static_cast<double>(touch.clientX);
    place.client_y = static_cast<double>(touch.clientY);
    place.target_x = static_cast<double>(touch.targetX);
    place.target_y = static_cast<double>(touch.targetY);
    if (const auto position = normalised_touch(place)) {
      media.push_event(FingerDownEvent{.x = position->first, .y = position->second});
    }
  }
  return EM_TRUE;
}

// Left unclaimed, so that the page still scrolls under the wheel.
EM_BOOL _on_wheel(int, const EmscriptenWheelEvent* event, void* user_data) {
  const int steps = wheel_steps(event->deltaY);
  if (steps != 0) {
    _media(user_data).push_event(MouseWheelEvent{.y = steps});
  }
  return EM_FALSE;
}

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

WebWindow::WebWindow(int width, int height)
    : pixels_(_zeroed_pixels(_pixel_count(width, height))),
      surface_(pixels_.get(), width, height,
               std::max(0, width) * static_cast<int>(sizeof(std::uint32_t)), RGBA8888_BYTES),
      recorder_(surface_) {}

void WebWindow::present() {
  recorder_.finish_frame();
  std::vector<int> rects;
  for (const Rect& rect : recorder_.changed()) {
    rects.insert(rects.end(), {rect.x, rect.y, rect.w, rect.h});
  }
  const int put = seulgi_canvas_present(reinterpret_cast<const unsigned char*>(surface_.row(0)),
                                        surface_.width(), surface_.height(), rects.data(),
                                        static_cast<int>(rects.size() / 4));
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

WebMedia::~WebMedia() {
  quit();
}

void WebMedia::start() {
  if (started_) {
    return;
  }
  started_ = true;
  // On the document, so that a press elsewhere on the page does not take the game's keys away.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, _on_key_down);
  emscripten_set_mousedown_callback(CANVAS, this, EM_FALSE, _on_mouse_down);
  emscripten_set_mousemove_callback(CANVAS, this, EM_FALSE, _on_mouse_move);
  emscripten_set_mouseleave_callback(CANVAS, this, EM_FALSE, _on_mouse_leave);
  emscripten_set_touchstart_callback(CANVAS, this, EM_FALSE, _on_touch_start);
  emscripten_set_wheel_callback(CANVAS, this, EM_FALSE, _on_wheel);
}

std::unique_ptr<Window> WebMedia::open_window(int width, int height, bool,
                                              std::string_view caption) {
  width_ = width;
  height_ = height;
  seulgi_page_set_title(std::string(caption).c_str());
  return std::make_unique<WebWindow>(width, height);
}

std::unique_ptr<FrameClock> WebMedia::make_clock() {
  auto clock = std::make_unique<WebClock>();
  clock_ = clock.get();
  return clock;
}

void WebMedia::push_event(const InputEvent& event) {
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
  emscripten_html5_remove_all_event_listeners();
  events_.clear();
}

bool WebMedia::frame_due(double now_ms) const {
  return clock_ == nullptr || clock_->due(now_ms);
}

}  // namespace seulgi
