#include "game/game.hpp"

#include <unistd.h>

#include <ctime>
#include <string>

namespace seulgi {

namespace {

// The system's entropy, which std::random_device reads too; called directly, as the browser's
// random_device would bring printf into the module for the message of a failure it can throw.
// Without entropy, the time keeps two runs apart.
std::uint64_t _draw_seed() {
  std::uint64_t seed = 0;
  if (::getentropy(&seed, sizeof seed) == 0) {
    return seed;
  }
  return static_cast<std::uint64_t>(std::time(nullptr));
}

}  // namespace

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
  environment.seed = setup.seed ? *setup.seed : _draw_seed();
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
