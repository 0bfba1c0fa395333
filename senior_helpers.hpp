#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "font_face.hpp"
#include "surface.hpp"

namespace seulgi {

void draw_panel(Surface& screen, Rect rect, Color fill_color, Color border_color, int radius = 20,
                int border_width = 2);
void draw_button(Surface& screen, Rect rect, std::string_view label, FontFace& font,
                 Color fill_color, Color border_color, Color text_color);
// Greedy word wrap at runs of whitespace; never empty.
std::vector<std::string> wrap_text(std::string_view text, const FontFace& font, int max_width);
void draw_wrapped_text(Surface& screen, std::string_view text, FontFace& font, Color color,
                       Rect rect, int line_gap = 8, std::string_view align = "center");

}  // namespace seulgi
