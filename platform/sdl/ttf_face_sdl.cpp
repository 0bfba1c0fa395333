/*
 * Opens font faces through SDL_ttf, measures and renders text with them, and remembers the
 * results. SDL_ttf counts its starts and stops, so each face holds one count and the process-wide
 * flag stands for one more; the library stops when the last is given back. An opener takes its
 * count before it opens the font and hands both to the face. Measuring and rendering look in their
 * cache first and use the font only on a miss. No lock guards the flag or the cache lookups, so
 * calls must not overlap between threads.
 */
#include "platform/sdl/ttf_face_sdl.hpp"

#include <stdexcept>

namespace seulgi {

namespace {

// True while the process-wide count is held, so that repeated calls take it once and give it back
// once.
bool library_held = false;

// Reads SDL's last error, so it must run straight after the failed call, before another one
// replaces the message.
std::runtime_error _font_error(std::string_view what) {
  return std::runtime_error(std::string(what) + ": " + TTF_GetError());
}

}  // namespace

void ensure_font_library() {
  if (library_held) {
    return;
  }
  if (TTF_Init() != 0) {
    throw _font_error("TTF_Init");
  }
  library_held = true;
}

void release_font_library() {
  if (library_held) {
    library_held = false;
    TTF_Quit();
  }
}

// When this throws the destructor does not run, so a failed start is not matched by a TTF_Quit.
SdlTtfFace::LibraryReference::LibraryReference() {
  if (TTF_Init() != 0) {
    throw _font_error("TTF_Init");
  }
}

SdlTtfFace::LibraryReference::~LibraryReference() {
  TTF_Quit();
}

// The colour is packed into 24 bits, so (1, 2, 3) gives 0x010203, and the multiplication spreads
// it over the whole word. Black packs to 0 and leaves the text's hash unchanged.
std::size_t SdlTtfFace::ImageKeyHash::operator()(const ImageKeyView& key) const {
  const std::size_t rgb =
      (std::size_t{key.color.r} << 16) | (std::size_t{key.color.g} << 8) | std::size_t{key.color.b};
  return std::hash<std::string_view>{}(key.text) ^ (rgb * 0x9E3779B97F4A7C15ULL);
}

SdlTtfFace::SdlTtfFace(OpenKey, std::unique_ptr<LibraryReference> library, FontHandle font,
                       int size)
    : library_(std::move(library)), font_(std::move(font)), size_(size) {}

std::unique_ptr<SdlTtfFace> SdlTtfFace::open_file(const std::filesystem::path& path, int face_index,
                                                  int size) {
  auto library = std::make_unique<LibraryReference>();
  // SDL takes file names as UTF-8 in plain char, so the char8_t string is copied over byte by
  // byte.
  const std::u8string utf8 = path.u8string();
  const std::string name(utf8.begin(), utf8.end());
  FontHandle font(TTF_OpenFontIndex(name.c_str(), size, face_index));
  if (!font) {
    throw _font_error("TTF_OpenFontIndex");
  }
  return std::make_unique<SdlTtfFace>(OpenKey{}, std::move(library), std::move(font), size);
}

std::unique_ptr<SdlTtfFace> SdlTtfFace::open_memory(std::span<const unsigned char> bytes,
                                                    int face_index, int size) {
  auto library = std::make_unique<LibraryReference>();
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr) {
    throw _font_error("SDL_RWFromConstMem");
  }
  // The font owns `source` from here on, also when opening fails.
  FontHandle font(TTF_OpenFontIndexRW(source, 1, size, face_index));
  if (!font) {
    throw _font_error("TTF_OpenFontIndexRW");
  }
  return std::make_unique<SdlTtfFace>(OpenKey{}, std::move(library), std::move(font), size);
}

int SdlTtfFace::measure(std::string_view text) const {
  if (text.empty()) {
    return 0;
  }
  if (const int* width = widths_.find(text)) {
    return *width;
  }
  // SDL_ttf needs a terminated string, which a view does not promise; the same copy then becomes
  // the cache key.
  std::string key(text);
  int width = 0;
  if (TTF_SizeUTF8(font_.get(), key.c_str(), &width, nullptr) != 0) {
    // A failed measurement counts as width 0 and is remembered, so it is not tried again while
    // cached.
    width = 0;
  }
  widths_.insert(std::move(key), width);
  return width;
}

int SdlTtfFace::line_skip() const {
  return TTF_FontLineSkip(font_.get());
}

std::shared_ptr<const TextImage> SdlTtfFace::render(std::string_view text, Color color) {
  if (const auto* image = images_.find(ImageKeyView{text, color})) {
    return *image;
  }
  ImageKey key{std::string(text), color};
  // Rendering comes before the insert, which moves the key's text away. Images left empty by a
  // failure are cached as well.
  auto image = _render_uncached(key.text, color);
  images_.insert(std::move(key), image);
  return image;
}

std::shared_ptr<const TextImage> SdlTtfFace::_render_uncached(const std::string& text,
                                                              Color color) const {
  auto image = std::make_shared<TextImage>();
  image->color = color;
  if (text.empty()) {
    return image;
  }
  using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  SurfacePtr rendered(
      TTF_RenderUTF8_Blended(font_.get(), text.c_str(), SDL_Color{color.r, color.g, color.b, 255}),
      SDL_FreeSurface);
  if (!rendered) {
    return image;
  }
  // In ARGB8888 the alpha is the top byte of each pixel, which the shift by 24 relies on:
  // 0x80FFFFFF gives 128.
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
    rendered.reset(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!rendered) {
      return image;
    }
  }
  if (SDL_LockSurface(rendered.get()) != 0) {
    return image;
  }
  // Read once: the loop runs for every pixel, also in unoptimised builds.
  const int width = rendered->w;
  const int height = rendered->h;
  const int pitch = rendered->pitch;
  image->width = width;
  image->height = height;
  image->alpha.resize(static_cast<std::size_t>(width) * height);
  const auto* bytes = static_cast<const unsigned char*>(rendered->pixels);
  std::uint8_t* alpha = image->alpha.data();
  for (int y = 0; y < height; ++y) {
    // The pitch is in bytes and may include padding, so each row is found from it; the alpha
    // output is packed without gaps.
    const auto* row =
        reinterpret_cast<const Uint32*>(bytes + static_cast<std::ptrdiff_t>(y) * pitch);
    for (int x = 0; x < width; ++x) {
      *alpha++ = static_cast<std::uint8_t>(row[x] >> 24);
    }
  }
  SDL_UnlockSurface(rendered.get());
  return image;
}

std::string SdlTtfFace::family_name() const {
  const char* name = TTF_FontFaceFamilyName(font_.get());
  return name != nullptr ? name : "";
}

bool SdlTtfFace::provides_glyph(char32_t code_point) const {
  return TTF_GlyphIsProvided32(font_.get(), code_point) != 0;
}

}  // namespace seulgi
