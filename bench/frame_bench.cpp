// Per-frame and start-up figures of the desktop game drawn under SDL's dummy video driver with
// the real fonts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/game.hpp"
#include "platform/sdl/media_sdl.hpp"

namespace seulgi {

namespace {

struct Setup {
  Setup() : platform(current_platform_identifier()), media(platform) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }

  std::unique_ptr<Game> game() {
    return seulgi::make_game({
        .platform = platform,
        .screen = {1440, 900},
        .media = &media,
        .logger = {.log_dir = std::filesystem::temp_directory_path() / "seulgigotgan_bench_logs"},
        .seed = 1,
    });
  }

  Platform platform;
  SdlMedia media;
};

void prepare(Game& game, GameState state) {
  switch (state) {
    case GameState::MENU:
      break;
    case GameState::LICENSE:
      game.handle_event(KeyDownEvent{Key::I, false});
      break;
    case GameState::PLAYING:
    case GameState::FEEDBACK:
      game.handle_event(KeyDownEvent{Key::Space, false});
      if (state == GameState::FEEDBACK) {
        game.handle_event(KeyDownEvent{Key::Space, false});
      }
      break;
    case GameState::LEVEL_COMPLETE:
    case GameState::GAME_COMPLETE:
      game.handle_event(KeyDownEvent{Key::Space, false});
      game.summary_lines = {"이번 단계 점수 3 / 4"};
      game.state = state;
      break;
  }
}

void BM_Frame(benchmark::State& bench_state, GameState game_state) {
  Setup setup;
  auto game = setup.game();
  prepare(*game, game_state);
  for (auto _ : bench_state) {
    game->frame_draw();
  }
  game->_finish_session("stopped");
}

void BM_StartUp(benchmark::State& bench_state) {
  Setup setup;
  for (auto _ : bench_state) {
    auto game = setup.game();
    benchmark::DoNotOptimize(game.get());
  }
}

BENCHMARK_CAPTURE(BM_Frame, menu, GameState::MENU)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, playing, GameState::PLAYING)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, feedback, GameState::FEEDBACK)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, level_complete, GameState::LEVEL_COMPLETE)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, guide, GameState::LICENSE)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace seulgi

BENCHMARK_MAIN();
