#include "platform/sdl/user_folder_sdl.hpp"

#include <SDL.h>

#include "game/content_data.hpp"

namespace seulgi {

std::filesystem::path user_log_directory() {
  char* pref = SDL_GetPrefPath("seulgigotgan", "seulgigotgan");
  if (pref == nullptr) {
    return {};
  }
  std::filesystem::path dir = std::filesystem::path(pref) / SESSION_FOLDER;
  SDL_free(pref);
  return dir;
}

}  // namespace seulgi
