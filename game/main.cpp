#ifndef __EMSCRIPTEN__

#include <SDL.h>

#include <iostream>
#include <memory>
#include <random>

#include "game.hpp"
#include "media_sdl.hpp"

namespace {

// The user's data folder, for when the program's own folder cannot hold the session log.
std::filesystem::path _user_log_dir() {
  char* pref = SDL_GetPrefPath("seulgigotgan", "seulgigotgan");
  if (pref == nullptr) {
    return {};
  }
  std::filesystem::path dir = std::filesystem::path(pref) / "session_logs";
  SDL_free(pref);
  return dir;
}

}  // namespace

int main() {
  const Platform platform{current_platform_identifier()};
  SdlMedia media{platform};
  std::unique_ptr<Game> game;
  try {
    const ScreenSize size = get_optimal_screen_size(false, [&] { return media.desktop_size(); });
    print_banner(std::cout, platform);
    std::cout.flush();

    GameEnvironment environment;
    environment.platform = platform;
    environment.display = DisplaySettings::for_screen(size);
    environment.media = &media;
    std::random_device entropy;
    environment.seed = (std::uint64_t{entropy()} << 32) | entropy();
    environment.logger.log_dir =
        SessionLogger::choose_log_dir(get_resource_path("session_logs"), _user_log_dir());
    game = std::make_unique<Game>(std::move(environment));
    game->run();
  } catch (...) {
    // Not reported: the session is still closed and the process ends normally.
  }
  if (game) {
    try {
      game->_finish_session("stopped");
    } catch (...) {
    }
  }
  game.reset();
  media.quit();
  return 0;
}

#endif
