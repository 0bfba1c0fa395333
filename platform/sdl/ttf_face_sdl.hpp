#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "font_face.hpp"
#include "platform/sdl/lru_cache.hpp"

namespace seulgi {

// The font library's own reference, taken on first use; throws when the library cannot start.
void ensure_font_library();
// Gives that reference back (once). Faces still open hold references of their own, so they stay
// usable until they are destroyed.
void release_font_library();

// A face rendered with SDL_ttf.
class SdlTtfFace : public FontFace {
  // Only the two openers construct faces.
  struct OpenKey {
    explicit OpenKey() = default;
  };
  // One reference to the font library, held for as long as the face is open.
  struct LibraryReference {
    LibraryReference();
    ~LibraryReference();
    LibraryReference(const LibraryReference&) = delete;
    LibraryReference& operator=(const LibraryReference&) = delete;
  };
  struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  };
  using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

 public:
  // Both throw std::runtime_error when the face cannot be opened. The bytes must outlive the face.
  static std::unique_ptr<SdlTtfFace> open_file(const std::filesystem::path& path, int face_index,
                                               int size);
  static std::unique_ptr<SdlTtfFace> open_memory(std::span<const unsigned char> bytes,
                                                 int face_index, int size);

  SdlTtfFace(OpenKey, std::unique_ptr<LibraryReference> library, FontHandle font, int size);

  int size() const override { return size_; }
  int measure(std::string_view text) const override;
  int line_skip() const override;
  // Remembered per (text, colour): the same text in the same face and colour is the same image.
  std::shared_ptr<const TextImage> render(std::string_view text, Color color) override;

  std::string family_name() const;
  bool provides_glyph(char32_t code_point) const;

 private:
  struct ImageKeyView {
    std::string_view text;
    Color color;
  };
  struct ImageKey {
    std::string text;
    Color color;
    friend bool operator==(const ImageKey&, const ImageKey&) = default;
    friend bool operator==(const ImageKey& key, const ImageKeyView& view) {
      return key.text == view.text && key.color == view.color;
    }
  };
  // Looked up by a view, so that a frame's texts are not copied to be found.
  struct ImageKeyHash {
    using is_transparent = void;
    std::size_t operator()(const ImageKeyView& key) const;
    std::size_t operator()(const ImageKey& key) const {
      return (*this)(ImageKeyView{key.text, key.color});
    }
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };

  std::shared_ptr<const TextImage> _render_uncached(const std::string& text, Color color) const;

  static constexpr std::size_t CACHE_CAPACITY = 512;

  // Declared first, destroyed last: the font is closed while the library still runs.
  std::unique_ptr<LibraryReference> library_;
  FontHandle font_;
  int size_;
  mutable LruCache<std::string, int, TextHash> widths_{CACHE_CAPACITY};
  LruCache<ImageKey, std::shared_ptr<const TextImage>, ImageKeyHash> images_{CACHE_CAPACITY};
};

}  // namespace seulgi
