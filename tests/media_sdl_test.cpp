/*
 * Checks the SDL side of the game without a screen. Raw events are pushed on SDL's queue and read
 * back through poll_event() as the game's own events, and windows are opened, painted and resized.
 * A second fixture adds a window with a settable clock whose presented frames are saved as files,
 * so the tests can tell whether a frame went out and compare its pixels with the same frame drawn
 * on a plain surface. The rest covers closing the library while its objects live on, and the frame
 * clock's pace.
 */
#include "platform/sdl/media_sdl.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/constants.hpp"

namespace seulgi {

namespace {

// Runs under SDL's dummy video driver (SDL_VIDEODRIVER=dummy, set by ctest).
class SdlMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starting comes first, then the queue is emptied, so that a test reads only the events it
    // causes itself.
    media.start();
    drain();
  }
  void TearDown() override { media.quit(); }

  // Polls until nothing is left. Window events such as a size change are handled inside
  // poll_event() without being returned, so tests also call this to let a resize take effect.
  void drain() {
    while (media.poll_event()) {
    }
  }

  SdlMedia media{Platform{"linux"}};
};

// Turns an event into a short text, so that whole sequences can be compared and a failure is
// readable. The visitor has one overload for each event type; a new type in InputEvent won't
// compile here until it gets its own.
std::string describe(const InputEvent& event) {
  struct Describer {
    std::string operator()(const QuitEvent&) const { return "quit"; }
    std::string operator()(const KeyDownEvent& e) const {
      // Indexed by the enum's value, so the names must stay in the order of the key enum, with a
      // new key added at the same place in both.
      static const char* const names[] = {"left",     "right",  "up", "down", "space", "return",
                                          "kp_enter", "escape", "i",  "p",    "r",     "tab",
                                          "1",        "2",      "3",  "4",    "5",     "6",
                                          "7",        "8",      "9",  "other"};
      return std::string("key ") + names[static_cast<int>(e.key)] + (e.repeat ? " repeat" : "");
    }
    std::string operator()(const MouseButtonDownEvent& e) const {
      // This list too must follow the order of its enum.
      static const char* const names[] = {"left", "middle", "right"};
      return std::string("button ") + names[static_cast<int>(e.button)] + " " +
             std::to_string(e.x) + "," + std::to_string(e.y);
    }
    std::string operator()(const FingerDownEvent& e) const {
      return "finger " + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    std::string operator()(const MouseWheelEvent& e) const {
      return "wheel " + std::to_string(e.y);
    }
    std::string operator()(const PointerMoveEvent& e) const {
      return "pointer " + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    std::string operator()(const PointerLeaveEvent&) const { return "pointer left"; }
  };
  return std::visit(Describer{}, event);
}

SDL_Event key_down(SDL_Keycode symbol, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = symbol;
  return event;
}

SDL_Event button(Uint32 type, Uint8 which_button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = which_button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// SDL gives touch positions as fractions of the window from 0 to 1, not as pixels as it does for
// the mouse.
SDL_Event finger(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event wheel(int y, Uint32 direction) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = y;
  event.wheel.direction = direction;
  return event;
}

SDL_Event motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event of_type(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event window_event(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  // No window of these tests is meant to have this id. A test that wants its window to react puts
  // the real id in its place.
  event.window.windowID = 999;
  return event;
}

TEST_F(SdlMediaTest, TranslatesTheEventsTheGameHandlesAndSkipsTheRest) {
  struct Case {
    SDL_Event event;
    const char* expected;  // null: skipped
  };
  const Case cases[] = {
      {key_down(SDLK_LEFT), "key left"},
      {key_down(SDLK_RIGHT), "key right"},
      {key_down(SDLK_UP), "key up"},
      {key_down(SDLK_DOWN), "key down"},
      {key_down(SDLK_SPACE), "key space"},
      {key_down(SDLK_SPACE, true), "key space repeat"},
      {key_down(SDLK_RETURN), "key return"},
      {key_down(SDLK_KP_ENTER), "key kp_enter"},
      {key_down(SDLK_ESCAPE), "key escape"},
      {key_down(SDLK_i), "key i"},
      {key_down(SDLK_p), "key p"},
      {key_down(SDLK_r), "key r"},
      {key_down(SDLK_TAB), "key tab"},
      {key_down(SDLK_1), "key 1"},
      {key_down(SDLK_5), "key 5"},
      {key_down(SDLK_9), "key 9"},
      {key_down(SDLK_KP_1), "key 1"},
      {key_down(SDLK_KP_9), "key 9"},
      {key_down(SDLK_0), "key other"},
      {key_down(SDLK_KP_0), "key other"},
      {key_down(SDLK_a), "key other"},
      {of_type(SDL_KEYUP), nullptr},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34), "button left 12,34"},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6), "button middle 5,6"},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 8), "button right 7,8"},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), nullptr},
      {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 34), nullptr},
      {motion(40, 50), "pointer 40,50"},
      {finger(SDL_FINGERDOWN, 0.25f, 0.5f), "finger 0.250000,0.500000"},
      {finger(SDL_FINGERUP, 0.25f, 0.5f), nullptr},
      {finger(SDL_FINGERMOTION, 0.25f, 0.5f), nullptr},
      {wheel(1, SDL_MOUSEWHEEL_NORMAL), "wheel 1"},
      {wheel(-3, SDL_MOUSEWHEEL_NORMAL), "wheel -3"},
      {wheel(2, SDL_MOUSEWHEEL_FLIPPED), "wheel 2"},
      {window_event(SDL_WINDOWEVENT_SIZE_CHANGED), nullptr},
      {window_event(SDL_WINDOWEVENT_EXPOSED), nullptr},
      {window_event(SDL_WINDOWEVENT_LEAVE), "pointer left"},
      {window_event(SDL_WINDOWEVENT_ENTER), nullptr},
      {key_down(SDLK_F11), nullptr},  // the window's own key
      {of_type(SDL_TEXTINPUT), nullptr},
      {of_type(SDL_QUIT), "quit"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    // SDL_PushEvent takes a pointer to a non-const event, so the constant table entry is copied
    // first. A result of 1 means queued; 0 would mean that a filter dropped it.
    SDL_Event event = c.event;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    if (c.expected != nullptr) {
      expected.emplace_back(c.expected);
    }
  }
  std::vector<std::string> translated;
  // An empty result ends the loop, so poll_event() has to pass over skipped events by itself. If
  // it returned empty for one of them, the rest of the list would be missing.
  while (const auto event = media.poll_event()) {
    translated.push_back(describe(*event));
  }
  EXPECT_EQ(translated, expected);
}

TEST_F(SdlMediaTest, OneFingerIsOnePress) {
  // SDL would otherwise add a mouse press for each touch, and the game handles both.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  // The other direction is off as well, so a mouse click doesn't arrive a second time as a touch.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
}

TEST_F(SdlMediaTest, TerminationSignalsArriveAsWindowClose) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    // raise() returns after the signal's handler has run, so the event is already waiting for the
    // poll. With no handler in place the default action of these signals would end the test
    // program.
    std::raise(signal);
    const auto event = media.poll_event();
    ASSERT_TRUE(event);
    EXPECT_TRUE(std::holds_alternative<QuitEvent>(*event));
    drain();
  }
}

TEST_F(SdlMediaTest, StartingTwiceAndTheDesktopSize) {
  // SetUp() has already started the library; a second start must leave it usable.
  media.start();
  const auto size = media.desktop_size();
  ASSERT_TRUE(size);
  EXPECT_GT(size->width, 0);
  EXPECT_GT(size->height, 0);
}

TEST(SdlMedia, DesktopSizeStartsTheLibrary) {
  SdlMedia media{Platform{"linux"}};
  // There is no start() before this call, so the size can be had only if desktop_size() starts
  // video itself.
  EXPECT_TRUE(media.desktop_size());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), Uint32{SDL_INIT_VIDEO});
  media.quit();
  // A second quit() on the closed library has to be harmless, as the game may close it from more
  // than one place.
  media.quit();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), Uint32{0});
}

TEST_F(SdlMediaTest, WindowOfTheAskedSizeAndCaption) {
  for (const bool resizable : {true, false}) {
    SCOPED_TRACE(resizable);
    auto window = media.open_window(800, 600, resizable, "슬기곳간");
    // A cast to a reference throws if the window is of another type, which fails the test at once.
    auto& sdl = dynamic_cast<SdlWindow&>(*window);
    EXPECT_EQ(window->surface().width(), 800);
    EXPECT_EQ(window->surface().height(), 600);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl.sdl_window()), "슬기곳간");
    EXPECT_EQ((SDL_GetWindowFlags(sdl.sdl_window()) & SDL_WINDOW_RESIZABLE) != 0, resizable);
  }
}

// The desktop size is the display's usable area. Fitting the window to it is checked on a real
// display with a window manager (tests/e2e); a driver that draws into memory, as here, has no
// screen to fit, and its window keeps the asked size for the tools that draw every screen size.
TEST_F(SdlMediaTest, TheUsableAreaAndAWindowInMemoryOfAnySize) {
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  const auto size = media.desktop_size();
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, (ScreenSize{usable.w, usable.h}));
  // Larger than the usable area in both directions, so a window cut down to fit would show up in
  // the sizes below.
  auto window = media.open_window(usable.w + 400, usable.h + 300, true, "test");
  EXPECT_EQ(window->surface().width(), usable.w + 400);
  EXPECT_EQ(window->surface().height(), usable.h + 300);
}

void paint_everything(Surface& surface, Color color) {
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      surface.set_pixel(x, y, color);
    }
  }
}

TEST_F(SdlMediaTest, DrawnPixelsReachTheWindow) {
  auto window = media.open_window(320, 200, true, "test");
  Surface& surface = window->surface();
  paint_everything(surface, {252, 250, 244});
  window->present();
  SDL_Surface* shown = SDL_GetWindowSurface(dynamic_cast<SdlWindow&>(*window).sdl_window());
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  // Reads pixel (10, 10): with rows of 320 pixels of 32 bits and no padding, that is index 320 *
  // 10 + 10 = 3210.
  SDL_GetRGB(static_cast<Uint32*>(shown->pixels)[shown->w * 10 + 10], shown->format, &r, &g, &b);
  EXPECT_EQ((Color{r, g, b}), (Color{252, 250, 244}));
}

TEST_F(SdlMediaTest, SurfaceFollowsTheWindowAfterAResize) {
  auto window = media.open_window(640, 480, true, "test");
  // This reference is kept through the resizes below. The window must go on using the same Surface
  // object and change its size in place, or the game would draw into a stale one.
  Surface& surface = window->surface();
  auto* sdl_window = dynamic_cast<SdlWindow&>(*window).sdl_window();

  // The size-change event is handled before the frame is drawn.
  SDL_SetWindowSize(sdl_window, 800, 600);
  drain();
  EXPECT_EQ(surface.width(), 800);
  EXPECT_EQ(surface.height(), 600);
  paint_everything(surface, {1, 2, 3});
  window->present();

  // Asking for the surface fetches it again even without the event.
  SDL_SetWindowSize(sdl_window, 320, 200);
  Surface& again = window->surface();
  EXPECT_EQ(&again, &surface);
  EXPECT_EQ(surface.width(), 320);
  EXPECT_EQ(surface.height(), 200);
  paint_everything(surface, {4, 5, 6});
  window->present();

  // Presenting also picks up a resize that came after the frame was drawn.
  SDL_SetWindowSize(sdl_window, 500, 400);
  window->present();
  EXPECT_EQ(surface.width(), 500);
  paint_everything(surface, {7, 8, 9});
  window->present();
}

// A window under the dummy driver that saves every presented frame as a BMP file in a folder of
// the test's own, with a clock the test sets.
class SdlPresentTest : public SdlMediaTest {
 protected:
  // Makes the folder the working directory, because the dummy driver writes its frame files there.
  // The process id in the folder's name keeps test programs running side by side from counting
  // each other's frames. The old directory is noted before the change so that TearDown() can go
  // back to it.
  void SetUp() override {
    SdlMediaTest::SetUp();
    folder = std::filesystem::temp_directory_path() /
             ("seulgigotgan_presents_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ::setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    // The clock reads the member at each call, so a test moves time on by assigning to now.
    window = std::make_unique<SdlWindow>(
        SDL_CreateWindow("test", 0, 0, 64, 40, SDL_WINDOW_RESIZABLE), [this] { return now; });
  }
  void TearDown() override {
    // The window goes while the library is still running, and the working directory leaves the
    // folder before that is removed. The base class closes the library last.
    window.reset();
    ::unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    SdlMediaTest::TearDown();
  }

  // The frames presented so far, oldest first.
  std::vector<std::filesystem::path> presented() const {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      files.push_back(entry.path());
    }
    // The driver numbers its files with leading zeros, so order by name is order of presenting.
    // directory_iterator itself promises no order.
    std::sort(files.begin(), files.end());
    return files;
  }

  // Draws `frame` on the window and presents it; true when the window was presented.
  bool show(const std::function<void(Surface&)>& frame) {
    // A present that reaches the driver leaves one more file, and one that is skipped leaves none,
    // so the count tells them apart.
    const std::size_t count = presented().size();
    frame(window->surface());
    window->present();
    return presented().size() > count;
  }

  // Whether the window's pixels, and the last frame presented, are exactly `expected`'s.
  ::testing::AssertionResult shows(const Surface& expected) {
    SDL_Surface* own = SDL_GetWindowSurface(window->sdl_window());
    const auto files = presented();
    if (files.empty()) {
      return ::testing::AssertionFailure() << "nothing presented";
    }
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> saved(SDL_LoadBMP(files.back().c_str()),
                                                               SDL_FreeSurface);
    if (!saved) {
      return ::testing::AssertionFailure() << SDL_GetError();
    }
    // Both pictures are checked: the window's own pixels, and what was last sent out. After a
    // skipped present the last file is an older one, which must still match because the frame
    // didn't change.
    for (SDL_Surface* surface : {own, saved.get()}) {
      if (surface->w != expected.width() || surface->h != expected.height()) {
        return ::testing::AssertionFailure() << "size " << surface->w << "x" << surface->h;
      }
      for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
          Uint32 pixel = 0;
          // Steps by the pitch, not by width times pixel size, because rows may be padded. A
          // 24-bit surface 70 pixels wide has 210 bytes of pixels in a row but a pitch of 212.
          const auto* at = static_cast<const Uint8*>(surface->pixels) +
                           static_cast<std::ptrdiff_t>(y) * surface->pitch +
                           static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel;
          // Copies only the bytes the pixel has. A saved frame may use three bytes per pixel,
          // where reading a whole Uint32 would take in a byte of the next one.
          std::memcpy(&pixel, at, surface->format->BytesPerPixel);
          Color c;
          SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
          if (c != expected.get_pixel(x, y)) {
            return ::testing::AssertionFailure() << (surface == own ? "window" : "presented frame")
                                                 << " differs at " << x << "," << y;
          }
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::filesystem::path folder;
  std::filesystem::path before;
  std::uint64_t now = 0;
  std::unique_ptr<SdlWindow> window;
};

using Frame = std::function<void(Surface&)>;

// Frames like the game's: the play screen with the focus on one button, and a level summary.
Frame play_frame(int focused) {
  return [focused](Surface& s) {
    fill(s, COLORS.BACKGROUND);
    fill_rounded_rect(s, {4, 4, 56, 12}, 4, COLORS.WHITE);
    // The one part that depends on the focus: the outline surrounds the row at y = 20 for focus 0
    // and at y = 28 for focus 1. Two play frames therefore differ in a small area only.
    outline_rounded_rect(s, Rect{4, 20 + 8 * focused, 56, 6}.inflate(2, 2), 3, 1, COLORS.ACCENT);
    blit_text(s, TextImage{3, 2, COLORS.BLACK, {255, 128, 0, 9, 0, 1}}, 10, 6);
  };
}

Frame summary_frame() {
  return [](Surface& s) {
    // The fill covers all of this, so none of it may be seen in the result. It makes the frame one
    // that draws the same pixels more than once.
    play_frame(0)(s);
    fill(s, COLORS.BACKGROUND);
    blend_layer(s, COLORS.WHITE, 215);
    blit_text(s, TextImage{2, 2, COLORS.SUCCESS, {255, 40, 200, 0}}, 30, 18);
  };
}

// Draws the frame on a new surface with no earlier frame behind it. This is the reference that the
// window, which skips unchanged work, has to match.
Surface drawn(const Frame& frame, int width = 64, int height = 40) {
  Surface surface(width, height);
  frame(surface);
  return surface;
}

TEST_F(SdlPresentTest, ShowsWhatDrawingEveryFrameGivesAndPresentsOnlyChanges) {
  struct Step {
    Frame frame;
    bool changed;
  };
  // Each frame is shown twice in a row, and the second showing must present nothing.
  const Step steps[] = {{play_frame(0), true},  {play_frame(0), false},  {play_frame(1), true},
                        {play_frame(1), false}, {summary_frame(), true}, {summary_frame(), false},
                        {play_frame(0), true},  {play_frame(0), false}};
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(frame++);
    // Eight steps of 16 ms end at 128 ms, well before the repeat that comes once a second could
    // blur the result.
    now += 16;
    EXPECT_EQ(show(step.frame), step.changed);
    EXPECT_TRUE(shows(drawn(step.frame)));
  }
}

TEST_F(SdlPresentTest, PresentsOnlyWhereAChangedFrameWasDrawn) {
  // What present() should send out: no part of the window, only the rectangles that changed, or
  // the window as a whole.
  enum class Put { nothing, changes, whole };
  struct Step {
    std::uint64_t at;
    Frame frame;
    Put put;
  };
  const Step steps[] = {
      {0, play_frame(0), Put::whole},
      {16, play_frame(1), Put::changes},
      {32, play_frame(1), Put::nothing},
      {48, play_frame(0), Put::changes},
      {64, summary_frame(), Put::whole},
      {80, play_frame(0), Put::whole},
      {96, play_frame(1), Put::changes},
      // The second's presenting again puts the whole window, changed or not.
      {1096, play_frame(0), Put::whole},
      {1112, play_frame(1), Put::changes},
  };
  const std::vector<Rect> whole{{0, 0, 64, 40}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.at);
    now = step.at;
    EXPECT_EQ(show(step.frame), step.put != Put::nothing);
    EXPECT_TRUE(shows(drawn(step.frame)));
    switch (step.put) {
      case Put::nothing:
        // The list describes the latest present() alone, so a skipped one must leave it empty and
        // not show the rectangles of the frame before.
        EXPECT_TRUE(window->presented_rects().empty());
        break;
      case Put::changes:
        EXPECT_EQ(window->presented_rects(), window->drawn_rects());
        EXPECT_FALSE(window->presented_rects().empty());
        // Rules out a window that passes by always sending everything, as the moved outline
        // touches only part of it.
        EXPECT_NE(window->presented_rects(), whole);
        break;
      case Put::whole:
        EXPECT_EQ(window->presented_rects(), whole);
        break;
    }
  }
}

TEST_F(SdlPresentTest, WindowEventsThatMayLosePixelsPresentTheFrameAgain) {
  // Each event is paired with whether it must make the window send out an unchanged frame again.
  const std::pair<Uint8, bool> cases[] = {
      {SDL_WINDOWEVENT_SHOWN, true},           {SDL_WINDOWEVENT_EXPOSED, true},
      {SDL_WINDOWEVENT_RESIZED, true},         {SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {SDL_WINDOWEVENT_MAXIMIZED, true},       {SDL_WINDOWEVENT_RESTORED, true},
      {SDL_WINDOWEVENT_DISPLAY_CHANGED, true}, {SDL_WINDOWEVENT_MOVED, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false},   {SDL_WINDOWEVENT_ENTER, false},
      {SDL_WINDOWEVENT_MINIMIZED, false},
  };
  // Puts the frame on the window first, so that an unchanged one is presented below only because
  // of the event. The clock stays at 0, which keeps the repeat once a second out of it.
  show(play_frame(0));
  for (const auto& [what, presents] : cases) {
    SCOPED_TRACE(static_cast<int>(what));
    drain();
    SDL_Event event = window_event(what);
    // The real id is needed for the event to reach this window.
    event.window.windowID = SDL_GetWindowID(window->sdl_window());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    // The game gets no event from this, but the poll is what lets the window take note of it.
    EXPECT_FALSE(media.poll_event());
    EXPECT_EQ(show(play_frame(0)), presents);
    EXPECT_TRUE(shows(drawn(play_frame(0))));
    // One event brings one extra present; the note is used up by it.
    EXPECT_FALSE(show(play_frame(0)));
    // With a move of the focus after the event, the window is put whole all the same.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    EXPECT_FALSE(media.poll_event());
    EXPECT_TRUE(show(play_frame(1)));
    EXPECT_TRUE(shows(drawn(play_frame(1))));
    // A changed frame is presented in either case, so here the rectangles make the difference: the
    // whole window after an event that may lose pixels, only the changed parts after the others.
    EXPECT_EQ(window->presented_rects() == (std::vector<Rect>{{0, 0, 64, 40}}), presents);
    // Moves the focus back, so that the next case again starts with play_frame(0) on the window.
    show(play_frame(0));
  }
}

TEST_F(SdlPresentTest, AnUnchangedFrameIsPresentedAgainOnceASecond) {
  const std::pair<std::uint64_t, bool> steps[] = {
      {0, true},     {500, false}, {999, false},  {1000, true},
      {1999, false}, {2000, true}, {2001, false},
  };
  // The limit is inclusive and runs from the last present: 999 ms after the one at 0 is too early
  // and 1000 is enough, then 1999 is too early and 2000 is enough.
  for (const auto& [at, presents] : steps) {
    SCOPED_TRACE(at);
    now = at;
    EXPECT_EQ(show(play_frame(0)), presents);
    EXPECT_TRUE(shows(drawn(play_frame(0))));
  }
  // A changed frame starts the second again.
  now = 2500;
  EXPECT_TRUE(show(play_frame(1)));
  // A full second after the present at 2000, but only 500 ms after the changed frame at 2500, so
  // nothing goes out before 3500.
  now = 3000;
  EXPECT_FALSE(show(play_frame(1)));
  now = 3500;
  EXPECT_TRUE(show(play_frame(1)));
}

TEST_F(SdlPresentTest, AResizedWindowGetsTheUnchangedFrameDrawnInFull) {
  show(play_frame(1));
  SDL_SetWindowSize(window->sdl_window(), 80, 50);
  drain();
  // The drawing commands are the same as before, so comparing frames alone would skip this one;
  // the new size has to force it out.
  EXPECT_TRUE(show(play_frame(1)));
  EXPECT_TRUE(shows(drawn(play_frame(1), 80, 50)));
  // Also when the frame was drawn before the resize was seen.
  play_frame(1)(window->surface());
  SDL_SetWindowSize(window->sdl_window(), 70, 44);
  // Nothing is drawn after the resize, so present() itself has to bring the frame to 70 by 44.
  window->present();
  EXPECT_TRUE(shows(drawn(play_frame(1), 70, 44)));
  // Only now is the size event handled, and it makes the window present the unchanged frame once
  // more.
  drain();
  EXPECT_TRUE(show(play_frame(1)));
  EXPECT_TRUE(shows(drawn(play_frame(1), 70, 44)));
}

TEST(SdlMedia, WindowAndFacesOutliveTheClosedLibrary) {
  SdlMedia media{Platform{"linux"}};
  media.start();
  auto window = media.open_window(320, 200, true, "test");
  auto face = media.load_font(30);
  // The window and the face are still held here, so they must not depend on the library staying
  // open.
  media.quit();
  // What the game still does on its way out after the loop closed the library.
  paint_everything(window->surface(), {1, 2, 3});
  window->present();
  EXPECT_GT(face->measure("점수"), 0);
  EXPECT_GT(face->render("점수", {0, 0, 0})->width, 0);
  // Both are destroyed after the library was closed, and the last quit() finds nothing left to
  // close.
  face.reset();
  window.reset();
  media.quit();
}

TEST_F(SdlMediaTest, FrameClockKeepsSixtyTicksASecond) {
  auto clock = media.make_clock();
  // The first tick gives the clock its starting point and is left out of the measurement.
  clock->tick(60);
  const Uint64 start = SDL_GetPerformanceCounter();
  constexpr int TICKS = 30;
  for (int i = 0; i < TICKS; ++i) {
    clock->tick(60);
  }
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
  const double period_ms = seconds * 1000.0 / TICKS;
  std::cout << "average frame period over " << TICKS << " ticks: " << period_ms << " ms\n";
  RecordProperty("average_period_ms", std::to_string(period_ms));
  // Sixty ticks a second make a period of about 16.7 ms. The lower bound catches a clock that
  // doesn't wait; the upper one is wide so that a busy machine still passes.
  EXPECT_GT(period_ms, 12.0);
  EXPECT_LT(period_ms, 40.0);
}

TEST_F(SdlMediaTest, FrameClockDoesNotRaceToCatchUpAfterAStall) {
  auto clock = media.make_clock();
  clock->tick(60);
  // About twelve missed periods.
  SDL_Delay(200);
  // This tick comes late and may return at once, so measuring starts after it.
  clock->tick(60);
  const Uint64 start = SDL_GetPerformanceCounter();
  for (int i = 0; i < 6; ++i) {
    clock->tick(60);
  }
  const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                    static_cast<double>(SDL_GetPerformanceFrequency());
  // Six periods are 100 ms; catching up on the stall would return at once.
  EXPECT_GT(ms, 60.0);
}

}  // namespace

}  // namespace seulgi
