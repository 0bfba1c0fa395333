/*
 * Checks that the built-in font, opened from memory with SDL_ttf, has a glyph for each character
 * of the gathered game texts and of printable ASCII, and that Korean text leaves visible pixels.
 * The texts are collected as views, split into code points and looked up one by one. The fixture
 * opens the font afresh for each test and closes it before SDL_ttf shuts down.
 */
#include "platform/sdl/builtin_font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/constants.hpp"
#include "game/language.hpp"

namespace seulgi {

namespace {

// The view points into the text that was split, so that text must outlive it.
struct Character {
  char32_t point;
  std::string_view utf8;
};

// Expects well-formed UTF-8, as the lead byte alone decides how many bytes are read.
std::vector<Character> characters(std::string_view utf8) {
  std::vector<Character> result;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload. For '가' (EA B0 80) the length is 3, the mask 0x0F
    // and the start 0xA; adding six bits from each later byte gives 0x2B0, then 0xAC00.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    result.push_back({point, utf8.substr(i, length)});
    i += length;
  }
  return result;
}

std::string printable_ascii() {
  std::string text;
  for (char c = 0x20; c <= 0x7E; ++c) {
    text.push_back(c);
  }
  return text;
}

std::vector<std::string_view> game_texts() {
  // With the texts the game composes around numbers.
  std::vector<std::string_view> texts{GAME_TITLE,          GAME_SUBTITLE,    GAME_CAPTION,
                                      LICENSE_TEXT,        LEVEL_SCORE_TEXT, TOTAL_SCORE_TEXT,
                                      BANNER_PLATFORM_TEXT};
  for (const auto& situation : SITUATIONS) {
    texts.push_back(situation.q);
    texts.push_back(situation.answer);
    texts.insert(texts.end(), situation.wrong.begin(), situation.wrong.end());
  }
  for (const BankItem& item : BANK) {
    texts.insert(texts.end(), {item.domain, item.q, item.answer, item.reason, item.source});
    texts.insert(texts.end(), item.wrong.begin(), item.wrong.end());
  }
  for (const auto& [key, text] : TRANSLATIONS) {
    texts.push_back(text);
  }
  return texts;
}

struct FontCloser {
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class BuiltinFont : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const auto bytes = builtin_font_bytes();
    // SDL reads this memory in place, so it must stay valid until the font is closed.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    ASSERT_NE(source, nullptr) << SDL_GetError();
    // The 1 hands the source to SDL_ttf, which closes it even when opening fails.
    font_.reset(TTF_OpenFontRW(source, 1, 34));
    ASSERT_NE(font_, nullptr) << TTF_GetError();
  }
  void TearDown() override {
    // The font must be closed before TTF_Quit; left to the member's destructor, it would be closed
    // after.
    font_.reset();
    TTF_Quit();
  }

  std::unique_ptr<TTF_Font, FontCloser> font_;
};

TEST_F(BuiltinFont, HoldsEveryCharacterOfTheGamesTexts) {
  const std::string ascii = printable_ascii();
  auto texts = game_texts();
  // The view needs the named string above; a temporary would be gone before the loop.
  texts.push_back(ascii);
  for (const std::string_view text : texts) {
    for (const auto& [point, utf8] : characters(text)) {
      if (point == U'\n') {
        continue;
      }
      EXPECT_NE(TTF_GlyphIsProvided32(font_.get(), static_cast<Uint32>(point)), 0)
          << "no glyph for '" << utf8 << "' (U+" << std::hex << std::uppercase
          << static_cast<std::uint32_t>(point) << ") in \"" << text << '"';
    }
  }
}

TEST_F(BuiltinFont, RendersAndMeasuresKorean) {
  std::unique_ptr<SDL_Surface, SurfaceFreer> image(
      TTF_RenderUTF8_Blended(font_.get(), "슬기곳간", SDL_Color{52, 50, 44, 255}));
  ASSERT_NE(image, nullptr) << TTF_GetError();
  ASSERT_GT(image->w, 0);
  ASSERT_GT(image->h, 0);
  // The cast to Uint32 below relies on four bytes per pixel.
  ASSERT_EQ(image->format->BytesPerPixel, 4);
  bool inked = false;
  for (int y = 0; y < image->h && !inked; ++y) {
    // The pitch counts bytes and may include padding, so the row is found in bytes before the
    // cast.
    const auto* row = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(image->pixels) + static_cast<std::ptrdiff_t>(y) * image->pitch);
    for (int x = 0; x < image->w && !inked; ++x) {
      // Blended text lies on a transparent ground, so any alpha above zero is ink.
      inked = (row[x] & image->format->Amask) != 0;
    }
  }
  EXPECT_TRUE(inked);

  int advance = 0;
  ASSERT_EQ(TTF_GlyphMetrics32(font_.get(), U'가', nullptr, nullptr, nullptr, nullptr, &advance), 0)
      << TTF_GetError();
  EXPECT_GT(advance, 0);
}

}  // namespace

}  // namespace seulgi
