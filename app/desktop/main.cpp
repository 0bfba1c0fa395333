// The desktop program.
#include <SDL.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "game/game.hpp"
#include "game/platform_utils.hpp"
#include "game/settings_file.hpp"
#include "platform/sdl/media_sdl.hpp"
#include "platform/sdl/user_folder_sdl.hpp"

int main() {
  using namespace seulgi;
#if defined(SIGPIPE)
  // Standard output or error on a pipe nobody reads must not end the game: such a write fails.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const Platform platform{current_platform_identifier()};
  SdlMedia media{platform};
  const auto build = [&] {
    const ScreenSize size = get_optimal_screen_size(false, [&] { return media.desktop_size(); });
    print_banner(std::cout, platform);
    std::cout.flush();
    const std::filesystem::path data_dir = user_data_directory();
    const std::filesystem::path user_dir = user_log_directory();
    const std::filesystem::path settings = data_dir / "settings.txt";
    return make_game({
        .platform = platform,
        .screen = size,
        .media = &media,
        .logger = {.log_dir = SessionLogger::resume_log_dir(
                       preferred_log_directory(resource_base_directory(), user_dir), user_dir,
                       GAME_KEY),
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
