#include "platform/sdl/fonts_sdl.hpp"

#include "platform/sdl/builtin_font.hpp"
#include "platform/sdl/ttf_face_sdl.hpp"

namespace seulgi {

std::unique_ptr<FontFace> load_ui_font(int size, const Platform& platform,
                                       const FontSearch& search) {
  ensure_font_library();
  // A candidate that exists but does not open (damaged, a directory) is passed over for the
  // system font; the other candidates are not tried.
  if (const auto path = get_font_path(search.base)) {
    try {
      return SdlTtfFace::open_file(*path, 0, size);
    } catch (...) {
    }
  }
  try {
    const std::string name = get_font_name(platform);
    if (const auto installed = search.system_lookup ? search.system_lookup(name) : std::nullopt) {
      return SdlTtfFace::open_file(installed->path, installed->face_index, size);
    }
  } catch (...) {
  }
  return SdlTtfFace::open_memory(builtin_font_bytes(), 0, size);
}

}  // namespace seulgi
