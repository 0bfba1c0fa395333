/*
 * Turns the system and the place the program runs from into what the rest of the game asks for:
 * names, start-up settings, file paths and pointer positions. The system checks read the
 * identifier in `Platform`, while the way to the executable is chosen by the preprocessor.
 * Resource lookups start by default at one base folder, worked out once, and fall back to an
 * install's data folder. Touches come out in the surface's pixels, through the page's canvas
 * measurements when they can be used and straight from the normalised position otherwise.
 */
#include "game/platform_utils.hpp"

#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include "game/content_data.hpp"

namespace seulgi {

// Fixed by the preprocessor, so it describes the build. `Platform` compares with "emscripten"
// exactly, so that spelling has to stay the same in both places.
std::string current_platform_identifier() {
#if defined(__EMSCRIPTEN__)
  return "emscripten";
#elif defined(_WIN32)
  return "win32";
#elif defined(__APPLE__)
  return "darwin";
#elif defined(__linux__)
  return "linux";
#elif defined(__FreeBSD__)
  return "freebsd";
#elif defined(__OpenBSD__)
  return "openbsd";
#elif defined(__NetBSD__)
  return "netbsd";
#else
  return "unknown";
#endif
}

std::string get_platform(const Platform& platform) {
  if (is_windows(platform)) {
    return "Windows";
  }
  if (is_macos(platform)) {
    return "macOS";
  }
  if (is_linux(platform)) {
    return "Linux";
  }
  // A system without a display name here, such as "freebsd", is shown by its bare identifier.
  return platform.identifier;
}

// The test is on the start of the identifier: "win32" passes, while "darwin", which only contains
// "win", does not.
bool is_windows(const Platform& platform) {
  return platform.identifier.starts_with("win");
}
bool is_macos(const Platform& platform) {
  return platform.identifier.starts_with("darwin");
}
bool is_linux(const Platform& platform) {
  return platform.identifier.starts_with("linux");
}

namespace {

// Windows wants this before the process creates its first window. On other systems the body is
// empty.
void _set_process_dpi_aware() {
#if defined(_WIN32)
  // Looked up at run time: older systems lack the call, and a failure only means default scaling.
  HMODULE user32 = LoadLibraryW(L"user32.dll");
  if (user32 == nullptr) {
    return;
  }
  using SetProcessDpiAwareFunction = BOOL(WINAPI*)();
  auto set_dpi_aware =
      reinterpret_cast<SetProcessDpiAwareFunction>(GetProcAddress(user32, "SetProcessDPIAware"));
  if (set_dpi_aware != nullptr) {
    set_dpi_aware();
  }
  // Gives back the reference that `LoadLibraryW` took; the function pointer is not used after
  // this.
  FreeLibrary(user32);
#endif
}

void _set_environment_variable(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value);
#else
  // The final 0 keeps a value that is already set, where `_putenv_s` replaces it.
  setenv(name, value, 0);
#endif
}

}  // namespace

// Has to run before SDL opens its audio, since that is when SDL reads the variable set here.
void setup_platform_environment(const Platform& platform) {
  if (is_windows(platform)) {
    _set_process_dpi_aware();
    return;
  }
  // Presence only: an empty value is the user's choice too.
  if (is_linux(platform) && !platform.IS_WEB_PLATFORM &&
      std::getenv("SDL_AUDIODRIVER") == nullptr) {
    _set_environment_variable("SDL_AUDIODRIVER", "pulseaudio");
  }
}

namespace {

#if defined(__EMSCRIPTEN__)

// The browser build's data files are packaged at the root of its virtual file system.
std::filesystem::path _find_resource_base_directory() {
  return "/";
}

#else

std::filesystem::path _executable_path() {
#if defined(_WIN32)
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return {};
    }
    // A path too long for the buffer is cut and reported with the buffer's full size, so only a
    // smaller length proves that all of it arrived. Otherwise the buffer doubles, 260 to 520 to
    // 1040 characters, and the call is made again.
    if (length < buffer.size()) {
      return std::filesystem::path(std::wstring(buffer.data(), length));
    }
    buffer.resize(buffer.size() * 2);
  }
#elif defined(__APPLE__)
  std::uint32_t size = 0;
  // Called with no room, only to have the needed size written to `size`.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1);
  if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
    return {};
  }
  std::error_code error;
  // Follows links, so a program started through a link finds its resources beside the real file. A
  // failure gives an empty path.
  return std::filesystem::weakly_canonical(buffer.data(), error);
#elif defined(__linux__)
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error);
#else
  return {};
#endif
}

std::filesystem::path _find_resource_base_directory() {
  const std::filesystem::path program = _executable_path();
  // An empty path, which `_executable_path` gives when it fails, is not absolute and so falls
  // through to the working directory.
  if (program.is_absolute() && program.has_parent_path()) {
    return program.parent_path();
  }
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : current;
}

#endif

}  // namespace

const std::filesystem::path& resource_base_directory() {
  // Worked out on the first call and kept, so a later change of the working directory does not
  // move it.
  static const std::filesystem::path base = _find_resource_base_directory();
  return base;
}

std::filesystem::path installed_data_directory(const std::filesystem::path& program_dir) {
  return (program_dir / ".." / "share" / "seulgigotgan").lexically_normal();
}

bool is_installed_program_directory(const std::filesystem::path& program_dir) {
  // Its own name, whether or not the path ends in a separator.
  const std::filesystem::path folder = (program_dir / ".").lexically_normal().parent_path();
  if (folder.filename() != "games" && folder.filename() != "bin") {
    return false;
  }
  std::error_code error;
  // The name alone is not enough: a `bin` folder with no data folder beside it counts as not
  // installed.
  return std::filesystem::is_directory(installed_data_directory(program_dir), error);
}

std::filesystem::path get_resource_path(std::string_view relative_path,
                                        const std::filesystem::path& base) {
  const std::filesystem::path relative(relative_path);
  std::filesystem::path beside = base / relative;
  std::error_code error;
  if (std::filesystem::exists(beside, error)) {
    return beside;
  }
  std::filesystem::path installed = installed_data_directory(base) / relative;
  if (std::filesystem::exists(installed, error)) {
    return installed;
  }
  // Found in neither place, the path beside the program is still returned, so a caller that needs
  // the file must check for it.
  return beside;
}

std::filesystem::path preferred_log_directory(const std::filesystem::path& program_dir,
                                              const std::filesystem::path& user_log_dir) {
  if (is_installed_program_directory(program_dir)) {
    return user_log_dir;
  }
  return program_dir / SESSION_FOLDER;
}

const std::filesystem::path FONT_RELATIVE_PATH =
    std::filesystem::path("assets") / "fonts" / "malgun.ttf";

std::optional<std::filesystem::path> get_font_path(const std::filesystem::path& base) {
  const std::filesystem::path candidates[] = {
      FONT_RELATIVE_PATH,
      "malgun.ttf",
      "NotoSansKR-VF.ttf",
  };
  // The order is the preference. The existence check is needed again because `get_resource_path`
  // returns a path even when nothing was found.
  for (const auto& candidate : candidates) {
    std::filesystem::path full = get_resource_path(candidate.string(), base);
    std::error_code error;
    if (std::filesystem::exists(full, error)) {
      return full;
    }
  }
  return std::nullopt;
}

std::string get_font_name(const Platform& platform) {
  if (is_windows(platform)) {
    return "malgungothic";
  }
  if (is_macos(platform)) {
    return "applegothic";
  }
  return "notosanscjkkr";
}

// For an ordinary range, 1.4 within 0 to 1 gives 1 and -0.2 gives 0.
double _clamp(double value, double minimum, double maximum) {
  // Spelled out so that a NaN lands on `maximum` instead of escaping.
  const double upper = value < maximum ? value : maximum;
  return upper > minimum ? upper : minimum;
}

std::optional<CanvasMetrics> _get_web_canvas_metrics(const Platform& platform, HostPage* page) {
  if (!platform.IS_WEB_PLATFORM || page == nullptr) {
    return std::nullopt;
  }
  // Anything thrown while the page is measured counts as no measurements, which leaves
  // `get_touch_pos` its plain fallback.
  try {
    return page->canvas_metrics();
  } catch (...) {
    return std::nullopt;
  }
}

namespace {

// `fraction` is within 0..1, so the product lies within 0..extent and fits an int.
int _scale(double fraction, int extent) {
  return static_cast<int>(fraction * extent);
}

// Zero counts as missing because the canvas sizes checked with this are divided by.
bool _present_and_nonzero(const std::optional<double>& value) {
  return value.has_value() && *value != 0.0;
}

}  // namespace

std::optional<Point> _map_web_client_to_screen(const Surface& screen, double client_x,
                                               double client_y, const Platform& platform,
                                               HostPage* page) {
  const std::optional<CanvasMetrics> metrics = _get_web_canvas_metrics(platform, page);
  if (!metrics) {
    return std::nullopt;
  }
  if (!_present_and_nonzero(metrics->width) || !_present_and_nonzero(metrics->height)) {
    return std::nullopt;
  }
  // Only presence matters here: zero is an ordinary position for a canvas in the page's corner.
  if (!metrics->left || !metrics->top) {
    return std::nullopt;
  }
  // With the canvas at 100 and 400 wide, a client x of 300 gives 0.5, which is pixel 400 on a
  // surface 800 wide. A point outside the canvas is held to its edge.
  const double rel_x = _clamp((client_x - *metrics->left) / *metrics->width, 0.0, 1.0);
  const double rel_y = _clamp((client_y - *metrics->top) / *metrics->height, 0.0, 1.0);
  return Point{_scale(rel_x, screen.width()), _scale(rel_y, screen.height())};
}

std::optional<Point> get_touch_pos(const PressEvent& event, const Surface& screen,
                                   const Platform& platform, HostPage* page) {
  if (event.pos) {
    return event.pos;
  }
  const bool has_xy = event.x.has_value() && event.y.has_value();
  if (platform.IS_WEB_PLATFORM) {
    if (const std::optional<CanvasMetrics> metrics = _get_web_canvas_metrics(platform, page)) {
      std::optional<Point> mapped;
      if (metrics->clientX && metrics->clientY) {
        mapped =
            _map_web_client_to_screen(screen, *metrics->clientX, *metrics->clientY, platform, page);
      }
      // Second choice, when the page gave no usable client position: the normalised touch is taken
      // as a share of the viewport, so 0.25 of 1200 becomes client x 300.
      if (!mapped && has_xy && _present_and_nonzero(metrics->viewportWidth) &&
          _present_and_nonzero(metrics->viewportHeight)) {
        mapped = _map_web_client_to_screen(screen, *event.x * *metrics->viewportWidth,
                                           *event.y * *metrics->viewportHeight, platform, page);
      }
      if (mapped) {
        return mapped;
      }
    }
  }
  // Reached on the desktop, and in the browser when no mapping worked; the position is then taken
  // as a share of the surface itself.
  if (has_xy) {
    return Point{_scale(_clamp(*event.x, 0.0, 1.0), screen.width()),
                 _scale(_clamp(*event.y, 0.0, 1.0), screen.height())};
  }
  return std::nullopt;
}

}  // namespace seulgi
