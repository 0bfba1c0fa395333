// The desktop program.
#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "game/game.hpp"
#include "game/platform_utils.hpp"
#include "game/settings_file.hpp"
#include "platform/sdl/media_sdl.hpp"

namespace seulgi {

namespace {

// The user's data folder: the settings file, and the session log when the program's own folder
// cannot hold it.
std::filesystem::path _user_data_dir() {
  char* pref = SDL_GetPrefPath("seulgigotgan", "seulgigotgan");
  if (pref == nullptr) {
    return {};
  }
  std::filesystem::path dir(pref);
  SDL_free(pref);
  return dir;
}

}  // namespace

}  // namespace seulgi

int main() {
  using namespace seulgi;
  const Platform platform{current_platform_identifier()};
  SdlMedia media{platform};
  const auto build = [&] {
    const ScreenSize size = get_optimal_screen_size(false, [&] { return media.desktop_size(); });
    print_banner(std::cout, platform);
    std::cout.flush();
    const std::filesystem::path data_dir = _user_data_dir();
    const std::filesystem::path user_dir = data_dir.empty() ? data_dir : data_dir / SESSION_FOLDER;
    const std::filesystem::path settings = data_dir / "settings.txt";
    return make_game({
        .platform = platform,
        .screen = size,
        .media = &media,
        .logger = {.log_dir = SessionLogger::choose_log_dir(
                       preferred_log_directory(resource_base_directory(), user_dir), user_dir),
                   .fallback_dir = user_dir},
        .text_size = data_dir.empty() ? TextSize::NORMAL : read_text_size(settings),
        .keep_text_size =
            [settings, keep = !data_dir.empty()](TextSize size) {
              if (keep) {
                write_text_size(settings, size);
              }
            },
    });
  };
  return run_desktop_game(media, build, std::cerr);
}
