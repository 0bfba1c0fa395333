// The program's entry: the browser entry in the browser build, the desktop entry elsewhere.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <random>

#include "../web/host_page_web.hpp"
#include "../web/media_web.hpp"
#include "../web/session_storage_web.hpp"
#include "../web/web_dom_overlay.hpp"
#include "game.hpp"

// The browser entry. The page calls the loop once per animation frame (requestAnimationFrame,
// paced to at most 60 game frames a second) and gets control back after each call, so
// everything that lives for the run is kept here rather than on a stack.

namespace {

struct WebRun {
  Platform platform{current_platform_identifier()};
  WebMedia media{platform};
  WebHostPage page;
  std::unique_ptr<Game> game;
};

std::filesystem::path _session_log_dir() {
  return get_resource_path("session_logs");
}

std::unique_ptr<Game> _build_game(WebRun& run) {
  GameEnvironment environment;
  environment.platform = run.platform;
  environment.display = DisplaySettings::for_screen(get_optimal_screen_size(true, {}));
  environment.media = &run.media;
  std::random_device entropy;
  environment.seed = (std::uint64_t{entropy()} << 32) | entropy();
  environment.logger.log_dir = _session_log_dir();
  environment.logger.after_write = persist_session_storage;
  environment.page = &run.page;
  auto game = std::make_unique<Game>(std::move(environment));
  apply_web_dom_overlay(*game, "tollen_50");
  return game;
}

void _stop(WebRun& run) {
  emscripten_cancel_main_loop();
  if (run.game) {
    try {
      run.game->_finish_session("stopped");
    } catch (...) {
      // The failure that stops the loop is the one the page hears of.
    }
  }
  run.media.quit();
}

void _frame(void* data) {
  WebRun& run = *static_cast<WebRun*>(data);
  try {
    if (!run.game) {
      // The game starts once the session folder has been read back from IndexedDB.
      if (!session_storage_ready()) {
        return;
      }
      run.game = _build_game(run);
    }
    if (!run.media.frame_due(emscripten_get_now())) {
      return;
    }
    const bool running = run.game->frame_handle_events();
    run.game->frame_update();
    run.game->frame_draw();
    run.game->clock->tick(FPS);
    if (!running) {
      _stop(run);
    }
  } catch (...) {
    _stop(run);
    throw;
  }
}

WebRun& _web_run() {
  static WebRun run;
  return run;
}

// Leaving the page (reload, navigation, closing the tab) is the browser's closing of the window,
// but no frame runs after it. Hiding the tab is not leaving: the player may come back.
// clang-format off
EM_JS(void, _watch_page_exit, (), {
  window.addEventListener('pagehide', function () {
    try {
      _seulgigotgan_leave_page();
    } catch (e) {
    }
  });
});
// clang-format on

void run_web() {
  WebRun& run = _web_run();
  print_banner(std::cout, run.platform);
  std::cout.flush();
  mount_session_storage(_session_log_dir());
  _watch_page_exit();
  emscripten_set_main_loop_arg(_frame, &run, 0, 1);
}

}  // namespace

// The open session ends as a window close ends it, and the game goes back to the menu, so that a
// page the browser restores from its back/forward cache counts no answer into a closed session.
// Its row may not reach IndexedDB before the page is gone, so it is kept aside as well.
extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_leave_page() {
  WebRun& run = _web_run();
  try {
    if (run.game && run.game->session_active) {
      _go_menu(*run.game);
    }
  } catch (...) {
    // The page is going away: nothing is left to tell.
  }
  keep_unsaved_session_rows();
}

int main() {
  run_web();
  return 0;
}

#else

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
