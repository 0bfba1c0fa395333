#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "face_family.hpp"
#include "font_face.hpp"
#include "label_memo.hpp"
#include "surface.hpp"

namespace seulgi {

void draw_panel(Surface& screen, Rect rect, Color fill_color, Color border_color, int radius = 20,
                int border_width = 2);
// The label is set as large as it fits inside the button: on one line in the family's largest
// face, else on two, else the same in each smaller face; a label that fits nowhere is wrapped in
// the smallest face. One line is centred on the button as its image; wrapped lines are stacked
// by their ink and the block is centred. `memo` keeps each label's setting for the next frame.
void draw_button(Surface& screen, Rect rect, std::string_view label, FaceFamily& faces,
                 LabelMemo& memo, Color fill_color, Color border_color, Color text_color);
// Greedy word wrap at runs of whitespace; never empty.
std::vector<std::string> wrap_text(std::string_view text, const FontFace& font, int max_width);
void draw_wrapped_text(Surface& screen, std::string_view text, FontFace& font, Color color,
                       Rect rect, int line_gap = 8, std::string_view align = "center");
// The same, wrapped as `memo` kept it for this text, width and face size, so that a frame does
// not wrap again what the last one did. A memo serves faces of one file, as a renderer's are.
void draw_wrapped_text(Surface& screen, std::string_view text, FontFace& font, Color color,
                       Rect rect, LabelMemo& memo, int line_gap = 8,
                       std::string_view align = "center");

// The first and last rows of an image that hold any ink, counted from its top.
struct InkRows {
  int first = 0;
  int last = -1;
  int height() const { return last - first + 1; }
  // Grows to take in the rows of `other` too.
  void cover(const InkRows& other);
};
// Empty (height 0) for an image without ink.
InkRows ink_rows(const TextImage& image);

}  // namespace seulgi
