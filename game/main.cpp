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

void run_web() {
  static WebRun run;
  print_banner(std::cout, run.platform);
  std::cout.flush();
  mount_session_storage(_session_log_dir());
  emscripten_set_main_loop_arg(_frame, &run, 0, 1);
}

}  // namespace

int main() {
  run_web();
  return 0;
}

#endif
