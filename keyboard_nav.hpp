/*
 * Chooses which rectangle an arrow key moves the focus to, and draws the ring round a focused one.
 */
#pragma once

#include <optional>
#include <span>

#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

int move_rect_focus(std::span<const Rect> rects, std::optional<int> current_index, Key key);
void draw_rect_focus(Surface& screen, Rect rect, Color color, int padding = 6, int width = 4,
                     int radius = 18);

}  // namespace seulgi
