#pragma once

#include <memory>

#include "font_face.hpp"

namespace seulgi {

// A face at `size`. The page draws every text of the browser build, so a face only carries its
// size and renders nothing.
std::unique_ptr<FontFace> load_ui_font(int size);

}  // namespace seulgi
