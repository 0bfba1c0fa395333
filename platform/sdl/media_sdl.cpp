#include "platform/sdl/media_sdl.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdl/fonts_sdl.hpp"
#include "platform/sdl/ttf_face_sdl.hpp"

namespace seulgi {

namespace {

constexpr const char* WINDOW_DATA_KEY = "seulgigotgan.window";
constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

double _now_ms() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

std::runtime_error _sdl_error(std::string_view what) {
  return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// Our surfaces hold whole 8-bit channels in one 32-bit word.
std::optional<PixelLayout> _direct_layout(const SDL_PixelFormat& format) {
  if (format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 || format.Bloss != 0 ||
      (format.Amask != 0 && format.Aloss != 0)) {
    return std::nullopt;
  }
  return PixelLayout{format.Rshift, format.Gshift, format.Bshift,
                     format.Amask != 0 ? format.Ashift : -1};
}

// SDL turns SIGINT and SIGTERM into a window close; a closed terminal (SIGHUP) must end the
// program the same way, with the open session written.
volatile std::sig_atomic_t _hangup_received = 0;
struct sigaction _hangup_before {};
bool _hangup_installed = false;

void _on_hangup(int /*signal*/) {
  _hangup_received = 1;
}

void _install_hangup_handler() {
  struct sigaction current {};
  if (_hangup_installed || ::sigaction(SIGHUP, nullptr, &current) != 0) {
    return;
  }
  // A hangup that the parent chose to ignore (nohup) stays ignored, as SDL does for its signals.
  if (current.sa_handler != SIG_DFL) {
    return;
  }
  struct sigaction handler {};
  handler.sa_handler = _on_hangup;
  sigemptyset(&handler.sa_mask);
  if (::sigaction(SIGHUP, &handler, &_hangup_before) == 0) {
    _hangup_installed = true;
  }
}

void _remove_hangup_handler() {
  if (_hangup_installed) {
    ::sigaction(SIGHUP, &_hangup_before, nullptr);
    _hangup_installed = false;
  }
}

// Drivers that draw into memory only: a window on them is never seen, so they are taken only
// when SDL_VIDEODRIVER asks for them.
bool _invisible_driver(const char* name) {
  const std::string_view driver = name != nullptr ? name : "";
  return driver == "offscreen" || driver == "dummy";
}

// How long the start waits for an X window manager to frame a new window; a frame that comes
// later fits the window again at the next present.
constexpr Uint32 FRAME_WAIT_MS = 1000;

// The frame around the window, waiting on X up to `wait_ms` for the window manager to frame it;
// none where the system cannot tell, absent on X while the window is not framed yet.
std::optional<SDL_Rect> _window_frame(SDL_Window* window, Uint32 wait_ms) {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
  const bool on_x = std::string_view(SDL_GetCurrentVideoDriver()) == "x11";
  const Uint64 deadline = SDL_GetTicks64() + (on_x ? wait_ms : 0);
  while (true) {
    if (wait_ms > 0) {
      SDL_PumpEvents();
    }
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
      top = left = bottom = right = 0;
    }
    if (top + left + bottom + right > 0) {
      break;
    }
    if (SDL_GetTicks64() >= deadline) {
      if (on_x) {
        return std::nullopt;
      }
      break;
    }
    SDL_Delay(10);
  }
  return SDL_Rect{left, top, left + right, top + bottom};
}

// The window shrinks to what the usable area leaves inside its frame, and stands inside that
// area. A driver that draws into memory has no screen to fit: its window keeps the asked size.
// False when the window manager has not framed the window yet: it was fitted as if unframed,
// and is to be fitted again once the frame is known.
bool _fit_usable_area(SDL_Window* window, Uint32 wait_ms) {
  if (_invisible_driver(SDL_GetCurrentVideoDriver())) {
    return true;
  }
  const std::optional<SDL_Rect> known = _window_frame(window, wait_ms);
  const SDL_Rect frame = known.value_or(SDL_Rect{0, 0, 0, 0});
  const int left = frame.x;
  const int top = frame.y;
  const int right = frame.w - frame.x;
  const int bottom = frame.h - frame.y;
  SDL_Rect usable;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) {
    return known.has_value();
  }
  const int room_width = usable.w - left - right;
  const int room_height = usable.h - top - bottom;
  if (room_width <= 0 || room_height <= 0) {
    return known.has_value();
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  width = std::min(width, room_width);
  height = std::min(height, room_height);
  SDL_SetWindowSize(window, width, height);
  SDL_SetWindowPosition(window, usable.x + left + (room_width - width) / 2,
                        usable.y + top + (room_height - height) / 2);
  return known.has_value();
}

}  // namespace

SdlWindow::SdlWindow(SDL_Window* window, Clock now_ms)
    : window_(window), now_ms_(std::move(now_ms)) {
  SDL_SetWindowData(window_.get(), WINDOW_DATA_KEY, this);
  refresh();
  if (window_surface_ == nullptr) {
    throw _sdl_error("SDL_GetWindowSurface");
  }
}

SdlWindow::~SdlWindow() = default;

Surface& SdlWindow::surface() {
  refresh();
  return surface_;
}

void SdlWindow::repaint() {
  repaint_ = true;
  recorder_.forget_shown();
}

void SdlWindow::_bind(std::uint32_t* pixels, int width, int height, int pitch, PixelLayout layout) {
  // Other pixels hold nothing of the frame on screen.
  if (pixels != surface_.row(0) || width != surface_.width() || height != surface_.height() ||
      layout != surface_.layout()) {
    repaint();
  }
  surface_.rebind(pixels, width, height, pitch, layout);
}

void SdlWindow::_bind_scratch(int width, int height) {
  window_surface_ = nullptr;
  staging_.reset();
  scratch_.assign(static_cast<std::size_t>(width) * height, 0);
  _bind(scratch_.data(), width, height, width * 4, XRGB8888);
}

void SdlWindow::refresh() {
  SDL_Surface* current = SDL_GetWindowSurface(window_.get());
  if (current == nullptr) {
    if (window_surface_ != nullptr || scratch_.empty()) {
      _bind_scratch(surface_.width(), surface_.height());
    }
    return;
  }
  if (current != window_surface_) {
    repaint();
  }
  window_surface_ = current;
  if (const auto layout = _direct_layout(*current->format)) {
    staging_.reset();
    _bind(static_cast<std::uint32_t*>(current->pixels), current->w, current->h, current->pitch,
          *layout);
    return;
  }
  if (!staging_ || staging_->w != current->w || staging_->h != current->h) {
    staging_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, current->w, current->h, 32, SDL_PIXELFORMAT_RGB888));
  }
  if (!staging_) {
    _bind_scratch(current->w, current->h);
    return;
  }
  _bind(static_cast<std::uint32_t*>(staging_->pixels), staging_->w, staging_->h, staging_->pitch,
        XRGB8888);
}

void SdlWindow::_put(const std::vector<Rect>& rects) {
  sdl_rects_.clear();
  for (const Rect& r : rects) {
    const SDL_Rect from{r.x, r.y, r.w, r.h};
    if (staging_) {
      SDL_Rect to = from;
      SDL_BlitSurface(staging_.get(), &from, window_surface_, &to);
    }
    sdl_rects_.push_back(from);
  }
  if (SDL_UpdateWindowSurfaceRects(window_.get(), sdl_rects_.data(),
                                   static_cast<int>(sdl_rects_.size())) == 0) {
    presented_ = rects;
  }
}

void SdlWindow::present() {
  // A busy window manager may frame the window only after it was first fitted.
  if (awaiting_frame_ && _window_frame(window_.get(), 0)) {
    _fit_usable_area(window_.get(), 0);
    awaiting_frame_ = false;
  }
  // A resize since the frame began: its drawing goes onto the new pixels.
  refresh();
  const bool drawn = recorder_.finish_frame();
  const std::uint64_t now = now_ms_();
  presented_.clear();
  const bool again = repaint_ || now - presented_ms_ >= REPRESENT_MS;
  if (drawn || again) {
    if (window_surface_ != nullptr) {
      _put(again ? std::vector<Rect>{{0, 0, surface_.width(), surface_.height()}}
                 : recorder_.changed());
    }
    repaint_ = false;
    presented_ms_ = now;
  }
  // A resize since the last frame made SDL drop the surface; the next frame draws on the new one.
  refresh();
}

void SdlFrameClock::tick(int fps) {
  if (fps <= 0) {
    return;
  }
  const double now_ms = _now_ms();
  pacer_.tick(now_ms, fps);
  // SDL_Delay counts whole milliseconds; rounding up keeps the wait from ending early, and the
  // pacer's schedule absorbs the overshoot.
  SDL_Delay(static_cast<Uint32>(std::ceil(pacer_.wait_ms(now_ms))));
}

void SdlMedia::start() {
  if (SDL_WasInit(SUBSYSTEMS) == SUBSYSTEMS) {
    return;
  }
  // SDL turns each touch into a mouse press too (and may turn presses into touches); the game
  // handles both kinds, so one finger would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SUBSYSTEMS) != 0) {
    throw _sdl_error("SDL_Init");
  }
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((asked == nullptr || *asked == '\0') && _invisible_driver(SDL_GetCurrentVideoDriver())) {
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_Quit();
    throw NoDisplay("only SDL's " + driver + " video driver started");
  }
  _install_hangup_handler();
}

std::optional<ScreenSize> SdlMedia::desktop_size() {
  try {
    start();
  } catch (const std::exception&) {
    return std::nullopt;
  }
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    return std::nullopt;
  }
  return ScreenSize{usable.w, usable.h};
}

std::unique_ptr<Window> SdlMedia::open_window(int width, int height, bool resizable,
                                              std::string_view caption) {
  // The window's pixels stay in memory we can draw on directly.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const std::string title(caption);
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       resizable ? SDL_WINDOW_RESIZABLE : 0);
  if (window == nullptr) {
    throw _sdl_error("SDL_CreateWindow");
  }
  const bool framed = _fit_usable_area(window, FRAME_WAIT_MS);
  auto ours = std::make_unique<SdlWindow>(window);
  ours->await_frame(!framed);
  return ours;
}

std::unique_ptr<FrameClock> SdlMedia::make_clock() {
  return std::make_unique<SdlFrameClock>();
}

namespace {

// The digit keys 1 to 9, of the row above the letters or of the keypad.
Key _digit(SDL_Keycode symbol) {
  static constexpr std::array<Key, 9> DIGITS{Key::Digit1, Key::Digit2, Key::Digit3,
                                             Key::Digit4, Key::Digit5, Key::Digit6,
                                             Key::Digit7, Key::Digit8, Key::Digit9};
  if (symbol >= SDLK_1 && symbol <= SDLK_9) {
    return DIGITS[static_cast<std::size_t>(symbol - SDLK_1)];
  }
  if (symbol >= SDLK_KP_1 && symbol <= SDLK_KP_9) {
    return DIGITS[static_cast<std::size_t>(symbol - SDLK_KP_1)];
  }
  return Key::Other;
}

Key _key(SDL_Keycode symbol) {
  switch (symbol) {
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_i:
      return Key::I;
    case SDLK_p:
      return Key::P;
    case SDLK_r:
      return Key::R;
    case SDLK_TAB:
      return Key::Tab;
    default:
      return _digit(symbol);
  }
}

std::optional<MouseButton> _button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

// Events after which the window may no longer show its last frame.
bool _loses_pixels(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      return true;
    default:
      return false;
  }
}

void _follow_window(const SDL_WindowEvent& event) {
  if (!_loses_pixels(event.event)) {
    return;
  }
  SDL_Window* window = SDL_GetWindowFromID(event.windowID);
  if (window == nullptr) {
    return;
  }
  if (auto* ours = static_cast<SdlWindow*>(SDL_GetWindowData(window, WINDOW_DATA_KEY))) {
    ours->refresh();
    ours->repaint();
  }
}

// F11 is the window's, not the game's: full screen on the display the window is on, and back.
void _toggle_full_screen(const SDL_KeyboardEvent& event) {
  SDL_Window* window = SDL_GetWindowFromID(event.windowID);
  if (window == nullptr || event.repeat != 0) {
    return;
  }
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::optional<InputEvent> _translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      return QuitEvent{};
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_F11) {
        _toggle_full_screen(event.key);
        return std::nullopt;
      }
      return KeyDownEvent{_key(event.key.keysym.sym), event.key.repeat != 0};
    case SDL_MOUSEBUTTONDOWN:
      if (const auto button = _button(event.button.button)) {
        return MouseButtonDownEvent{*button, event.button.x, event.button.y};
      }
      return std::nullopt;
    case SDL_FINGERDOWN:
      return FingerDownEvent{event.tfinger.x, event.tfinger.y};
    case SDL_MOUSEWHEEL:
      // With "natural scrolling" SDL already reports y in the direction the player chose.
      return MouseWheelEvent{event.wheel.y};
    case SDL_MOUSEMOTION:
      return PointerMoveEvent{event.motion.x, event.motion.y};
    case SDL_WINDOWEVENT:
      // Before the frame is drawn, so that it lands on the window's new surface.
      _follow_window(event.window);
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        return PointerLeaveEvent{};
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<InputEvent> SdlMedia::poll_event() {
  if (_hangup_received != 0) {
    _hangup_received = 0;
    return QuitEvent{};
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (auto translated = _translate(event)) {
      return translated;
    }
  }
  return std::nullopt;
}

std::unique_ptr<FontFace> SdlMedia::load_font(int size) {
  return load_ui_font(size, platform_);
}

void SdlMedia::quit() {
  release_font_library();
  _remove_hangup_handler();
  SDL_Quit();
}

}  // namespace seulgi
