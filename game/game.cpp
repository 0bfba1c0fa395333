#include "game/game.hpp"

#include <random>
#include <string>

namespace seulgi {

std::unique_ptr<Game> make_game(GameSetup setup) {
  GameEnvironment environment{
      .platform = std::move(setup.platform),
      .display = DisplaySettings::for_screen(setup.screen, setup.text_size),
      .media = setup.media,
      .seed = 0,
      .logger = std::move(setup.logger),
      .page = setup.page,
      .text_size = setup.text_size,
      .keep_text_size = std::move(setup.keep_text_size),
      .practice_length = is_practice_length(setup.practice_length) ? setup.practice_length
                                                                   : DEFAULT_PRACTICE_LENGTH,
      .keep_practice_length = std::move(setup.keep_practice_length),
      .practice_store = std::move(setup.practice_store),
      .players = std::move(setup.players),
      .player_records = std::move(setup.player_records),
      .question_bank = std::move(setup.question_bank),
      .people = std::move(setup.people),
      .screens = std::move(setup.screens),
  };
  if (setup.seed) {
    environment.seed = *setup.seed;
  } else {
    std::random_device entropy;
    environment.seed = (std::uint64_t{entropy()} << 32) | entropy();
  }
  return std::make_unique<Game>(std::move(environment));
}

std::string banner_text(const Platform& platform) {
  const std::string rule(60, '=');
  std::string text = rule + '\n';
  text.append(GAME_TITLE).append("\n").append(GAME_SUBTITLE).append("\n");
  text.append(rule).append("\n").append(BANNER_PLATFORM_TEXT).append(" ");
  text.append(get_platform(platform)).append("\n");
  return text;
}

void print_banner(std::ostream& out, const Platform& platform) {
  out << banner_text(platform);
}

int run_desktop_game(Media& media, const std::function<std::unique_ptr<Game>()>& build,
                     std::ostream& errors) {
  std::unique_ptr<Game> game;
  try {
    game = build();
    game->run();
  } catch (const NoDisplay& no_display) {
    // Started where no window can be seen (a remote shell, a service), the program would seem to
    // end for no reason.
    errors << "슬기곳간: 창을 띄울 화면이 없어 끝납니다 (no display to show the window on: "
           << no_display.what() << ")\n";
    errors.flush();
  } catch (...) {
    // Not reported: the session is still closed and the process ends normally.
  }
  if (game) {
    try {
      game->_close_session();
    } catch (...) {
    }
  }
  game.reset();
  media.quit();
  return 0;
}

}  // namespace seulgi
