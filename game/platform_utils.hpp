#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "font_face.hpp"
#include "game/host_page.hpp"
#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

// Which system or build the program runs on, fixed once at start and handed to what needs it.
struct Platform {
  explicit Platform(std::string platform_identifier)
      : identifier(std::move(platform_identifier)), IS_WEB_PLATFORM(identifier == "emscripten") {}

  std::string identifier;  // "linux", "win32", "darwin", "emscripten", ...
  bool IS_WEB_PLATFORM;
};

// The identifier of the system this program was built for.
std::string current_platform_identifier();

std::string get_platform(const Platform& platform);
bool is_windows(const Platform& platform);
bool is_macos(const Platform& platform);
bool is_linux(const Platform& platform);

void setup_platform_environment(const Platform& platform);

// The directory that holds the program; resources are looked for there first.
const std::filesystem::path& resource_base_directory();

// Where an install puts the data files of a program in `program_dir`: `share/seulgigotgan` beside
// the program's folder (/usr/share/seulgigotgan for /usr/games). Relative to the program, so a
// package unpacked anywhere finds its own.
std::filesystem::path installed_data_directory(const std::filesystem::path& program_dir);

// True when `program_dir` is an install's `games` or `bin` folder with its data folder beside it.
bool is_installed_program_directory(const std::filesystem::path& program_dir);

// `relative_path` in the program's folder `base` when it is there, else in the install's data
// folder when it is there, else in `base`.
std::filesystem::path get_resource_path(
    std::string_view relative_path, const std::filesystem::path& base = resource_base_directory());

// The folder the session log is meant for: `session_logs` in the program's folder, except for an
// installed program, whose folder belongs to the system even where this user (root) could write
// it: that one takes the user's data folder `user_log_dir`, and has none (empty) without it.
std::filesystem::path preferred_log_directory(const std::filesystem::path& program_dir,
                                              const std::filesystem::path& user_log_dir);

extern const std::filesystem::path FONT_RELATIVE_PATH;

std::optional<std::filesystem::path> get_font_path(
    const std::filesystem::path& base = resource_base_directory());
std::string get_font_name(const Platform& platform);

// Pointer positions (mouse presses carry `pos`, finger touches normalised `x` and `y`).
struct PressEvent {
  std::optional<Point> pos;
  std::optional<double> x;
  std::optional<double> y;
};

double _clamp(double value, double minimum, double maximum);
std::optional<CanvasMetrics> _get_web_canvas_metrics(const Platform& platform, HostPage* page);
std::optional<Point> _map_web_client_to_screen(const Surface& screen, double client_x,
                                               double client_y, const Platform& platform,
                                               HostPage* page);
std::optional<Point> get_touch_pos(const PressEvent& event, const Surface& screen,
                                   const Platform& platform, HostPage* page);

}  // namespace seulgi
