/*
 * Checks that the rectangles FrameChanges reports between two frames cover each pixel that
 * differs, without covering more than they need. A drawing is a function that paints a surface;
 * commands_of turns it into the command list that take() compares with the list from the call
 * before, so the order of take() calls is part of each test. Painting the same drawing straight
 * onto a surface gives the pixels to check against. The last test checks command_reach by itself,
 * with random commands.
 */
#include "platform/frame_changes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_recorder.hpp"
#include "tests/random_drawing.hpp"

namespace seulgi {

namespace {

constexpr int WIDTH = 280;
constexpr int HEIGHT = 200;
constexpr Color BACKGROUND{252, 250, 244};
constexpr Color WHITE{255, 255, 255};
constexpr Color RING{30, 90, 200};
constexpr Color SHADE{20, 20, 20};

using Drawing = std::function<void(Surface&)>;

// The commands a drawing records, as the browser's window keeps them.
std::vector<DrawCommand> commands_of(const Drawing& drawing) {
  // The surface serves just to collect commands, and it has the full size even when a test later
  // passes another size to take().
  Surface surface(WIDTH, HEIGHT, RGBA8888_BYTES);
  std::vector<DrawCommand> commands;
  surface.record_into(&commands);
  drawing(surface);
  // Recording ends before the list is handed back, so the surface no longer points at it.
  surface.record_into(nullptr);
  return commands;
}

// A play screen's like: three option buttons, the focus ring around one of them.
Drawing options(int focused, Color button = WHITE) {
  // The values are captured by copy because the returned function outlives this call.
  return [focused, button](Surface& s) {
    fill(s, BACKGROUND);
    // The buttons start at y 20, 80 and 140, and the last one ends at 176, within the height of
    // 200.
    for (int i = 0; i < 3; ++i) {
      fill_rounded_rect(s, {40, 20 + 60 * i, 200, 36}, 10, button);
    }
    outline_rounded_rect(s, Rect{40, 20 + 60 * focused, 200, 36}.inflate(8, 8), 12, 3, RING);
  };
}

Drawing with_dialog(const Drawing& below) {
  return [below](Surface& s) {
    below(s);
    // The layer covers the whole surface but is not opaque, so a focus ring moved beneath it still
    // changes pixels that show.
    blend_layer(s, SHADE, 120);
    fill_rounded_rect(s, {60, 50, 160, 100}, 16, WHITE);
  };
}

Drawing with_text(const Drawing& below, int x, int y) {
  return [below, x, y](Surface& s) {
    below(s);
    blit_text(s, TextImage{.width = 3, .height = 2, .color = RING, .alpha = {255, 9, 0, 80, 0, 1}},
              x, y);
  };
}

// The canvas: what the puts so far left on it, starting from nothing.
struct FakeCanvas {
  Surface pixels{WIDTH, HEIGHT, RGBA8888_BYTES};

  // Nothing is clipped here: the rectangles must lie within both surfaces. Pixels outside them
  // keep what earlier puts left, so a change missing from the list stays visible as a stale pixel.
  void put(const Surface& frame, const std::vector<Rect>& rects) {
    for (const Rect& r : rects) {
      for (int y = r.y; y < r.bottom(); ++y) {
        std::copy(frame.row(y) + r.x, frame.row(y) + r.right(), pixels.row(y) + r.x);
      }
    }
  }

  bool shows(const Surface& frame) const {
    for (int y = 0; y < HEIGHT; ++y) {
      if (!std::equal(frame.row(y), frame.row(y) + WIDTH, pixels.row(y))) {
        return false;
      }
    }
    return true;
  }
};

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: with x 0
// to 10 beside x 10 to 20, the test 10 < 10 fails.
bool overlap(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Equal rectangles count as inside each other.
bool inside(Rect a, Rect b) {
  return b.x <= a.x && b.y <= a.y && a.right() <= b.right() && a.bottom() <= b.bottom();
}

const Rect WHOLE{0, 0, WIDTH, HEIGHT};

TEST(FrameChanges, TheFirstFrameIsWholeAndTheSameFrameAgainIsNothing) {
  FrameChanges changes;
  EXPECT_EQ(changes.take(commands_of(options(0)), WIDTH, HEIGHT), std::vector<Rect>{WHOLE});
  EXPECT_EQ(changes.take(commands_of(options(0)), WIDTH, HEIGHT), std::vector<Rect>{});
}

// The rings' sides, not their boxes: the buttons inside them stay as they are.
TEST(FrameChanges, AFocusMoveChangesTheSidesOfTheTwoRingsOnly) {
  FrameChanges changes;
  changes.take(commands_of(options(0)), WIDTH, HEIGHT);
  const std::vector<Rect> rects = changes.take(commands_of(options(2)), WIDTH, HEIGHT);
  // The boxes of the ring that goes away and of the one that appears, built as options() builds
  // them for focus 0 and 2.
  const Rect rings[] = {Rect{40, 20, 200, 36}.inflate(8, 8), Rect{40, 140, 200, 36}.inflate(8, 8)};
  for (const Rect& r : rects) {
    EXPECT_TRUE(inside(r, rings[0]) || inside(r, rings[1]))
        << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // The centres are (140, 38) and (140, 158), in the middle of a button. A rectangle spanning a
    // whole ring box would contain one of them.
    for (const Rect& ring : rings) {
      EXPECT_FALSE(r.contains(ring.centerx(), ring.centery())) << "the button inside a ring";
    }
  }

  // The checks above limit how far the rectangles reach and would pass on an empty list. Comparing
  // both frames pixel by pixel proves that no change was left out.
  Surface before(WIDTH, HEIGHT, RGBA8888_BYTES);
  Surface after(WIDTH, HEIGHT, RGBA8888_BYTES);
  options(0)(before);
  options(2)(after);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      if (before.get_pixel(x, y) != after.get_pixel(x, y)) {
        EXPECT_TRUE(
            std::any_of(rects.begin(), rects.end(), [&](Rect r) { return r.contains(x, y); }))
            << "changed at " << x << "," << y;
      }
    }
  }
}

TEST(FrameChanges, PutsOnlyWhatItGivesAndTheCanvasShowsEveryFrame) {
  // The order matters, since each frame is compared with the one before it: the dialog comes and
  // goes, and focus moves while it is up.
  const std::vector<std::pair<std::string, Drawing>> frames = {
      {"the play screen", options(0)},
      {"focus down", options(1)},
      {"focus down again", options(2)},
      {"buttons in another colour", options(2, RING)},
      {"a text image", with_text(options(2, RING), 100, 80)},
      {"the text moved off the edge", with_text(options(2, RING), WIDTH - 2, HEIGHT - 1)},
      {"a dialog over it", with_dialog(options(2))},
      {"focus moved under the dialog", with_dialog(options(0))},
      {"the dialog gone", options(0)},
      {"focus wrapped round", options(2)},
  };
  FrameChanges changes;
  FakeCanvas canvas;
  Surface frame(WIDTH, HEIGHT, RGBA8888_BYTES);
  for (const auto& [name, drawing] : frames) {
    // Each drawing starts with a full fill, so this surface holds the complete frame with nothing
    // left from the previous one.
    drawing(frame);
    const std::vector<Rect> rects = changes.take(commands_of(drawing), WIDTH, HEIGHT);
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        EXPECT_FALSE(overlap(rects[i], rects[j])) << name;
      }
    }
    canvas.put(frame, rects);
    EXPECT_TRUE(canvas.shows(frame)) << name;
  }
}

TEST(FrameChanges, WithoutAWholeFillToStartFromAFrameIsWhole) {
  struct Case {
    std::string name;
    // Brings a fresh FrameChanges to the state that the case starts from; its own results are
    // ignored.
    std::function<void(FrameChanges&)> before;
    std::vector<DrawCommand> frame;
    std::vector<Rect> rects;
  };
  const auto unfilled = commands_of([](Surface& s) { fill_rect(s, {10, 10, 20, 20}, RING); });
  const std::vector<Case> cases = {
      {"a frame that fills nothing whole",
       [](FrameChanges& c) { c.take(commands_of(options(0)), WIDTH, HEIGHT); },
       unfilled,
       {WHOLE}},
      {"the frame after one that filled nothing whole",
       [&](FrameChanges& c) {
         c.take(commands_of(options(0)), WIDTH, HEIGHT);
         // The next frame does fill everything, yet it is whole as well, because the frame it
         // follows had no full fill.
         c.take(unfilled, WIDTH, HEIGHT);
       },
       commands_of(options(0)),
       {WHOLE}},
      {"a frame after a failed put",
       [](FrameChanges& c) {
         c.take(commands_of(options(0)), WIDTH, HEIGHT);
         c.forget();
       },
       commands_of(options(0)),
       {WHOLE}},
      {"a change that reaches no pixel",
       [](FrameChanges& c) { c.take(commands_of(options(0)), WIDTH, HEIGHT); },
       commands_of([](Surface& s) {
         options(0)(s);
         // Starts at x 280, one past the last column, and the next fill has a negative width. The
         // command list differs from the one before, but no pixel does.
         fill_rect(s, {WIDTH, 0, 30, 30}, RING);
         fill_rect(s, {10, 10, -5, 30}, RING);
       }),
       {}},
  };
  for (const Case& c : cases) {
    FrameChanges changes;
    c.before(changes);
    EXPECT_EQ(changes.take(c.frame, WIDTH, HEIGHT), c.rects) << c.name;
  }
}

TEST(FrameChanges, AFrameOfAnotherSizeIsWhole) {
  FrameChanges changes;
  changes.take(commands_of(options(0)), WIDTH, HEIGHT);
  // The commands are the same as before, so the new size alone makes the frame whole. At 0 by 0
  // there is nothing to put and the list is empty.
  EXPECT_EQ(changes.take(commands_of(options(0)), 100, 50), (std::vector<Rect>{{0, 0, 100, 50}}));
  EXPECT_EQ(changes.take(commands_of(options(0)), 0, 0), std::vector<Rect>{});
}

// Whatever its arguments, a command changes no pixel outside the boxes of its reach.
TEST(FrameChanges, ACommandDrawsOnlyWithinItsReach) {
  // A pixel counts as drawn when it no longer has this colour, so the surface is filled with it
  // again before each command.
  constexpr Color UNUSED{1, 2, 3};
  // A quarter of the size each way, 70 by 50, keeps 3000 rounds of reading all 3500 pixels
  // affordable.
  RandomDrawing random(11, WIDTH / 4, HEIGHT / 4);
  Surface surface(WIDTH / 4, HEIGHT / 4, RGBA8888_BYTES);
  const Rect bounds{0, 0, surface.width(), surface.height()};
  for (int i = 0; i < 3000; ++i) {
    const DrawCommand command = random.command();
    fill(surface, UNUSED);
    draw_command(surface, command);
    const CommandReach reach = command_reach(command, bounds);
    // The first count entries of boxes are the ones in use. With a count of zero, any_of below
    // finds no box, so a single drawn pixel fails the test.
    for (int k = 0; k < reach.count; ++k) {
      ASSERT_TRUE(inside(reach.boxes[k], bounds));
      ASSERT_FALSE(reach.boxes[k].w <= 0 || reach.boxes[k].h <= 0);
    }
    for (int y = 0; y < surface.height(); ++y) {
      for (int x = 0; x < surface.width(); ++x) {
        if (surface.get_pixel(x, y) != UNUSED) {
          ASSERT_TRUE(std::any_of(reach.boxes.begin(), reach.boxes.begin() + reach.count,
                                  [&](Rect box) { return box.contains(x, y); }))
              << "command " << i << " of kind " << static_cast<int>(command.kind) << " at " << x
              << "," << y;
        }
      }
    }
  }
}

}  // namespace

}  // namespace seulgi
