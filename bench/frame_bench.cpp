// The desktop game's frames at 1440 x 900 under SDL's dummy video driver with the real fonts,
// against a fill of the whole frame measured in the same run, with the budget for the worst
// screen. Usage: frame_bench [--budget=strict|gross|report] [Google Benchmark flags]
//   strict (the default) fails past the budget, gross only past twice the budget (for shared,
//   noisy machines), report never (for instrumented builds, whose ratios say nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_media.hpp"
#include "bench/budget.hpp"
#include "game/game.hpp"

namespace seulgi {

namespace {

constexpr int W = 1440;
constexpr int H = 900;
// The worst screen's changed frame against a full-frame fill.
constexpr double FRAME_BUDGET = 3.0;
constexpr std::string_view CHANGED = "changed/";
constexpr const char* FILL_COUNTER = "fill_us";

struct Setup {
  Setup() : platform(current_platform_identifier()), media(platform) {}

  std::unique_ptr<Game> game() {
    return seulgi::make_game({
        .platform = platform,
        .screen = {W, H},
        .media = &media,
        .logger = {.log_dir = std::filesystem::temp_directory_path() / "seulgigotgan_bench_logs"},
        .seed = 1,
    });
  }

  Platform platform;
  BenchMedia media;
};

struct Screen {
  const char* name;
  GameState state;
};

constexpr Screen SCREENS[] = {
    {"menu", GameState::MENU},
    {"question", GameState::PLAYING},
    {"feedback", GameState::FEEDBACK},
    {"level_summary", GameState::LEVEL_COMPLETE},
    {"game_summary", GameState::GAME_COMPLETE},
    {"guide", GameState::LICENSE},
    {"practice_question", GameState::PRACTICE_QUESTION},
    {"practice_feedback", GameState::PRACTICE_ANSWERED},
    {"practice_summary", GameState::PRACTICE_SUMMARY},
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
      game.summary_lines = {std::string(LEVEL_SCORE_TEXT) + " 3 / 4"};
      game.state = state;
      break;
    case GameState::PRACTICE_QUESTION:
    case GameState::PRACTICE_ANSWERED:
    case GameState::PRACTICE_SUMMARY:
      game.set_practice_length(PRACTICE_LENGTHS.front());
      game.handle_event(KeyDownEvent{Key::P, false});
      while (game.state != state) {
        game.handle_event(KeyDownEvent{Key::Space, false});
      }
      break;
  }
}

// A frame that differs from the one on screen: drawn in full and presented. Each is timed right
// after a full-frame fill, so that both meet the same load on a shared machine; the ratio of the
// two is the figure held against the budget.
void changed_frame(benchmark::State& bench_state, GameState game_state) {
  using Clock = std::chrono::steady_clock;
  Setup setup;
  auto game = setup.game();
  prepare(*game, game_state);
  Surface reference(W, H);
  Clock::duration fills{};
  for (auto _ : bench_state) {
    const auto start = Clock::now();
    fill(reference, COLORS.BACKGROUND);
    benchmark::ClobberMemory();
    const auto filled = Clock::now();
    setup.media.window->repaint();
    game->frame_draw();
    benchmark::ClobberMemory();
    const auto drawn = Clock::now();
    fills += filled - start;
    bench_state.SetIterationTime(std::chrono::duration<double>(drawn - filled).count());
  }
  bench_state.counters[FILL_COUNTER] = benchmark::Counter(
      std::chrono::duration<double, std::micro>(fills).count(), benchmark::Counter::kAvgIterations);
  game->_close_session();
}

// A frame the same as the one on screen, as almost every frame of a waiting game is.
void unchanged_frame(benchmark::State& bench_state, GameState game_state) {
  Setup setup;
  auto game = setup.game();
  prepare(*game, game_state);
  game->frame_draw();
  for (auto _ : bench_state) {
    game->frame_draw();
  }
  game->_close_session();
}

void start_up(benchmark::State& bench_state) {
  Setup setup;
  for (auto _ : bench_state) {
    auto game = setup.game();
    benchmark::DoNotOptimize(game.get());
  }
}

void register_cases() {
  for (const Screen& screen : SCREENS) {
    benchmark::RegisterBenchmark((std::string(CHANGED) + screen.name).c_str(), changed_frame,
                                 screen.state)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Screen& screen : SCREENS) {
    benchmark::RegisterBenchmark((std::string("unchanged/") + screen.name).c_str(), unchanged_frame,
                                 screen.state)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("start_up", start_up)->Unit(benchmark::kMillisecond);
}

}  // namespace

int run_frame_bench(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const auto mode = take_budget_mode(argc, argv);
  if (!mode) {
    std::cerr << "frame_bench: --budget takes strict, gross or report\n";
    return 2;
  }
  std::vector<char*> args = with_default_repetitions(argc, argv);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 2;
  }
  register_cases();
  TimeCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::cout << "\nChanged frames at " << W << " x " << H << " against a full-frame fill timed"
            << " just before each (min / median / max of the runs)\n";
  std::vector<std::pair<std::string, double>> ratios;
  for (const Screen& screen : SCREENS) {
    std::vector<double> frames;
    std::vector<double> fills;
    std::vector<double> each;
    for (const Timing& run : collector.timings(std::string(CHANGED) + screen.name)) {
      const auto fill_us = run.counters.find(FILL_COUNTER);
      if (fill_us != run.counters.end() && fill_us->second > 0) {
        frames.push_back(run.us);
        fills.push_back(fill_us->second);
        each.push_back(run.us / fill_us->second);
      }
    }
    if (each.empty()) {
      continue;
    }
    std::cout << "  " << screen.name << ": frame " << spread(frames) << " us, fill "
              << spread(fills) << " us, ratio " << spread(each, 2) << "x\n";
    ratios.emplace_back(screen.name, spread(each).median);
  }
  if (ratios.empty()) {
    std::cerr << "frame_bench: no screen's frame ran; no budget to check\n";
    return *mode == BudgetMode::report ? 0 : 1;
  }
  const auto worst = *std::max_element(ratios.begin(), ratios.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
  return judge(std::cout, "worst screen (" + worst.first + "), median ratio", worst.second,
               FRAME_BUDGET, *mode);
}

}  // namespace seulgi

int main(int argc, char** argv) {
  return seulgi::run_frame_bench(argc, argv);
}
