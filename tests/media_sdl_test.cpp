#include "platform/sdl/media_sdl.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

namespace seulgi {

namespace {

// Runs under SDL's dummy video driver (SDL_VIDEODRIVER=dummy, set by ctest).
class SdlMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    media.start();
    drain();
  }
  void TearDown() override { media.quit(); }

  void drain() {
    while (media.poll_event()) {
    }
  }

  SdlMedia media{Platform{"linux"}};
};

std::string describe(const InputEvent& event) {
  struct Describer {
    std::string operator()(const QuitEvent&) const { return "quit"; }
    std::string operator()(const KeyDownEvent& e) const {
      static const char* const names[] = {"left",   "right",    "up",     "down", "space",
                                          "return", "kp_enter", "escape", "i",    "other"};
      return std::string("key ") + names[static_cast<int>(e.key)] + (e.repeat ? " repeat" : "");
    }
    std::string operator()(const MouseButtonDownEvent& e) const {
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

SDL_Event of_type(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

SDL_Event window_event(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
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
      {key_down(SDLK_a), "key other"},
      {of_type(SDL_KEYUP), nullptr},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 34), "button left 12,34"},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6), "button middle 5,6"},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 8), "button right 7,8"},
      {button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), nullptr},
      {button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 34), nullptr},
      {of_type(SDL_MOUSEMOTION), nullptr},
      {finger(SDL_FINGERDOWN, 0.25f, 0.5f), "finger 0.250000,0.500000"},
      {finger(SDL_FINGERUP, 0.25f, 0.5f), nullptr},
      {finger(SDL_FINGERMOTION, 0.25f, 0.5f), nullptr},
      {wheel(1, SDL_MOUSEWHEEL_NORMAL), "wheel 1"},
      {wheel(-3, SDL_MOUSEWHEEL_NORMAL), "wheel -3"},
      {wheel(2, SDL_MOUSEWHEEL_FLIPPED), "wheel 2"},
      {window_event(SDL_WINDOWEVENT_SIZE_CHANGED), nullptr},
      {window_event(SDL_WINDOWEVENT_EXPOSED), nullptr},
      {of_type(SDL_TEXTINPUT), nullptr},
      {of_type(SDL_QUIT), "quit"},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SDL_Event event = c.event;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    if (c.expected != nullptr) {
      expected.emplace_back(c.expected);
    }
  }
  std::vector<std::string> translated;
  while (const auto event = media.poll_event()) {
    translated.push_back(describe(*event));
  }
  EXPECT_EQ(translated, expected);
}

TEST_F(SdlMediaTest, OneFingerIsOnePress) {
  // SDL would otherwise add a mouse press for each touch, and the game handles both.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
}

TEST_F(SdlMediaTest, TerminationSignalsArriveAsWindowClose) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::raise(signal);
    const auto event = media.poll_event();
    ASSERT_TRUE(event);
    EXPECT_TRUE(std::holds_alternative<QuitEvent>(*event));
    drain();
  }
}

TEST_F(SdlMediaTest, StartingTwiceAndTheDesktopSize) {
  media.start();
  const auto size = media.desktop_size();
  ASSERT_TRUE(size);
  EXPECT_GT(size->width, 0);
  EXPECT_GT(size->height, 0);
}

TEST(SdlMedia, DesktopSizeStartsTheLibrary) {
  SdlMedia media{Platform{"linux"}};
  EXPECT_TRUE(media.desktop_size());
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), Uint32{SDL_INIT_VIDEO});
  media.quit();
  media.quit();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), Uint32{0});
}

TEST_F(SdlMediaTest, WindowOfTheAskedSizeAndCaption) {
  for (const bool resizable : {true, false}) {
    SCOPED_TRACE(resizable);
    auto window = media.open_window(1440, 900, resizable, "슬기곳간");
    auto& sdl = dynamic_cast<SdlWindow&>(*window);
    EXPECT_EQ(window->surface().width(), 1440);
    EXPECT_EQ(window->surface().height(), 900);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl.sdl_window()), "슬기곳간");
    EXPECT_EQ((SDL_GetWindowFlags(sdl.sdl_window()) & SDL_WINDOW_RESIZABLE) != 0, resizable);
  }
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
  SDL_GetRGB(static_cast<Uint32*>(shown->pixels)[shown->w * 10 + 10], shown->format, &r, &g, &b);
  EXPECT_EQ((Color{r, g, b}), (Color{252, 250, 244}));
}

TEST_F(SdlMediaTest, SurfaceFollowsTheWindowAfterAResize) {
  auto window = media.open_window(640, 480, true, "test");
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

TEST(SdlMedia, WindowAndFacesOutliveTheClosedLibrary) {
  SdlMedia media{Platform{"linux"}};
  media.start();
  auto window = media.open_window(320, 200, true, "test");
  auto face = media.load_font(30);
  media.quit();
  // What the game still does on its way out after the loop closed the library.
  paint_everything(window->surface(), {1, 2, 3});
  window->present();
  EXPECT_GT(face->measure("점수"), 0);
  EXPECT_GT(face->render("점수", {0, 0, 0})->width, 0);
  face.reset();
  window.reset();
  media.quit();
}

TEST_F(SdlMediaTest, FrameClockKeepsSixtyTicksASecond) {
  auto clock = media.make_clock();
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
  EXPECT_GT(period_ms, 12.0);
  EXPECT_LT(period_ms, 40.0);
}

TEST_F(SdlMediaTest, FrameClockDoesNotRaceToCatchUpAfterAStall) {
  auto clock = media.make_clock();
  clock->tick(60);
  SDL_Delay(200);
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
