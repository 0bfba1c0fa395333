/*
 * Tests opening a font face, measuring text and rendering it to a coverage mask. Most tests use
 * the built-in font, so they need no installed one. Repeated renders are compared with those of a
 * separate face, which shows that earlier calls on a face do not change its later images.
 */
#include "platform/sdl/ttf_face_sdl.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/builtin_font.hpp"

namespace seulgi {

namespace {

constexpr Color BLACK{0, 0, 0};

std::unique_ptr<SdlTtfFace> builtin_face(int size) {
  return SdlTtfFace::open_memory(builtin_font_bytes(), 0, size);
}

// Compares contents, not pointers, so it holds whether a repeated render returns the same image or
// an equal new one.
bool same_image(const TextImage& a, const TextImage& b) {
  return a.width == b.width && a.height == b.height && a.color == b.color && a.alpha == b.alpha;
}

TEST(SdlTtfFace, RendersACoverageMaskAsWideAsTheMeasure) {
  auto face = builtin_face(40);
  const auto image = face->render("슬기곳간", BLACK);
  EXPECT_EQ(image->width, face->measure("슬기곳간"));
  EXPECT_GT(image->height, 0);
  ASSERT_EQ(image->alpha.size(), static_cast<std::size_t>(image->width) * image->height);
  // Black text: the coverage must come from the alpha channel, not the colour.
  EXPECT_GT(*std::max_element(image->alpha.begin(), image->alpha.end()), 200);
  // A zero somewhere shows that the background stays uncovered; a solid box would pass the maximum
  // check alone.
  EXPECT_EQ(*std::min_element(image->alpha.begin(), image->alpha.end()), 0);
  EXPECT_GT(face->line_skip(), 40);
  EXPECT_EQ(face->size(), 40);
}

TEST(SdlTtfFace, RememberedImagesEqualFreshOnes) {
  auto face = builtin_face(30);
  auto fresh = builtin_face(30);
  const auto first = face->render("다시 한 번", BLACK);
  const auto again = face->render("다시 한 번", BLACK);
  EXPECT_TRUE(same_image(*first, *again));
  EXPECT_TRUE(same_image(*first, *fresh->render("다시 한 번", BLACK)));

  // The same text in another colour must change the colour and keep the mask, and asking for black
  // again must not return the red image.
  const Color red{206, 100, 84};
  const auto coloured = face->render("다시 한 번", red);
  EXPECT_EQ(coloured->color, red);
  EXPECT_EQ(coloured->alpha, first->alpha);
  EXPECT_EQ(face->render("다시 한 번", BLACK)->color, BLACK);
}

TEST(SdlTtfFace, ManyDistinctTextsStillRenderRight) {
  auto face = builtin_face(20);
  // The temporary face is gone after this statement, so the image has to stay valid without it.
  const auto reference = builtin_face(20)->render("문항 7", BLACK);
  for (int i = 0; i < 1500; ++i) {
    // Text 7 is followed by 1492 other texts before it is asked for again.
    face->render("문항 " + std::to_string(i), BLACK);
  }
  EXPECT_TRUE(same_image(*face->render("문항 7", BLACK), *reference));
}

TEST(SdlTtfFace, EmptyTextMeasuresZeroAndRendersNothing) {
  auto face = builtin_face(30);
  EXPECT_EQ(face->measure(""), 0);
  // Empty text still gives an image that can be dereferenced, with zero size and no pixels.
  const auto image = face->render("", BLACK);
  EXPECT_EQ(image->width, 0);
  EXPECT_EQ(image->height, 0);
  EXPECT_TRUE(image->alpha.empty());
}

TEST(SdlTtfFace, BuiltInFaceHoldsHangul) {
  auto face = builtin_face(30);
  for (const char32_t syllable : {U'가', U'슬', U'곳', U'판'}) {
    EXPECT_TRUE(face->provides_glyph(syllable)) << static_cast<int>(syllable);
  }
  EXPECT_GT(face->measure("가"), 0);
}

// The face is opened before the releases and must keep working after both, the second of which has
// no matching ensure call.
TEST(SdlTtfFace, FacesOutliveTheLibrarysOwnReference) {
  ensure_font_library();
  auto face = builtin_face(30);
  release_font_library();
  release_font_library();
  EXPECT_GT(face->measure("점수"), 0);
  EXPECT_GT(face->render("점수", BLACK)->width, 0);
}

// Failure to open is reported by an exception, for bad paths as for junk or empty memory.
TEST(SdlTtfFace, UnopenableSourcesThrow) {
  EXPECT_THROW(SdlTtfFace::open_file(SEULGI_SOURCE_DIR, 0, 30), std::runtime_error);
  EXPECT_THROW(SdlTtfFace::open_file("/nonexistent/font.ttf", 0, 30), std::runtime_error);
  const unsigned char junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_THROW(SdlTtfFace::open_memory(junk, 0, 30), std::runtime_error);
  EXPECT_THROW(SdlTtfFace::open_memory({}, 0, 30), std::runtime_error);
}

}  // namespace

}  // namespace seulgi
