#include "game.hpp"

#include <string>

void print_banner(std::ostream& out, const Platform& platform) {
  const std::string rule(60, '=');
  out << rule << '\n'
      << GAME_TITLE << '\n'
      << GAME_SUBTITLE << '\n'
      << rule << '\n'
      << "현재 플랫폼: " << get_platform(platform) << '\n';
}
