#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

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

  // The real face with 400 bytes of its character map zeroed: it still opens, but maps every
  // character to nothing, so every text it draws is blank.
  static void write_damaged_font(const fs::path& path) {
    const auto bytes = builtin_font_bytes();
    std::vector<unsigned char> damaged(bytes.begin(), bytes.end());
    const auto read32 = [&](std::size_t at) {
      return std::uint32_t{damaged[at]} << 24 | std::uint32_t{damaged[at + 1]} << 16 |
             std::uint32_t{damaged[at + 2]} << 8 | std::uint32_t{damaged[at + 3]};
    };
    const std::size_t tables = std::size_t{damaged[4]} << 8 | damaged[5];
    std::size_t cmap = 0;
    for (std::size_t i = 0; i < tables; ++i) {
      const std::size_t entry = 12 + 16 * i;
      if (std::memcmp(&damaged[entry], "cmap", 4) == 0) {
        cmap = read32(entry + 8);
      }
    }
    ASSERT_GT(cmap, 0u);
    ASSERT_LE(cmap + 400, damaged.size());
    std::fill_n(damaged.begin() + static_cast<std::ptrdiff_t>(cmap), 400, 0);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()),
               static_cast<std::streamsize>(damaged.size()));
  }
  static bool has_ink(const TextImage& image) {
    return std::any_of(image.alpha.begin(), image.alpha.end(), [](auto a) { return a != 0; });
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
    const auto image = face->render("가", {0, 0, 0});
    EXPECT_GT(image->width, 0);
    EXPECT_TRUE(has_ink(*image)) << "the face draws no Korean";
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

TEST_F(LoadUiFont, FaceThatDrawsNoKoreanOrIsNoFileIsPassedOver) {
  {
    // The fixture is only useful if the damaged face opens and draws nothing.
    write_damaged_font(base_ / "probe.otf");
    const auto probe = SdlTtfFace::open_file(base_ / "probe.otf", 0, 30);
    ASSERT_FALSE(has_ink(*probe->render("가", {0, 0, 0})));
  }
  enum class Kind { damaged, fifo, folder };
  const auto place = [](Kind kind, const fs::path& path) {
    fs::create_directories(path.parent_path());
    switch (kind) {
      case Kind::damaged:
        write_damaged_font(path);
        break;
      case Kind::fifo:
        // Opening it would wait for a writer that never comes.
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
        break;
      case Kind::folder:
        fs::create_directories(path);
        break;
    }
  };
  const char* const names[] = {"damaged", "fifo", "folder"};
  for (const Kind candidate : {Kind::damaged, Kind::fifo, Kind::folder}) {
    for (const std::optional<Kind> system :
         {std::optional<Kind>{}, std::optional{Kind::damaged}, std::optional{Kind::fifo}}) {
      SCOPED_TRACE(std::string("candidate ") + names[static_cast<int>(candidate)] + ", system " +
                   (system ? names[static_cast<int>(*system)] : "good"));
      fs::remove_all(base_ / "assets");
      fs::remove_all(base_ / "system");
      place(candidate, base_ / "assets" / "fonts" / "malgun.ttf");
      if (system) {
        place(*system, system_font_);
      } else {
        write_font(system_font_);
      }
      asked_.clear();
      // Good or not, the system font is the next face tried; the built-in face comes last.
      expect_usable(load_ui_font(32, linux_, search(SystemFontFile{system_font_, 0})), 32);
      EXPECT_EQ(asked_, std::vector<std::string>{"notosanscjkkr"});
    }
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
