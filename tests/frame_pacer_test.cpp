#include "platform/frame_pacer.hpp"

#include <gtest/gtest.h>

namespace seulgi {

namespace {

// Runs the loop at a display's refresh for one second and counts the frames it lets through.
int frames_in_one_second(double refresh_hz, double jitter_ms = 0) {
  FramePacer pacer;
  int frames = 0;
  const double period = 1000.0 / refresh_hz;
  for (int i = 0; i * period < 1000.0; ++i) {
    const double now = i * period + ((i % 2 == 0) ? jitter_ms : -jitter_ms);
    if (pacer.due(now)) {
      ++frames;
      pacer.tick(now, 60);
    }
  }
  return frames;
}

TEST(FramePacer, RunsAtMostSixtyFramesASecondOnAnyDisplay) {
  EXPECT_EQ(frames_in_one_second(60), 60);
  EXPECT_EQ(frames_in_one_second(120), 60);
  EXPECT_NEAR(frames_in_one_second(144), 60, 1);
  EXPECT_EQ(frames_in_one_second(30), 30);
}

TEST(FramePacer, ToleratesJitterAroundASixtyHertzDisplay) {
  EXPECT_EQ(frames_in_one_second(60, 0.9), 60);
}

// The desktop clock sleeps for exactly this long, so it must reach the schedule and never go
// below zero.
TEST(FramePacer, WaitsUntilTheNextFrameIsDue) {
  FramePacer pacer;
  EXPECT_EQ(pacer.wait_ms(0), 0.0);
  pacer.tick(100, 60);
  const struct {
    double now;
    double wait;
  } cases[] = {{100, 1000.0 / 60}, {110, 1000.0 / 60 - 10}, {100 + 1000.0 / 60, 0}, {500, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(pacer.wait_ms(c.now), c.wait, 1e-9) << c.now;
  }
  // The schedule is absolute: a frame that ran late does not push the next one back.
  pacer.tick(110, 60);
  EXPECT_NEAR(pacer.wait_ms(110), 2000.0 / 60 - 10, 1e-9);
}

TEST(FramePacer, DoesNotMakeUpForAStall) {
  FramePacer pacer;
  pacer.tick(0, 60);
  // The page was busy for half a second; then a 120 Hz display calls again.
  int frames = 0;
  for (double now = 500; now < 1000; now += 1000.0 / 120) {
    if (pacer.due(now)) {
      ++frames;
      pacer.tick(now, 60);
    }
  }
  EXPECT_LE(frames, 32);
  EXPECT_GE(frames, 29);
}

}  // namespace

}  // namespace seulgi
