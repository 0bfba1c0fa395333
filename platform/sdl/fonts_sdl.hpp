#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "font_face.hpp"
#include "game/platform_utils.hpp"
#include "platform/sdl/system_fonts_sdl.hpp"

namespace seulgi {

using SystemFontLookup = std::function<std::optional<SystemFontFile>(std::string_view name)>;

struct FontSearch {
  std::filesystem::path base = resource_base_directory();
  SystemFontLookup system_lookup = find_system_font;
};

// A face at `size`: the first font file found, else the installed system font of the platform's
// name, else the built-in face. A file or system font is taken only when it has Korean glyphs
// of its own. Never null.
std::unique_ptr<FontFace> load_ui_font(int size, const Platform& platform,
                                       const FontSearch& search = {});

}  // namespace seulgi
