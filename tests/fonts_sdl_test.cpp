/*
 * Checks load_ui_font against real font files on disk: which face it returns, whether that face
 * draws Korean, and whether the system font lookup was asked. The fixture cuts a Korean face once
 * with a Python tool, then gives each test a folder of its own for candidate files and a system
 * font. A recording lookup stands for the system's font service, save where a test needs a
 * throwing or the real one. The order expected is a font file, then the system font, then the
 * built-in face, with a face that fails or lacks Korean passed over.
 */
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
#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

namespace fs = std::filesystem;

// Faces cut for these tests from installed ones: a Korean face under a family name of its own (so
// a test can tell it from the built-in face, which is cut from the same source) and faces that
// lack one Korean probe each; and a real Latin-only face.
const fs::path KOREAN_SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
const fs::path LATIN_SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr std::string_view KOREAN_FAMILY = "Seulgi Test Korean";
constexpr std::string_view BUILTIN_FAMILY = "Noto Sans CJK KR";
constexpr std::string_view LATIN_FAMILY = "DejaVu Sans";
// Two texts of as many syllables, all in the built-in face: drawn as glyphs they differ, drawn as
// missing-glyph boxes they are the same image.
constexpr std::string_view KOREAN_TEXT = "슬기곳간";
constexpr std::string_view OTHER_KOREAN_TEXT = "게임안내";
// The order matters: the without_ faces and the UTF-32 literal in the test of missing glyphs match
// these by index.
constexpr std::string_view PROBES[] = {"가", "각", "힣"};

class LoadUiFont : public ::testing::Test {
 protected:
  // Cutting a face runs a Python tool, so it is done once for the suite. The process id keeps
  // parallel runs apart, and a folder left under the same id is cleared first.
  static void SetUpTestSuite() {
    faces_ = fs::temp_directory_path() / ("seulgi_font_faces_" + std::to_string(::getpid()));
    fs::remove_all(faces_);
    fs::create_directories(faces_);
    cut_korean_face("korean.otf", KOREAN_FAMILY, "");
  }
  static void TearDownTestSuite() {
    // The error_code overload reports a failed removal here instead of throwing, so clean-up
    // cannot fail the suite.
    std::error_code error;
    fs::remove_all(faces_, error);
  }
  // The probes, both texts and printable ASCII, less `left_out`.
  static void cut_korean_face(const std::string& name, std::string_view family,
                              std::string_view left_out) {
    std::string characters;
    for (const std::string_view probe : PROBES) {
      if (probe != left_out) {
        characters.append(probe);
      }
    }
    characters.append(KOREAN_TEXT).append(OTHER_KOREAN_TEXT);
    // The upper bound must stay below 0x7F: with a signed 8-bit char, c <= 0x7F holds for every
    // value and the loop would not end.
    for (char c = 0x20; c <= 0x7E; ++c) {
      characters.push_back(c);
    }
    run_python_tool("cut_face.py", {KOREAN_SOURCE.string(), "1", std::string(family), characters,
                                    (faces_ / name).string()});
  }

  // A failed ASSERT in SetUp skips the test's body, so a missing tool or font shows up as this
  // message and not as odd results later.
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(faces_ / "korean.otf"))
        << "cannot cut the test faces: tests/tools/cut_face.py needs fontTools and "
        << KOREAN_SOURCE;
    ASSERT_TRUE(fs::is_regular_file(LATIN_SOURCE)) << "fonts-dejavu-core is not installed";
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

  static void place_copy(const fs::path& source, const fs::path& path) {
    fs::create_directories(path.parent_path());
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
  }
  // A whole Korean face: it holds every probe.
  static void write_font(const fs::path& path) { place_copy(faces_ / "korean.otf", path); }
  static void write_junk(const fs::path& path) {
    // The fixed seed gives the same bytes on every run.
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
      // The file stores numbers high byte first. Widening to 32 unsigned bits before the shift
      // keeps a byte of 0x80 or more from overflowing a signed int.
      return std::uint32_t{damaged[at]} << 24 | std::uint32_t{damaged[at + 1]} << 16 |
             std::uint32_t{damaged[at + 2]} << 8 | std::uint32_t{damaged[at + 3]};
    };
    const std::size_t tables = std::size_t{damaged[4]} << 8 | damaged[5];
    std::size_t cmap = 0;
    for (std::size_t i = 0; i < tables; ++i) {
      // Table records of 16 bytes follow a 12-byte header, each with the table's offset 8 bytes
      // in. Record 2 starts at 12 + 32 = 44 and has its offset at 52.
      const std::size_t entry = 12 + 16 * i;
      if (std::memcmp(&damaged[entry], "cmap", 4) == 0) {
        cmap = read32(entry + 8);
      }
    }
    // cmap is still 0 if no record had that tag, and the next check keeps the 400 bytes inside the
    // buffer. An ASSERT leaves only this helper; the calling test runs on, marked as failed.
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
    // `answer` is copied into the lambda, so a temporary argument is fine. The lambda writes to
    // the fixture's asked_, so the search must not outlive the test.
    return FontSearch{base_, [this, answer](std::string_view name) {
                        asked_.emplace_back(name);
                        return answer;
                      }};
  }

  static void expect_usable(const std::unique_ptr<FontFace>& face, int size) {
    // The ASSERT comes first since the lines below use the face. Ink alone does not prove Korean,
    // as a missing-glyph box has ink too; tests that must tell also check the family or
    // draws_glyphs.
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->size(), size);
    EXPECT_GT(face->measure("가"), 0);
    const auto image = face->render("가", {0, 0, 0});
    EXPECT_GT(image->width, 0);
    EXPECT_TRUE(has_ink(*image)) << "the face draws no Korean";
  }
  static std::string family_of(const std::unique_ptr<FontFace>& face) {
    // The cast gives null for a null face as for another type, so the caller's comparison fails
    // with readable text instead of crashing.
    const auto* ttf = dynamic_cast<const SdlTtfFace*>(face.get());
    return ttf != nullptr ? ttf->family_name() : "not a TrueType face";
  }
  // Boxes for missing glyphs are all alike; real glyphs of different syllables are not.
  static bool draws_glyphs(FontFace& face) {
    const auto one = face.render(KOREAN_TEXT, {0, 0, 0});
    const auto other = face.render(OTHER_KOREAN_TEXT, {0, 0, 0});
    // Blank images of different widths would compare unequal too, so ink is required first.
    return has_ink(*one) && one->alpha != other->alpha;
  }

  static inline fs::path faces_;
  fs::path base_;
  fs::path system_font_;
  std::vector<std::string> asked_;
  const Platform linux_{"linux"};
};

TEST_F(LoadUiFont, FontFileComesFirst) {
  write_font(base_ / "assets" / "fonts" / "malgun.ttf");
  const auto face = load_ui_font(40, linux_, search(SystemFontFile{system_font_, 0}));
  expect_usable(face, 40);
  // The system font is a copy of the same face, so the family only rules out the built-in one; the
  // empty asked_ shows that the file was used.
  EXPECT_EQ(family_of(face), KOREAN_FAMILY);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(LoadUiFont, FolderNamedLikeTheFontGoesStraightToTheSystemFont) {
  fs::create_directories(base_ / "assets" / "fonts" / "malgun.ttf");
  // Good faces directly in base_ are bait: loading one would leave asked_ empty.
  write_font(base_ / "malgun.ttf");
  write_font(base_ / "NotoSansKR-VF.ttf");
  const auto face = load_ui_font(40, linux_, search(SystemFontFile{system_font_, 0}));
  expect_usable(face, 40);
  EXPECT_EQ(asked_, std::vector<std::string>{"notosanscjkkr"});
}

TEST_F(LoadUiFont, DamagedFileGivesTheSystemFont) {
  write_junk(base_ / "malgun.ttf");
  // The name asked for depends on the platform: malgungothic here, notosanscjkkr on linux.
  const auto face = load_ui_font(30, Platform{"win32"}, search(SystemFontFile{system_font_, 0}));
  expect_usable(face, 30);
  EXPECT_EQ(asked_, std::vector<std::string>{"malgungothic"});
}

TEST_F(LoadUiFont, BuiltInFaceWhenNothingElseOpens) {
  write_junk(base_ / "bad.ttf");
  // No answer, a junk file, a path with nothing there, and a good file with 99 in place of the 0
  // that opens it.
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
    EXPECT_EQ(ttf->family_name(), BUILTIN_FAMILY);
  }
}

TEST_F(LoadUiFont, FaceThatDrawsNoKoreanOrIsNoFileIsPassedOver) {
  {
    // The fixture is only useful if the damaged face opens and draws nothing.
    write_damaged_font(base_ / "probe.otf");
    const auto probe = SdlTtfFace::open_file(base_ / "probe.otf", 0, 30);
    ASSERT_FALSE(has_ink(*probe->render("가", {0, 0, 0})));
  }
  // The order must match names[] below, which is indexed by the enum's value.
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
    // An empty optional means a good system font, which makes nine combinations with the three
    // candidates.
    for (const std::optional<Kind> system :
         {std::optional<Kind>{}, std::optional{Kind::damaged}, std::optional{Kind::fifo}}) {
      SCOPED_TRACE(std::string("candidate ") + names[static_cast<int>(candidate)] + ", system " +
                   (system ? names[static_cast<int>(*system)] : "good"));
      // Both folders go before each round: mkfifo fails if the path exists, and a leftover folder
      // would block the next file.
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
      const auto face = load_ui_font(32, linux_, search(SystemFontFile{system_font_, 0}));
      expect_usable(face, 32);
      EXPECT_EQ(asked_, std::vector<std::string>{"notosanscjkkr"});
      EXPECT_EQ(family_of(face), system ? BUILTIN_FAMILY : KOREAN_FAMILY);
    }
  }
}

TEST_F(LoadUiFont, FaceWithoutKoreanGlyphsIsPassedOver) {
  {
    // A Latin-only face draws its missing-glyph box for Korean: ink, but the same for every
    // syllable. Only its own character map tells.
    const auto latin = SdlTtfFace::open_file(LATIN_SOURCE, 0, 30);
    ASSERT_EQ(latin->family_name(), LATIN_FAMILY);
    ASSERT_TRUE(has_ink(*latin->render(KOREAN_TEXT, {0, 0, 0})));
    ASSERT_FALSE(draws_glyphs(*latin));
    ASSERT_FALSE(latin->provides_glyph(U'가'));
  }
  // Korean faces that lack one probe each, which the texts do not use.
  for (std::size_t i = 0; i < std::size(PROBES); ++i) {
    const std::string name = "without_" + std::to_string(i) + ".otf";
    cut_korean_face(name, "Seulgi Test Partial", PROBES[i]);
    const auto partial = SdlTtfFace::open_file(faces_ / name, 0, 30);
    for (std::size_t k = 0; k < std::size(PROBES); ++k) {
      // The UTF-32 literal has one element per syllable, so k picks the same probe in both. Face i
      // must lack probe i and have the other two.
      ASSERT_EQ(partial->provides_glyph(U"가각힣"[k]), k != i) << name << " " << PROBES[k];
    }
  }
  // The three without_ values must stay together and in the order of PROBES, since `place` turns
  // them into file numbers.
  enum class Face { none, korean, latin, without_first, without_second, without_last };
  struct Case {
    const char* name;
    Face candidate;
    Face system;
    std::string_view family;
    // Whether the lookup must have been asked: false only in the row whose file has every probe.
    bool asked;
  };
  const Case cases[] = {
      {"Latin-only file, Korean system font", Face::latin, Face::korean, KOREAN_FAMILY, true},
      {"Latin-only file, no system font", Face::latin, Face::none, BUILTIN_FAMILY, true},
      {"Latin-only file and system font", Face::latin, Face::latin, BUILTIN_FAMILY, true},
      {"no file, Latin-only system font", Face::none, Face::latin, BUILTIN_FAMILY, true},
      {"Korean file, Latin-only system font", Face::korean, Face::latin, KOREAN_FAMILY, false},
      {"file without 가", Face::without_first, Face::korean, KOREAN_FAMILY, true},
      {"file without 각", Face::without_second, Face::korean, KOREAN_FAMILY, true},
      {"file without 힣", Face::without_last, Face::korean, KOREAN_FAMILY, true},
      {"system font without 힣", Face::none, Face::without_last, BUILTIN_FAMILY, true},
  };
  const auto place = [](Face face, const fs::path& path) {
    switch (face) {
      case Face::none:
        break;
      case Face::korean:
        write_font(path);
        break;
      case Face::latin:
        place_copy(LATIN_SOURCE, path);
        break;
      case Face::without_first:
      case Face::without_second:
      case Face::without_last: {
        // without_last is 5 and without_first is 3, so the index is 2 and the file without_2.otf.
        const auto index = static_cast<int>(face) - static_cast<int>(Face::without_first);
        place_copy(faces_ / ("without_" + std::to_string(index) + ".otf"), path);
        break;
      }
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(base_ / "assets");
    fs::remove_all(base_ / "system");
    const fs::path candidate = base_ / "assets" / "fonts" / "malgun.ttf";
    place(c.candidate, candidate);
    place(c.system, system_font_);
    asked_.clear();
    // Face::none as system font means that the lookup itself answers nothing, not that it names a
    // missing file.
    const auto face = load_ui_font(
        36, linux_,
        search(c.system == Face::none ? std::nullopt
                                      : std::optional{SystemFontFile{system_font_, 0}}));
    expect_usable(face, 36);
    EXPECT_EQ(family_of(face), c.family);
    EXPECT_TRUE(draws_glyphs(*face)) << "Korean drawn as boxes";
    EXPECT_EQ(asked_.size(), c.asked ? 1u : 0u);
  }
}

TEST_F(LoadUiFont, LookupThatThrowsGivesTheBuiltInFace) {
  // The test places no candidate file, so the loader has to turn to the lookup, and the exception
  // must not reach the caller.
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
  // The built-in face has this same family name, so the name alone cannot show which of the two
  // was loaded.
  EXPECT_EQ(ttf->family_name(), "Noto Sans CJK KR");
  // The whole face, not the built-in cut of it.
  EXPECT_TRUE(ttf->provides_glyph(U'똠'));
}

}  // namespace

}  // namespace seulgi
