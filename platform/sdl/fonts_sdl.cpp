#include "platform/sdl/fonts_sdl.hpp"

#include <algorithm>
#include <system_error>

#include "platform/sdl/builtin_font.hpp"
#include "platform/sdl/ttf_face_sdl.hpp"

namespace seulgi {

namespace {

// The first two syllables of the Hangul block and its last. Asked of the face's own character
// map: a face without Korean still draws its missing-glyph box, which has ink.
constexpr char32_t KOREAN_PROBES[] = {U'가', U'각', U'힣'};

// Opening a FIFO or a device waits for a writer or reads for ever; only plain files are opened.
bool _regular_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A face is only taken when its own character map holds Korean and its glyphs have ink: a damaged
// file can open and map a syllable to an empty outline, which would blank every text.
bool _draws_korean(SdlTtfFace& face) {
  const bool mapped = std::all_of(std::begin(KOREAN_PROBES), std::end(KOREAN_PROBES),
                                  [&face](char32_t probe) { return face.provides_glyph(probe); });
  if (!mapped) {
    return false;
  }
  const auto image = face.render("가", {0, 0, 0});
  return image && std::any_of(image->alpha.begin(), image->alpha.end(),
                              [](std::uint8_t coverage) { return coverage != 0; });
}

std::unique_ptr<FontFace> _open_checked(const std::filesystem::path& path, int face_index,
                                        int size) {
  if (!_regular_file(path)) {
    return nullptr;
  }
  try {
    auto face = SdlTtfFace::open_file(path, face_index, size);
    if (_draws_korean(*face)) {
      return face;
    }
  } catch (...) {
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<FontFace> load_ui_font(int size, const Platform& platform,
                                       const FontSearch& search) {
  ensure_font_library();
  // A candidate that exists but is no usable face (damaged, without Korean, a directory, a FIFO)
  // is passed over for the system font; the other candidates are not tried.
  if (const auto path = get_font_path(search.base)) {
    if (auto face = _open_checked(*path, 0, size)) {
      return face;
    }
  }
  try {
    const std::string name = get_font_name(platform);
    if (const auto installed = search.system_lookup ? search.system_lookup(name) : std::nullopt) {
      if (auto face = _open_checked(installed->path, installed->face_index, size)) {
        return face;
      }
    }
  } catch (...) {
  }
  return SdlTtfFace::open_memory(builtin_font_bytes(), 0, size);
}

}  // namespace seulgi
