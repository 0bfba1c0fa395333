#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include <unistd.h>

#include "platform/sdl/builtin_font.hpp"
#include "platform/sdl/fonts_sdl.hpp"
#include "platform/sdl/ttf_face_sdl.hpp"

namespace seulgi {

namespace {

namespace fs = std::filesystem;

class LoadUiFont : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    base_ = fs::temp_directory_path() /
            (std::string("seulgi_fonts_") + test->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(base_);
    fs::create_directories(base_ / "assets" / "fonts");
    system_font_ = base_ / "system" / "installed.ttf";
    write_font(system_font_);
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(base_, error);
  }

  static void write_font(const fs::path& path) {
    fs::create_directories(path.parent_path());
    const auto bytes = builtin_font_bytes();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static void write_junk(const fs::path& path) {
    std::mt19937 random(7);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 4096; ++i) {
      out.put(static_cast<char>(random()));
    }
  }

  // A lookup that counts its calls and answers with `answer`.
  FontSearch search(const std::optional<SystemFontFile>& answer) {
    return FontSearch{base_, [this, answer](std::string_view name) {
                        asked_.emplace_back(name);
                        return answer;
                      }};
  }

  static void expect_usable(const std::unique_ptr<FontFace>& face, int size) {
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->size(), size);
    EXPECT_GT(face->measure("가"), 0);
    EXPECT_GT(face->render("가", {0, 0, 0})->width, 0);
  }

  fs::path base_;
  fs::path system_font_;
  std::vector<std::string> asked_;
  const Platform linux_{"linux"};
};

TEST_F(LoadUiFont, FontFileComesFirst) {
  write_font(base_ / "assets" / "fonts" / "malgun.ttf");
  const auto face = load_ui_font(40, linux_, search(SystemFontFile{system_font_, 0}));
  expect_usable(face, 40);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(LoadUiFont, FolderNamedLikeTheFontGoesStraightToTheSystemFont) {
  fs::create_directories(base_ / "assets" / "fonts" / "malgun.ttf");
  write_font(base_ / "malgun.ttf");
  write_font(base_ / "NotoSansKR-VF.ttf");
  const auto face = load_ui_font(40, linux_, search(SystemFontFile{system_font_, 0}));
  expect_usable(face, 40);
  EXPECT_EQ(asked_, std::vector<std::string>{"notosanscjkkr"});
}

TEST_F(LoadUiFont, DamagedFileGivesTheSystemFont) {
  write_junk(base_ / "malgun.ttf");
  const auto face = load_ui_font(30, Platform{"win32"}, search(SystemFontFile{system_font_, 0}));
  expect_usable(face, 30);
  EXPECT_EQ(asked_, std::vector<std::string>{"malgungothic"});
}

TEST_F(LoadUiFont, BuiltInFaceWhenNothingElseOpens) {
  write_junk(base_ / "bad.ttf");
  const std::optional<SystemFontFile> answers[] = {
      std::nullopt,
      SystemFontFile{base_ / "bad.ttf", 0},
      SystemFontFile{base_ / "missing.ttf", 0},
      SystemFontFile{system_font_, 99},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer ? answer->path.string() : "no system font");
    const auto face = load_ui_font(28, linux_, search(answer));
    expect_usable(face, 28);
    auto* ttf = dynamic_cast<SdlTtfFace*>(face.get());
    ASSERT_NE(ttf, nullptr);
    EXPECT_TRUE(ttf->provides_glyph(U'가'));
  }
}

TEST_F(LoadUiFont, LookupThatThrowsGivesTheBuiltInFace) {
  const FontSearch throwing{base_, [](std::string_view) -> std::optional<SystemFontFile> {
                              throw std::runtime_error("font service unavailable");
                            }};
  expect_usable(load_ui_font(34, linux_, throwing), 34);
}

TEST_F(LoadUiFont, RealSystemFontThroughFontconfig) {
  if (!find_system_font("notosanscjkkr")) {
    GTEST_SKIP() << "fonts-noto-cjk is not installed";
  }
  const auto face = load_ui_font(49, linux_, FontSearch{base_, find_system_font});
  expect_usable(face, 49);
  auto* ttf = dynamic_cast<SdlTtfFace*>(face.get());
  ASSERT_NE(ttf, nullptr);
  EXPECT_EQ(ttf->family_name(), "Noto Sans CJK KR");
  // The whole face, not the built-in cut of it.
  EXPECT_TRUE(ttf->provides_glyph(U'똠'));
}

}  // namespace

}  // namespace seulgi
