/*
 * Runs the platform helpers on tables of inputs and checks names, environment, file lookup and the
 * mapping of presses to screen pixels. The file lookup tests plant small trees under the temporary
 * folder, through TemporaryDirectory and InstalledTree, and pass those folders in as the base, so
 * the result rests on what the test planted. The press tests hand a FakeHostPage with chosen
 * metrics to the mapping code in place of a browser page. The audio driver variable belongs to the
 * whole process, so its fixture saves it before a test and puts it back after.
 */
#include "game/platform_utils.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <stdexcept>

#include <unistd.h>

namespace seulgi {

namespace {

namespace fs = std::filesystem;

// Matching on a part of the identifier would fail here: "cygwin" and "darwin" both contain "win"
// yet are not Windows, while "linux2" still counts as Linux. Case matters too, since "Linux" is
// not is_linux. An identifier without a name of its own comes back unchanged, as "freebsd13" does.
TEST(Platform, NamesAndTestsGoByTheIdentifier) {
  struct Case {
    const char* identifier;
    const char* name;
    bool windows;
    bool macos;
    // GNU compiler modes predefine the plain word linux as a macro, so a field spelled that way
    // would not compile there; hence the underscore.
    bool linux_;
    bool web;
    const char* font_name;
  };
  const Case cases[] = {
      {"win32", "Windows", true, false, false, false, "malgungothic"},
      {"windows", "Windows", true, false, false, false, "malgungothic"},
      {"cygwin", "cygwin", false, false, false, false, "notosanscjkkr"},
      {"darwin", "macOS", false, true, false, false, "applegothic"},
      {"linux", "Linux", false, false, true, false, "notosanscjkkr"},
      {"linux2", "Linux", false, false, true, false, "notosanscjkkr"},
      {"Linux", "Linux", false, false, false, false, "notosanscjkkr"},
      {"emscripten", "emscripten", false, false, false, true, "notosanscjkkr"},
      {"freebsd13", "freebsd13", false, false, false, false, "notosanscjkkr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    const Platform platform{c.identifier};
    EXPECT_EQ(get_platform(platform), c.name);
    EXPECT_EQ(is_windows(platform), c.windows);
    EXPECT_EQ(is_macos(platform), c.macos);
    EXPECT_EQ(is_linux(platform), c.linux_);
    EXPECT_EQ(platform.IS_WEB_PLATFORM, c.web);
    EXPECT_EQ(get_font_name(platform), c.font_name);
  }
}

// Holds only for a Linux build of the tests; a build for another system has to expect its own
// identifier here.
TEST(Platform, ThisBuildIsLinux) {
  EXPECT_EQ(current_platform_identifier(), "linux");
}

// Keeps SDL_AUDIODRIVER as it was outside the test. The environment is shared by the whole
// process, so a value left behind would reach later tests.
class AudioDriverVariable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string at once, because the pointer from getenv may no longer be
    // valid after the setenv and unsetenv calls of the test.
    if (const char* value = std::getenv(NAME)) {
      saved_ = value;
    }
  }
  void TearDown() override {
    // An unset variable and one set to empty text are different states: an empty saved_ optional
    // means unset, while saved empty text is written back as empty text.
    if (saved_) {
      setenv(NAME, saved_->c_str(), 1);
    } else {
      unsetenv(NAME);
    }
  }
  // Keeps the same distinction for the checks. Without it the row that expects "" to survive could
  // not be told from a variable that was removed.
  static std::optional<std::string> current() {
    const char* value = std::getenv(NAME);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  static constexpr const char* NAME = "SDL_AUDIODRIVER";
  std::optional<std::string> saved_;
};

TEST_F(AudioDriverVariable, SetOnlyOnLinuxAndOnlyWhenAbsent) {
  struct Case {
    const char* identifier;
    std::optional<std::string> before;
    std::optional<std::string> after;
  };
  const Case cases[] = {
      {"linux", std::nullopt, "pulseaudio"},
      {"linux", "", ""},
      {"linux", "alsa", "alsa"},
      {"darwin", std::nullopt, std::nullopt},
      {"win32", std::nullopt, std::nullopt},
      {"emscripten", std::nullopt, std::nullopt},
      {"freebsd", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.identifier) + " " + c.before.value_or("(unset)"));
    // Each row sets its own starting state, since the previous row's value is still in the
    // environment. Without the unsetenv, the "darwin" row would start with the "alsa" left by the
    // row before it and fail.
    if (c.before) {
      setenv(NAME, c.before->c_str(), 1);
    } else {
      unsetenv(NAME);
    }
    setup_platform_environment(Platform{c.identifier});
    EXPECT_EQ(current(), c.after);
  }
}

// Neither path has to exist: when the file is found in neither place, the answer is still the path
// under the base given.
TEST(ResourcePath, JoinsTheBaseDirectory) {
  EXPECT_EQ(get_resource_path("session_logs", "/opt/game"), fs::path("/opt/game/session_logs"));
  EXPECT_EQ(get_resource_path(FONT_RELATIVE_PATH.string(), "/opt/game"),
            fs::path("/opt/game/assets/fonts/malgun.ttf"));
  EXPECT_EQ(FONT_RELATIVE_PATH, fs::path("assets") / "fonts" / "malgun.ttf");
}

TEST(ResourcePath, BaseIsTheProgramsDirectory) {
  const fs::path& base = resource_base_directory();
  EXPECT_TRUE(base.is_absolute());
  // The test program's own file must lie in the base, which ties the base to the folder of the
  // running program and not to the working directory. Renaming the test program means changing
  // this name too.
  EXPECT_TRUE(fs::is_regular_file(base / "seulgigotgan_tests")) << base;
  EXPECT_EQ(get_resource_path("session_logs"), base / "session_logs");
}

// A folder for the running test, removed with the object. The name is made of suite, test and
// process id, so parallel test processes do not meet, but two objects alive at once in one test
// would share a folder and the second would empty it.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    // GoogleTest gives a null pointer here when no test is running, so the object may only be made
    // inside a test, not as a global.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / (std::string("seulgi_") + test->test_suite_name() + "_" +
                                         test->name() + "_" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left, so that the folder
    // starts empty.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TemporaryDirectory() {
    std::error_code error;
    // The error_code form does not report a failed removal by throwing; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The rows fix the order: malgun.ttf in assets/fonts, then malgun.ttf in the base, then the Noto
// file in the base. Noto inside assets/fonts is not a candidate. The last row shows that existing
// is enough: a folder with the candidate's name wins over a real file later in the order.
TEST(FontPath, FirstExistingCandidateWins) {
  struct Case {
    const char* label;
    std::vector<std::string> files;
    std::vector<std::string> directories;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"both malgun copies",
       {"assets/fonts/malgun.ttf", "malgun.ttf"},
       {},
       "assets/fonts/malgun.ttf"},
      {"malgun beside the program", {"malgun.ttf", "NotoSansKR-VF.ttf"}, {}, "malgun.ttf"},
      {"only Noto in the base", {"NotoSansKR-VF.ttf"}, {}, "NotoSansKR-VF.ttf"},
      {"only Noto in the fonts folder", {"assets/fonts/NotoSansKR-VF.ttf"}, {}, std::nullopt},
      {"nothing", {}, {"assets/fonts"}, std::nullopt},
      {"a folder named malgun.ttf",
       {"malgun.ttf"},
       {"assets/fonts/malgun.ttf"},
       "assets/fonts/malgun.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Made anew for each row and removed at the end of it, so one row's fonts can't satisfy the
    // next.
    TemporaryDirectory base;
    for (const auto& directory : c.directories) {
      fs::create_directories(base.path() / directory);
    }
    for (const auto& file : c.files) {
      fs::create_directories((base.path() / file).parent_path());
      // The unnamed stream is closed at the end of this statement, so the file is complete on disk
      // before the lookup runs.
      std::ofstream(base.path() / file) << "font";
    }
    const std::optional<fs::path> found = get_font_path(base.path());
    if (c.expected) {
      EXPECT_EQ(found, base.path() / *c.expected);
    } else {
      EXPECT_EQ(found, std::nullopt);
    }
  }
}

TEST(FontPath, MissingBaseIsNotFound) {
  EXPECT_EQ(get_font_path("/nonexistent/seulgigotgan"), std::nullopt);
}

// An installed tree in a temporary root: the program's folder and the data folder beside it.
struct InstalledTree {
  // Members are initialised in the order they are declared, and games and data are built from
  // root.path(), so root has to stay first.
  TemporaryDirectory root;
  fs::path games = root.path() / "usr" / "games";
  fs::path data = root.path() / "usr" / "share" / "seulgigotgan";

  InstalledTree() {
    fs::create_directories(games);
    fs::create_directories(data);
  }
  void write(const fs::path& path) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "font";
  }
};

// The copy beside the program wins over the installed one. With neither present the path beside
// the program is returned, so a returned path is no proof that the file exists.
TEST(ResourcePath, TheProgramsFolderFirstThenTheInstallsDataFolder) {
  struct Case {
    const char* label;
    bool beside;
    bool installed;
    bool expect_installed;
  };
  const Case cases[] = {
      {"in both", true, true, false},
      {"beside the program only", true, false, false},
      {"in the data folder only", false, true, true},
      {"in neither: the path beside the program", false, false, false},
  };
  const fs::path relative = fs::path("assets") / "fonts" / "face.otf";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const InstalledTree tree;
    if (c.beside) {
      tree.write(tree.games / relative);
    }
    if (c.installed) {
      tree.write(tree.data / relative);
    }
    EXPECT_EQ(get_resource_path(relative.string(), tree.games),
              (c.expect_installed ? tree.data : tree.games) / relative);
  }
}

// Works on the path's text: the last folder is replaced by share/seulgigotgan. "/usr/games/" needs
// care because a path with a trailing slash has an empty last part, and its plain parent would be
// /usr/games instead of /usr.
TEST(ResourcePath, TheDataFolderLiesBesideTheProgramsFolderWhateverItsName) {
  EXPECT_EQ(installed_data_directory("/usr/games"), fs::path("/usr/share/seulgigotgan"));
  EXPECT_EQ(installed_data_directory("/usr/games/"), fs::path("/usr/share/seulgigotgan"));
  EXPECT_EQ(installed_data_directory("/opt/seulgi/bin"),
            fs::path("/opt/seulgi/share/seulgigotgan"));
  EXPECT_EQ(installed_data_directory("/tmp/root/usr/local/bin"),
            fs::path("/tmp/root/usr/local/share/seulgigotgan"));
}

// Each candidate is looked for in both folders before the next candidate is tried. The tree grows
// step by step: malgun.ttf directly beside the program does not beat the data folder's
// assets/fonts copy, but an assets/fonts copy beside the program does.
TEST(FontPath, AnInstalledProgramFindsItsFontInTheDataFolder) {
  const InstalledTree tree;
  tree.write(tree.data / FONT_RELATIVE_PATH);
  EXPECT_EQ(get_font_path(tree.games), tree.data / FONT_RELATIVE_PATH);
  // The candidates keep their order: the fonts folder's copy, wherever it lies, comes first.
  tree.write(tree.games / "malgun.ttf");
  EXPECT_EQ(get_font_path(tree.games), tree.data / FONT_RELATIVE_PATH);
  tree.write(tree.games / FONT_RELATIVE_PATH);
  EXPECT_EQ(get_font_path(tree.games), tree.games / FONT_RELATIVE_PATH);
}

// Both conditions are needed: the last folder is named exactly games or bin, and the data folder
// exists. "build/release" has the data folder but not the name, and "usr/gamesx" guards against
// comparing only the beginning of the name.
TEST(InstalledProgram, IsAGamesOrBinFolderWithItsDataFolderBeside) {
  struct Case {
    const char* folder;
    bool data_folder;
    bool installed;
  };
  const Case cases[] = {
      {"usr/games", true, true},   {"usr/games/", true, true},     {"usr/local/bin", true, true},
      {"usr/games", false, false}, {"build/release", true, false}, {"usr/gamesx", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + (c.data_folder ? " with" : " without") + " data");
    TemporaryDirectory root;
    const fs::path program_dir = root.path() / c.folder;
    fs::create_directories(program_dir);
    if (c.data_folder) {
      fs::create_directories(installed_data_directory(program_dir));
    }
    EXPECT_EQ(is_installed_program_directory(program_dir), c.installed);
  }
}

TEST(InstalledProgram, LogsInTheUsersDataFolderEvenWhereItCouldWriteItsOwn) {
  const InstalledTree tree;
  const fs::path user = tree.root.path() / "home" / ".local" / "share" / "session_logs";
  // The temporary folder is writable, as /usr/games is for root.
  EXPECT_EQ(preferred_log_directory(tree.games, user), user);
  // Without a data folder for this user it has no folder at all: never one under its prefix.
  EXPECT_EQ(preferred_log_directory(tree.games, {}), fs::path());
  // This folder is never created on disk, and its own session_logs is still chosen, with or
  // without a user folder.
  const fs::path build = tree.root.path() / "build" / "release";
  EXPECT_EQ(preferred_log_directory(build, user), build / "session_logs");
  EXPECT_EQ(preferred_log_directory(build, {}), build / "session_logs");
}

// Comparisons with NaN are false, so the order of operands inside _clamp decides where it ends up.
// Landing on a bound matters because a NaN converted to an integer pixel would be undefined
// behaviour.
TEST(Clamp, KeepsWithinBoundsAndNaNLandsOnTheMaximum) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, double> cases[] = {
      {0.5, 0.5}, {-0.1, 0.0}, {1.2, 1.0},  {0.0, 0.0},
      {1.0, 1.0}, {inf, 1.0},  {-inf, 0.0}, {std::nan(""), 1.0},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(_clamp(value, 0.0, 1.0), expected) << value;
  }
}

// A page whose canvas metrics the test chooses. An empty metrics stands for a page that reports
// none, and the other calls do nothing.
class FakeHostPage : public HostPage {
 public:
  bool overlay_present() override { return false; }
  void set_state(const std::string&) override {}
  PageValue consume_action() override { return {}; }
  void focus_canvas() override {}
  std::optional<CanvasMetrics> canvas_metrics() override {
    // Counted before the throw, so a failed read counts as a read as well.
    ++reads;
    if (throws) {
      throw std::runtime_error("page went away");
    }
    return metrics;
  }
  std::optional<CanvasMetrics> metrics;
  bool throws = false;
  int reads = 0;
};

const Platform DESKTOP{"linux"};
const Platform WEB{"emscripten"};

// Fills in the box alone. Pointer and viewport fields keep their defaults, and a test sets them
// when its row needs them.
CanvasMetrics canvas_box(double left, double top, double width, double height) {
  CanvasMetrics metrics;
  metrics.left = left;
  metrics.top = top;
  metrics.width = width;
  metrics.height = height;
  return metrics;
}

// A mouse press carries whole screen pixels and no finger position.
PressEvent mouse(int x, int y) {
  return PressEvent{Point{x, y}, std::nullopt, std::nullopt};
}

// A finger press carries fractions of the screen, 0 to 1 from edge to edge, and no pixel position.
PressEvent finger(double x, double y) {
  return PressEvent{std::nullopt, x, y};
}

// A mouse position is returned as it is, even off the screen. On the web the page's pointer comes
// next, then the finger; the desktop uses the finger alone. Scaled results are held between 0 and
// the full size, so the far corner gives 1440, 900, one beyond the last pixel.
TEST(TouchPos, MapsPressesToScreenPixels) {
  struct Case {
    const char* label;
    const Platform* platform;
    PressEvent event;
    std::optional<CanvasMetrics> metrics;
    std::optional<Point> expected;
  };
  // The pointer lies in the middle of the box: (460 - 100) / 720 and (275 - 50) / 450 are both
  // 0.5, which gives 720, 450 on the 1440 by 900 screen.
  CanvasMetrics page_pointer = canvas_box(100, 50, 720, 450);
  page_pointer.clientX = 460;
  page_pointer.clientY = 275;
  CanvasMetrics no_box = page_pointer;
  // A width of zero can't be divided by, so the pointer is passed over and the finger decides: 0.5
  // * 1440 = 720 and 0.25 * 900 = 225.
  no_box.width = 0;
  CanvasMetrics viewport = canvas_box(0, 0, 1000, 800);
  viewport.viewportWidth = 1000;
  viewport.viewportHeight = 800;
  CanvasMetrics pointer_at_origin = canvas_box(100, 50, 720, 450);
  // Zero is a real position and must not be taken for an absent one. It lies left of and above the
  // box, so it is held at 0, 0 and the finger at 0.9 is not used.
  pointer_at_origin.clientX = 0;
  pointer_at_origin.clientY = 0;
  CanvasMetrics pointer_past_corner = canvas_box(100, 50, 720, 450);
  pointer_past_corner.clientX = 820;
  pointer_past_corner.clientY = 500;

  const Case cases[] = {
      {"desktop finger", &DESKTOP, finger(0.5, 0.25), std::nullopt, Point{720, 225}},
      {"desktop finger at the far corner", &DESKTOP, finger(1.0, 1.0), std::nullopt,
       Point{1440, 900}},
      {"desktop finger outside", &DESKTOP, finger(-0.1, 1.2), std::nullopt, Point{0, 900}},
      {"desktop mouse outside the screen", &DESKTOP, mouse(-5, 2000), std::nullopt,
       Point{-5, 2000}},
      {"desktop ignores the page", &DESKTOP, finger(0.25, 0.25), page_pointer, Point{360, 225}},
      {"web mouse ignores the page", &WEB, mouse(3, 4), page_pointer, Point{3, 4}},
      {"web page pointer wins over the finger", &WEB, finger(0.1, 0.1), page_pointer,
       Point{720, 450}},
      {"web page pointer at 0,0 counts", &WEB, finger(0.9, 0.9), pointer_at_origin, Point{0, 0}},
      {"web page pointer past the corner", &WEB, finger(0.1, 0.1), pointer_past_corner,
       Point{1440, 900}},
      {"web no canvas box", &WEB, finger(0.5, 0.25), no_box, Point{720, 225}},
      {"web viewport scaling", &WEB, finger(0.25, 0.5), viewport, Point{360, 450}},
      {"web no metrics", &WEB, finger(0.5, 0.25), std::nullopt, Point{720, 225}},
      {"no position at all", &DESKTOP, PressEvent{}, std::nullopt, std::nullopt},
      {"web no position, page pointer", &WEB, PressEvent{}, page_pointer, Point{720, 450}},
      {"web no position, no pointer", &WEB, PressEvent{}, viewport, std::nullopt},
  };
  const Surface screen(1440, 900);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FakeHostPage page;
    page.metrics = c.metrics;
    EXPECT_EQ(get_touch_pos(c.event, screen, *c.platform, &page), c.expected);
  }
}

TEST(TouchPos, FollowsTheSurfacesCurrentSize) {
  const Surface small(800, 600);
  EXPECT_EQ(get_touch_pos(finger(0.5, 0.5), small, DESKTOP, nullptr), (Point{400, 300}));
}

// Extreme numbers must still end in whole pixels from 0 to the screen size. A pointer of 1e308
// minus a left edge of -1e308 overflows to infinity and is held at 1440. A negative width is
// divided by, not refused: (460 - 100) / -720 = -0.5 is held at 0.
TEST(TouchPos, HostilePageValuesStayOnTheScreen) {
  const double huge = 1e308;
  struct Case {
    const char* label;
    CanvasMetrics metrics;
    PressEvent event;
    std::optional<Point> expected;
  };
  auto with_pointer = [](CanvasMetrics metrics, double x, double y) {
    metrics.clientX = x;
    metrics.clientY = y;
    return metrics;
  };
  auto with_viewport = [](CanvasMetrics metrics, double width, double height) {
    metrics.viewportWidth = width;
    metrics.viewportHeight = height;
    return metrics;
  };
  CanvasMetrics no_left = with_pointer(canvas_box(0, 0, 720, 450), 360, 225);
  // Read as 0, the missing edge would put the pointer at 720, 450. The expected 360, 675 comes
  // from the finger, so one absent field rules out the whole pointer.
  no_left.left.reset();
  CanvasMetrics no_height = with_pointer(canvas_box(0, 0, 720, 450), 360, 225);
  no_height.height.reset();
  CanvasMetrics only_client_x = canvas_box(0, 0, 720, 450);
  // With clientY absent, the lone clientX is not combined with the finger's y; both coordinates
  // come from the finger.
  only_client_x.clientX = 360;

  const Case cases[] = {
      {"pointer overflowing to infinity", with_pointer(canvas_box(-huge, -huge, 1, 1), huge, huge),
       finger(0.5, 0.5), Point{1440, 900}},
      {"pointer far beyond the other side",
       with_pointer(canvas_box(huge, huge, 1, 1), -huge, -huge), finger(0.5, 0.5), Point{0, 0}},
      {"huge canvas box", with_pointer(canvas_box(0, 0, huge, huge), 1e300, 1e300),
       finger(0.5, 0.5), Point{0, 0}},
      {"tiny canvas box", with_pointer(canvas_box(0, 0, 1e-300, 1e-300), 1, 1), finger(0.5, 0.5),
       Point{1440, 900}},
      {"negative canvas size", with_pointer(canvas_box(100, 100, -720, -450), 460, 325),
       finger(0.5, 0.5), Point{0, 0}},
      {"left absent", no_left, finger(0.25, 0.75), Point{360, 675}},
      {"height absent", no_height, finger(0.25, 0.75), Point{360, 675}},
      {"only clientX", only_client_x, finger(0.25, 0.75), Point{360, 675}},
      {"huge viewport", with_viewport(canvas_box(0, 0, 1000, 800), huge, huge), finger(2.0, -2.0),
       Point{1440, 0}},
      {"finger not a number", canvas_box(0, 0, 0, 0), finger(std::nan(""), std::nan("")),
       Point{1440, 900}},
      {"finger not a number, viewport", with_viewport(canvas_box(0, 0, 1000, 800), 1000, 800),
       finger(std::nan(""), 0.5), Point{1440, 450}},
  };
  const Surface screen(1440, 900);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FakeHostPage page;
    page.metrics = c.metrics;
    EXPECT_EQ(get_touch_pos(c.event, screen, WEB, &page), c.expected);
  }
}

// An exception from the page must not reach the game's press handling: the metrics count as
// absent, and the finger is scaled to the whole screen.
TEST(TouchPos, PageThatThrowsIsLikeNoPage) {
  FakeHostPage page;
  page.throws = true;
  const Surface screen(1440, 900);
  EXPECT_EQ(_get_web_canvas_metrics(WEB, &page), std::nullopt);
  EXPECT_EQ(get_touch_pos(finger(0.5, 0.25), screen, WEB, &page), (Point{720, 225}));
  EXPECT_EQ(_map_web_client_to_screen(screen, 10, 10, WEB, &page), std::nullopt);
}

TEST(TouchPos, PageIsReadOnlyInTheBrowserBuild) {
  FakeHostPage page;
  page.metrics = canvas_box(0, 0, 720, 450);
  EXPECT_EQ(_get_web_canvas_metrics(DESKTOP, &page), std::nullopt);
  // The desktop must not even ask the page, which the counter proves where the empty result alone
  // would not.
  EXPECT_EQ(page.reads, 0);
  EXPECT_EQ(_get_web_canvas_metrics(WEB, nullptr), std::nullopt);
  ASSERT_TRUE(_get_web_canvas_metrics(WEB, &page));
  EXPECT_EQ(page.reads, 1);
}

}  // namespace

}  // namespace seulgi
