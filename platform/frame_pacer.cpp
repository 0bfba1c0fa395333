/*
 * Spaces frames by a due time that each tick moves on.
 */
#include "platform/frame_pacer.hpp"

#include <algorithm>

namespace seulgi {

namespace {
constexpr double EARLY_TOLERANCE_MS = 2.0;
}

bool FramePacer::due(double now_ms) const {
  return wait_ms(now_ms) <= EARLY_TOLERANCE_MS;
}

double FramePacer::wait_ms(double now_ms) const {
  return started_ ? std::max(0.0, next_ms_ - now_ms) : 0.0;
}

void FramePacer::tick(double now_ms, int fps) {
  const double period = 1000.0 / fps;
  // At 50 fps with a frame due at 100, a tick at 103 sets 120, and one at 200 sets 180.
  next_ms_ = started_ ? std::max(next_ms_ + period, now_ms - period) : now_ms + period;
  started_ = true;
}

}  // namespace seulgi
