#include "platform/frame_recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/game_fixture.hpp"
#include "tests/random_drawing.hpp"

namespace seulgi {

namespace {

bool same_pixels(const Surface& a, const Surface& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return false;
  }
  for (int y = 0; y < a.height(); ++y) {
    if (!std::equal(a.row(y), a.row(y) + a.width(), b.row(y))) {
      return false;
    }
  }
  return true;
}

using Drawing = std::function<void(Surface&)>;

// A frame like the browser's play screen: background, board, buttons, focus ring on one.
Drawing play_screen(int focused) {
  return [focused](Surface& s) {
    fill(s, COLORS.BACKGROUND);
    fill_rounded_rect(s, {80, 40, 480, 120}, 24, COLORS.WHITE);
    outline_rounded_rect(s, {80, 40, 480, 120}, 24, 2, COLORS.PANEL_BORDER);
    for (int i = 0; i < 3; ++i) {
      fill_rounded_rect(s, {80, 180 + 60 * i, 480, 50}, 18, COLORS.WHITE);
    }
    outline_rounded_rect(s, Rect{80, 180 + 60 * focused, 480, 50}.inflate(12, 12), 18, 4,
                         COLORS.ACCENT);
    TextImage text{.width = 3, .height = 2, .color = COLORS.BLACK, .alpha = {255, 128, 0, 9, 0, 1}};
    blit_text(s, text, 100, 60);
  };
}

TEST(FrameRecorder, ShowsExactlyWhatDrawingDirectlyGives) {
  Surface direct(640, 400, RGBA8888_BYTES);
  Surface recorded(640, 400, RGBA8888_BYTES);
  FrameRecorder recorder(recorded);
  for (int focused : {0, 0, 1, 1, 2, 0}) {
    play_screen(focused)(direct);
    play_screen(focused)(recorded);
    recorder.finish_frame();
    EXPECT_TRUE(same_pixels(direct, recorded)) << "focus on " << focused;
  }
}

TEST(FrameRecorder, DrawsNothingWhileRecordingAndOnlyWhatChangedAfter) {
  Surface recorded(640, 400, RGBA8888_BYTES);
  FrameRecorder recorder(recorded);
  play_screen(0)(recorded);
  EXPECT_EQ(recorded.get_pixel(5, 5), Color{}) << "drawn before the frame ended";
  EXPECT_TRUE(recorder.finish_frame());
  EXPECT_EQ(recorded.get_pixel(5, 5), COLORS.BACKGROUND);
  EXPECT_EQ(recorder.changed(), (std::vector<Rect>{{0, 0, 640, 400}}));

  // Marks a frame would paint over where it is drawn: one on the first ring's left side, one
  // where no frame here draws anything else than the background.
  constexpr Point ON_RING{75, 200};
  constexpr Point ASIDE{5, 5};
  for (const Point p : {ON_RING, ASIDE}) {
    recorded.set_pixel(p.x, p.y, COLORS.ERROR);
  }
  play_screen(0)(recorded);
  EXPECT_FALSE(recorder.finish_frame());
  EXPECT_TRUE(recorder.changed().empty());
  EXPECT_EQ(recorded.get_pixel(ON_RING.x, ON_RING.y), COLORS.ERROR);

  play_screen(1)(recorded);
  EXPECT_TRUE(recorder.finish_frame());
  EXPECT_EQ(recorded.get_pixel(ON_RING.x, ON_RING.y), COLORS.BACKGROUND);
  EXPECT_EQ(recorded.get_pixel(ASIDE.x, ASIDE.y), COLORS.ERROR) << "drawn where nothing changed";
}

TEST(FrameRecorder, AFrameWithoutAFullFillIsDrawnEveryTime) {
  // Each layer blends over the one before, so repeating the frame changes the pixels.
  Surface direct(64, 40, RGBA8888_BYTES);
  Surface recorded(64, 40, RGBA8888_BYTES);
  FrameRecorder recorder(recorded);
  for (int i = 0; i < 3; ++i) {
    blend_layer(direct, COLORS.WHITE, 215);
    blend_layer(recorded, COLORS.WHITE, 215);
    EXPECT_TRUE(recorder.finish_frame());
    EXPECT_TRUE(same_pixels(direct, recorded)) << "frame " << i;
  }
}

TEST(FrameRecorder, DrawsTheSameFrameAgainOnceTheSurfaceLostIt) {
  Surface recorded(64, 40, RGBA8888_BYTES);
  FrameRecorder recorder(recorded);
  play_screen(0)(recorded);
  EXPECT_TRUE(recorder.finish_frame());
  recorded.set_pixel(5, 5, COLORS.ERROR);
  recorder.forget_shown();
  play_screen(0)(recorded);
  EXPECT_TRUE(recorder.finish_frame());
  EXPECT_EQ(recorded.get_pixel(5, 5), COLORS.BACKGROUND);
}

// Commands that cover the whole surface are drawn together as one fill where the surface holds
// one colour; everywhere the pixels are those of drawing each command in turn.
TEST(FrameRecorder, ReplayedCommandsGiveThePixelsOfDrawingEach) {
  constexpr Rect WHOLE{0, 0, 64, 40};
  const TextImage text{
      .width = 3, .height = 2, .color = COLORS.BLACK, .alpha = {255, 90, 0, 9, 0, 1}};
  const std::pair<const char*, Drawing> cases[] = {
      {"a summary over the background",
       [&](Surface& s) {
         fill(s, COLORS.BACKGROUND);
         blend_rect(s, WHOLE, COLORS.WHITE, 215);
         blit_text(s, text, 30, 20);
       }},
      {"layers over a rect larger than the surface",
       [](Surface& s) {
         fill_rect(s, {-5, -5, 100, 100}, COLORS.ERROR);
         blend_layer(s, COLORS.WHITE, 225);
         blend_rect(s, {-1, 0, 65, 41}, COLORS.BLACK, 100);
       }},
      {"alpha outside 0 to 255",
       [](Surface& s) {
         fill(s, COLORS.BACKGROUND);
         blend_layer(s, COLORS.WHITE, 300);
         blend_layer(s, COLORS.BLACK, -4);
       }},
      {"a layer over shapes",
       [](Surface& s) {
         fill(s, COLORS.BACKGROUND);
         fill_rounded_rect(s, {4, 4, 30, 20}, 6, COLORS.ACCENT);
         blend_layer(s, COLORS.WHITE, 215);
       }},
      {"a layer short of one edge",
       [](Surface& s) {
         fill(s, COLORS.BACKGROUND);
         blend_rect(s, {0, 0, 64, 39}, COLORS.WHITE, 215);
         blend_layer(s, COLORS.BLACK, 40);
       }},
      {"plain again after a shape",
       [&](Surface& s) {
         fill(s, COLORS.BACKGROUND);
         fill_rect(s, {3, 3, 5, 5}, COLORS.ERROR);
         fill_rect(s, WHOLE, COLORS.SUCCESS);
         blend_layer(s, COLORS.WHITE, 128);
         fill_rect(s, {3, 3, 5, 5}, COLORS.ERROR);
       }},
      {"a layer over what was there before", [](Surface& s) { blend_layer(s, COLORS.WHITE, 215); }},
  };
  for (const auto& [name, drawing] : cases) {
    for (const PixelLayout layout : {XRGB8888, RGBA8888_BYTES}) {
      SCOPED_TRACE(name);
      Surface direct(64, 40, layout);
      Surface replayed(64, 40, layout);
      for (Surface* s : {&direct, &replayed}) {
        for (int y = 0; y < s->height(); ++y) {
          for (int x = 0; x < s->width(); ++x) {
            s->set_pixel(x, y,
                         {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 6), 77});
          }
        }
      }
      drawing(direct);
      std::vector<DrawCommand> commands;
      replayed.record_into(&commands);
      drawing(replayed);
      replayed.record_into(nullptr);
      draw_commands(replayed, commands);
      EXPECT_TRUE(same_pixels(direct, replayed));
    }
  }
}

// Random frames of many large shapes, replayed whole or under a random clip over a surface that
// holds other pixels: a replay split into pieces along what later shapes hide gives the pixels of
// drawing each command in turn.
TEST(FrameRecorder, RandomFramesReplayedInPiecesGiveThePixelsOfDrawingEach) {
  constexpr int W = 310;
  constexpr int H = 190;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomDrawing random(seed, W, H);
    const std::vector<DrawCommand> frame = random.frame(4 + random.below(30));
    const Rect clip = random.below(2) == 0 ? Rect{0, 0, W, H}
                                           : Rect{random.below(W), random.below(H), random.below(W),
                                                  random.below(H)};
    Surface direct(W, H);
    Surface replayed(W, H);
    for (Surface* s : {&direct, &replayed}) {
      for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
          s->set_pixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 77});
        }
      }
      s->clip_to(clip);
    }
    for (const DrawCommand& command : frame) {
      draw_command(direct, command);
    }
    draw_commands(replayed, frame);
    EXPECT_EQ(replayed.clip(), direct.clip());
    ASSERT_TRUE(same_pixels(direct, replayed));
  }
}

bool overlap(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Random frames, each a small change from the one before (now and then one without a fill, or a
// surface that lost a pixel): drawn through the recorder only where they changed, they give the
// pixels of drawing each frame in full, and a canvas given only the changed rectangles shows them.
// On the larger surface, shapes are large enough for a frame to be drawn in pieces split along
// what later shapes hide.
TEST(FrameRecorder, RandomFramesDrawnWhereTheyChangedLookAsDrawnInFull) {
  for (const auto& [W, H] : {std::pair{53, 37}, std::pair{310, 190}}) {
    for (const PixelLayout layout : {XRGB8888, RGBA8888_BYTES}) {
      for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(std::to_string(W) + " x " + std::to_string(H));
        RandomDrawing random(seed, W, H);
        Surface direct(W, H, layout);
        Surface recorded(W, H, layout);
        Surface canvas(W, H, layout);
        FrameRecorder recorder(recorded);
        std::vector<DrawCommand> frame = random.frame(10);
        for (int step = 0; step < 250; ++step) {
          SCOPED_TRACE("seed " + std::to_string(seed) + ", frame " + std::to_string(step));
          for (const DrawCommand& command : frame) {
            draw_command(direct, command);
            draw_command(recorded, command);
          }
          recorder.finish_frame();
          ASSERT_TRUE(same_pixels(direct, recorded));
          const std::vector<Rect>& rects = recorder.changed();
          for (std::size_t i = 0; i < rects.size(); ++i) {
            ASSERT_TRUE(rects[i].x >= 0 && rects[i].y >= 0 && rects[i].right() <= W &&
                        rects[i].bottom() <= H && rects[i].w > 0 && rects[i].h > 0);
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
              ASSERT_FALSE(overlap(rects[i], rects[j]));
            }
            for (int y = rects[i].y; y < rects[i].bottom(); ++y) {
              std::copy(recorded.row(y) + rects[i].x, recorded.row(y) + rects[i].right(),
                        canvas.row(y) + rects[i].x);
            }
          }
          ASSERT_TRUE(same_pixels(direct, canvas));
          if (random.below(40) == 0) {
            const int x = random.below(W);
            const int y = random.below(H);
            const Color lost = random.color();
            for (Surface* s : {&direct, &recorded, &canvas}) {
              s->set_pixel(x, y, lost);
            }
            recorder.forget_shown();
          }
          random.change(frame);
        }
      }
    }
  }
}

// A pixel that changes under a rounded rectangle or an outline drawn after it shows where the
// shape leaves it uncovered, and only there: anywhere in its box, for any radius and width.
TEST(FrameRecorder, AChangeUnderAShapeShowsWhereTheShapeLeavesItUncovered) {
  constexpr Rect SHAPE{8, 6, 40, 30};
  struct Shape {
    bool outline;
    int radius;
    int width;
  };
  const Shape shapes[] = {{false, 0, 0},  {false, 1, 0}, {false, 5, 0},  {false, 12, 0},
                          {false, 40, 0}, {true, 0, 1},  {true, 12, 4},  {true, 3, 6},
                          {true, 12, 12}, {true, 40, 2}, {true, 18, 16}, {true, 7, 30}};
  for (const Shape& shape : shapes) {
    for (int y = SHAPE.y; y < SHAPE.bottom(); ++y) {
      for (int x = SHAPE.x; x < SHAPE.right(); ++x) {
        const auto frame = [&](Surface& s, Color under) {
          fill(s, COLORS.BACKGROUND);
          fill_rect(s, {x, y, 1, 1}, under);
          if (shape.outline) {
            outline_rounded_rect(s, SHAPE, shape.radius, shape.width, COLORS.WHITE);
          } else {
            fill_rounded_rect(s, SHAPE, shape.radius, COLORS.WHITE);
          }
        };
        Surface direct(56, 42);
        Surface recorded(56, 42);
        FrameRecorder recorder(recorded);
        frame(recorded, COLORS.ERROR);
        recorder.finish_frame();
        frame(recorded, COLORS.ACCENT);
        recorder.finish_frame();
        frame(direct, COLORS.ACCENT);
        ASSERT_TRUE(same_pixels(direct, recorded))
            << (shape.outline ? "outline" : "filled") << ", radius " << shape.radius << ", width "
            << shape.width << ", at " << x << "," << y;
      }
    }
  }
}

TEST(FrameRecorder, TellsTextImagesApartByContent) {
  Surface recorded(64, 40, RGBA8888_BYTES);
  FrameRecorder recorder(recorded);
  const auto frame = [&](std::uint8_t coverage) {
    fill(recorded, COLORS.WHITE);
    blit_text(recorded,
              TextImage{.width = 1, .height = 1, .color = COLORS.BLACK, .alpha = {coverage}}, 3, 3);
    return recorder.finish_frame();
  };
  EXPECT_TRUE(frame(255));
  EXPECT_FALSE(frame(255));
  EXPECT_TRUE(frame(100));
}

// The whole browser game, once drawn straight onto its surface and once through the recorder,
// from the menu through a level with right and wrong answers to its summary and the guide.
TEST(FrameRecorder, TheBrowserGameLooksTheSameThroughTheRecorder) {
  GameFixture direct("emscripten");
  GameFixture recorded("emscripten");
  FrameRecorder recorder(recorded.game->screen);
  int frames = 0;
  int drawn = 0;
  const auto step = [&](const std::vector<InputEvent>& events) {
    direct.frame(events);
    recorded.frame(events);
    drawn += recorder.finish_frame() ? 1 : 0;
    ++frames;
    ASSERT_TRUE(same_pixels(direct.game->screen, recorded.game->screen))
        << "frame " << frames << " in state " << state_value(recorded.game->state);
  };
  std::vector<std::vector<InputEvent>> script = {{}, {}, {KeyDownEvent{Key::Space}}, {}};
  for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
    script.push_back({KeyDownEvent{Key::Down}});
    script.push_back({KeyDownEvent{Key::Space}});
    for (int i = 0; i < 62; ++i) {
      script.push_back({});
    }
  }
  script.push_back({KeyDownEvent{Key::Space}});
  script.push_back({KeyDownEvent{Key::Escape}});
  script.push_back({KeyDownEvent{Key::I}});
  script.push_back({MouseWheelEvent{-2}});
  script.push_back({});
  for (const auto& events : script) {
    step(events);
  }
  // Most frames repeat the one before: those were neither drawn nor would be put on the canvas.
  EXPECT_LT(drawn * 10, frames);
}

}  // namespace

}  // namespace seulgi
