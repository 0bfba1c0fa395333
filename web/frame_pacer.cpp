/*
 * Paces frames by keeping the time the next is due, never letting it lag more than one period
 * behind.
 */
#include "frame_pacer.hpp"

#include <algorithm>

namespace {
constexpr double EARLY_TOLERANCE_MS = 2.0;
}

bool FramePacer::due(double now_ms) const {
  return !started_ || now_ms >= next_ms_ - EARLY_TOLERANCE_MS;
}

void FramePacer::tick(double now_ms, int fps) {
  const double period = 1000.0 / fps;
  next_ms_ = started_ ? std::max(next_ms_ + period, now_ms - period) : now_ms + period;
  started_ = true;
}
