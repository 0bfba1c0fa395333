#pragma once

#include <memory>

#include "font_face.hpp"
#include "platform/sdl/builtin_font.hpp"
#include "platform/sdl/ttf_face_sdl.hpp"

namespace seulgi {

// The built-in face at `size`, opened as the desktop opens it when no font file is found.
inline std::unique_ptr<FontFace> builtin_face(int size) {
  return SdlTtfFace::open_memory(builtin_font_bytes(), 0, size);
}

}  // namespace seulgi
