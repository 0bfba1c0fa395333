// The browser program. The page runs a frame on an animation frame (requestAnimationFrame, paced
// to at most 60 game frames a second) only while the game may change, and gets control back
// after each, so everything that lives for the run is kept here rather than on a stack.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "game/game.hpp"
#include "game/players.hpp"
#include "game/practice_store.hpp"
#include "platform/web/host_page_web.hpp"
#include "platform/web/media_web.hpp"
#include "platform/web/player_store_web.hpp"
#include "platform/web/practice_store_web.hpp"
#include "platform/web/session_storage_web.hpp"
#include "web/web_dom_overlay.hpp"

namespace seulgi {

// Watches the page's `pagehide`, which calls seulgigotgan_leave_page (page_leave_web.js).
extern "C" void seulgi_watch_page_exit();

namespace {

// The page as the game talks to it, noting whether they spoke in a frame: a page handed a new
// state may answer with a word (the text size does), and a word may have another behind it, so
// either asks for the next frame.
class WatchedPage : public WebHostPage {
 public:
  void set_state(const std::string& json) override {
    WebHostPage::set_state(json);
    spoke_ = true;
  }
  PageValue consume_action() override {
    PageValue value = WebHostPage::consume_action();
    spoke_ = spoke_ || value.kind != PageValue::Kind::absent;
    return value;
  }
  bool take_spoke() { return std::exchange(spoke_, false); }

 private:
  bool spoke_ = false;
};

struct WebRun {
  Platform platform{current_platform_identifier()};
  WebMedia media;
  WatchedPage page;
  std::unique_ptr<Game> game;
};

// The module's file system holds nothing installed to look for: the session folder is always at
// its root (and a path lookup would bring the file system library's error formatting along).
std::filesystem::path _session_log_dir() {
  return resource_base_directory() / SESSION_FOLDER;
}

// A player's files are in the folder of the player's id in the session folder; the id '' is the
// session folder itself, as before there were players.
PlayerRecords _player_records(const std::string& id) {
  const std::string folder = is_player_id(id) ? id : std::string();
  const std::filesystem::path dir =
      folder.empty() ? _session_log_dir() : _session_log_dir() / folder;
  return {
      .logger = {.log_dir = dir, .after_write = persist_session_storage},
      .practice_store =
          std::make_shared<WebPracticeStore>(dir / "answers.csv", practice_state_key(folder)),
  };
}

std::unique_ptr<Game> _build_game(WebRun& run) {
  PlayerRecords records = _player_records("");
  auto game = make_game({
      .platform = run.platform,
      .screen = get_optimal_screen_size(true, {}),
      .media = &run.media,
      .logger = std::move(records.logger),
      .page = &run.page,
      .practice_store = std::move(records.practice_store),
      .players = std::make_shared<WebPlayerStore>(),
      .player_records = _player_records,
  });
  apply_web_dom_overlay(*game, "tollen_50");
  return game;
}

void _stop(WebRun& run) {
  stop_frame_loop();
  if (run.game) {
    try {
      run.game->_finish_session("stopped");
      run.game->practice().leave();
    } catch (...) {
      // The failure that stops the loop is the one the page hears of.
    }
  }
  run.media.quit();
}

// One animation frame; whether the next one is wanted even with no input: while the stored rows
// load, until the frame is due, while the answer's message counts down, and after the page and
// the game spoke.
bool _frame(WebRun& run) {
  try {
    if (!run.game) {
      // The game starts once the session folder is known: read back from IndexedDB, or empty.
      if (!session_storage_may_start()) {
        return true;
      }
      run.game = _build_game(run);
    }
    if (!run.media.frame_due(emscripten_get_now())) {
      return true;
    }
    if (!run.game->run_frame()) {
      _stop(run);
      return false;
    }
    const bool spoke = run.page.take_spoke();
    return spoke || run.game->feedback_timer > 0;
  } catch (...) {
    _stop(run);
    throw;
  }
}

WebRun& _web_run() {
  static WebRun run;
  return run;
}

void run_web() {
  WebRun& run = _web_run();
  // Through stdio, not std::cout: iostreams would bring their locales into the module.
  std::fputs(banner_text(run.platform).c_str(), stdout);
  std::fflush(stdout);
  // The answers are read back whole, to rebuild the practice state should local storage lose it.
  mount_session_storage(_session_log_dir(),
                        {{.name = "answers.csv", .most_bytes = PracticeStore::MOST_ANSWERS_BYTES}});
  seulgi_watch_page_exit();
  start_frame_loop();
}

// The open session ends as a window close ends it, and the game goes back to the menu, so that a
// page the browser restores from its back/forward cache counts no answer into a closed session.
// Its row may not reach IndexedDB before the page is gone, so it is kept aside as well.
void leave_page() {
  WebRun& run = _web_run();
  try {
    if (run.game && run.game->any_session_active()) {
      _back_to_menu(*run.game);
    }
  } catch (...) {
    // The page is going away: nothing is left to tell.
  }
  keep_unsaved_session_rows();
  // A page kept in the back/forward cache shows the menu when it comes back.
  wake_frame_loop();
}

}  // namespace

}  // namespace seulgi

extern "C" EMSCRIPTEN_KEEPALIVE int seulgigotgan_frame() {
  return seulgi::_frame(seulgi::_web_run()) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_leave_page() {
  seulgi::leave_page();
}

int main() {
  seulgi::run_web();
  return 0;
}
