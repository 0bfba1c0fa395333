/*
 * Asks SDL for the user's folder, copies the path before freeing SDL's string, and passes an empty
 * result on rather than building a relative log path.
 */
#include "platform/sdl/user_folder_sdl.hpp"

#include <SDL.h>

#include "game/content_data.hpp"

namespace seulgi {

std::filesystem::path user_data_directory() {
  char* pref = SDL_GetPrefPath("seulgigotgan", "seulgigotgan");
  if (pref == nullptr) {
    return {};
  }
  std::filesystem::path dir(pref);
  SDL_free(pref);
  return dir;
}

std::filesystem::path user_log_directory() {
  const std::filesystem::path data = user_data_directory();
  return data.empty() ? data : data / SESSION_FOLDER;
}

}  // namespace seulgi
