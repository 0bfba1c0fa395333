#pragma once

namespace seulgi {

// The schedule of both builds' frame clocks: the desktop sleeps until the next frame is due, the
// browser's loop, which the page calls at its display's refresh rate (60, 120 or 144 times a
// second), skips the calls that come before it. Either way at most `fps` frames a second run, on
// an absolute schedule, so the average rate is the asked one.
class FramePacer {
 public:
  // Whether a frame is due at `now_ms`. A frame up to 2 ms early counts as due, so that the
  // display's jitter around a 60 Hz refresh does not drop frames.
  bool due(double now_ms) const;
  // How long from `now_ms` until the next frame is due; 0 when it is due already.
  double wait_ms(double now_ms) const;
  // After a frame ran: the next is due one period later, but never more than one period behind
  // `now_ms`, so that a stall is not followed by a burst of frames.
  void tick(double now_ms, int fps);

 private:
  double next_ms_ = 0;
  bool started_ = false;
};

}  // namespace seulgi
