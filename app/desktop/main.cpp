// The desktop program.
#include <SDL.h>

#include <filesystem>
#include <iostream>

#include "game/game.hpp"
#include "game/platform_utils.hpp"
#include "platform/sdl/media_sdl.hpp"

namespace seulgi {

namespace {

// The user's data folder, for when the program's own folder cannot hold the session log.
std::filesystem::path _user_log_dir() {
  char* pref = SDL_GetPrefPath("seulgigotgan", "seulgigotgan");
  if (pref == nullptr) {
    return {};
  }
  std::filesystem::path dir = std::filesystem::path(pref) / SESSION_FOLDER;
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
    const std::filesystem::path user_dir = _user_log_dir();
    return make_game({
        .platform = platform,
        .screen = size,
        .media = &media,
        .logger = {.log_dir = SessionLogger::choose_log_dir(
                       preferred_log_directory(resource_base_directory(), user_dir), user_dir),
                   .fallback_dir = user_dir},
    });
  };
  return run_desktop_game(media, build, std::cerr);
}
