// The desktop program.
#include <SDL.h>

#include <csignal>
#include <filesystem>
#include <iostream>

#include "game/game.hpp"
#include "game/people_mode.hpp"
#include "game/platform_utils.hpp"
#include "game/players.hpp"
#include "game/players_file.hpp"
#include "game/practice_file.hpp"
#include "game/settings_file.hpp"
#include "platform/sdl/media_sdl.hpp"
#include "platform/sdl/user_folder_sdl.hpp"

int main() {
  using namespace seulgi;
#if defined(SIGPIPE)
  // Standard output or error on a pipe nobody reads must not end the game: such a write fails.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  // Both outlive the run: build captures them by reference and the game is given a pointer to
  // media, so neither may move inside build.
  const Platform platform{current_platform_identifier()};
  SdlMedia media{platform};
  const auto build = [&] {
    const ScreenSize size = get_optimal_screen_size(false, [&] { return media.desktop_size(); });
    print_banner(std::cout, platform);
    std::cout.flush();
    const std::filesystem::path data_dir = user_data_directory();
    const std::filesystem::path user_dir = user_log_directory();
    const std::filesystem::path settings = data_dir / "settings.txt";
    // This one folder serves the session logger, the answers and the player list, which keeps them
    // side by side.
    const std::filesystem::path log_dir = SessionLogger::resume_log_dir(
        preferred_log_directory(resource_base_directory(), user_dir), user_dir, GAME_KEY);
    // With no data folder, settings is the bare relative path "settings.txt", which would land in
    // the working directory; keep guards each read and write of it.
    const bool keep = !data_dir.empty();
    const auto practice_file = [](const std::filesystem::path& state_file,
                                  const std::filesystem::path& folder) {
      // An empty folder must give an empty path, since joining it would give a relative
      // "answers.csv".
      return std::make_shared<PracticeFile>(
          state_file, folder.empty() ? std::filesystem::path() : folder / "answers.csv");
    };
    const std::filesystem::path state_file =
        keep ? data_dir / "practice.txt" : std::filesystem::path();
    // Each player's records in a folder named by the id, never by the name, inside the session
    // folder and its fallback.
    const auto player_records = [=](const std::string& id) -> PlayerRecords {
      // The id is checked before it becomes part of a path; one that fails, or a run with no
      // session folder, gets the same folders and practice state as a game without players.
      if (!is_player_id(id) || log_dir.empty()) {
        return {{.log_dir = log_dir, .fallback_dir = user_dir}, practice_file(state_file, log_dir)};
      }
      // For an id p1, the practice state and the answers both go in log_dir/p1, so a player's
      // state does not depend on the data folder as the shared one does.
      const std::filesystem::path folder = log_dir / id;
      // An empty fallback stays empty: joined to the id it would become a relative folder.
      return {{.log_dir = folder, .fallback_dir = user_dir.empty() ? user_dir : user_dir / id},
              practice_file(folder / "practice.txt", folder)};
    };
    // The callbacks hold copies of the paths and of keep, because the game goes on using them
    // after build has returned and its locals are gone.
    return make_game({
        .platform = platform,
        .screen = size,
        .media = &media,
        .logger = {.log_dir = log_dir, .fallback_dir = user_dir},
        .text_size = keep ? read_text_size(settings) : TextSize::NORMAL,
        .keep_text_size =
            [settings, keep](TextSize text) {
              if (keep) {
                write_text_size(settings, text);
              }
            },
        .practice_length = keep ? read_practice_length(settings) : DEFAULT_PRACTICE_LENGTH,
        .keep_practice_length =
            [settings, keep](int length) {
              if (keep) {
                write_practice_length(settings, length);
              }
            },
        .practice_store = practice_file(state_file, log_dir),
        // Players only where their records can be kept.
        .players =
            log_dir.empty() ? nullptr : std::make_shared<PlayersFile>(log_dir / "players.txt"),
        .player_records = player_records,
        .people = make_people_manager(),
        .screens = paint_screens,
    });
  };
  return run_desktop_game(media, build, std::cerr);
}
