#pragma once

#include <memory>

#include "surface.hpp"

namespace seulgi {

// The mark an answer button carries while the answer message shows: a tick for the right answer,
// a cross for a wrong one that was pressed. Drawn as shapes, so that no face needs the glyphs.
enum class AnswerMark { RIGHT, WRONG };

// The white tick or cross of a badge `diameter` pixels wide, as coverage to blit.
std::shared_ptr<const TextImage> answer_mark_symbol(AnswerMark mark, int diameter);

// A round badge of `diameter` in `color` with its white symbol, its top left at (x, y).
void draw_answer_mark(Surface& screen, AnswerMark mark, int x, int y, int diameter, Color color);

}  // namespace seulgi
