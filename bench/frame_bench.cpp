// The desktop game's frames at 1440 x 900 under SDL's dummy video driver with the real fonts,
// against fills measured in the same run, each warmed in a loop of its own as the frames are:
// every screen's frame drawn in full against a fill of the whole frame (the budget holds for the
// worst screen), and a frame that moves the focus ring or the pointer's shade between two
// buttons against a fill of the rectangles it was drawn over. Usage: frame_bench
// [--budget=strict|gross|report] [Google Benchmark flags]
//   strict (the default) fails past the budget, gross only past twice the budget (for shared,
//   noisy machines), report never (for instrumented builds, whose ratios say nothing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_media.hpp"
#include "bench/budget.hpp"
#include "game/game.hpp"
#include "game/people_mode.hpp"

namespace seulgi {

namespace {

constexpr int W = 1440;
constexpr int H = 900;
// The worst screen's changed frame against a full-frame fill.
constexpr double FRAME_BUDGET = 3.0;
// A frame that moves the focus against a fill of what it drew over.
constexpr double MOVE_BUDGET = 3.0;
constexpr std::string_view CHANGED = "changed/";
constexpr std::string_view FILL = "fill/";
constexpr std::string_view MOVED = "moved/";
constexpr std::string_view MOVED_FILL = "moved_fill/";

struct Setup {
  Setup() : platform(current_platform_identifier()), media(platform) {}

  std::unique_ptr<Game> game() {
    return seulgi::make_game({
        .platform = platform,
        .screen = {W, H},
        .media = &media,
        .logger = {.log_dir = std::filesystem::temp_directory_path() / "seulgigotgan_bench_logs"},
        .seed = 1,
        .people = make_people_manager(),
        .screens = paint_screens,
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
    {"player_pick", GameState::PLAYER_PICK},
    {"people", GameState::PEOPLE},
    {"people_name", GameState::PEOPLE_NAME},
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
    case GameState::PLAYER_PICK:
      // Four players of the list's text, as a family's or a small group's.
      game.players = *PlayerList::parse(
          "seulgi-players 1\nnext 5\nplayer p1 0 김영희\nplayer p2 1 박철수\n"
          "player p3 2 이순자\nplayer p4 3 최민호\nend\n");
      show_player_pick(game, StartMode::game);
      break;
    case GameState::PEOPLE:
    case GameState::PEOPLE_NAME:
      game.handle_event(KeyDownEvent{Key::M, false});
      if (state == GameState::PEOPLE_NAME) {
        // The name entry as a carer typing a name sees it; the bench keeps no player list.
        game.state = state;
        lay_out_people_screen(game);
        game.handle_event(TextInputEvent{"김영"});
        game.handle_event(TextEditingEvent{"희", 1});
      }
      break;
  }
}

// A fill of the whole frame, in a loop of its own as the frames are drawn in theirs.
void full_fill(benchmark::State& bench_state) {
  Surface reference(W, H);
  for (auto _ : bench_state) {
    fill(reference, COLORS.BACKGROUND);
    benchmark::ClobberMemory();
  }
}

// A frame that differs from the one on screen everywhere: drawn in full and presented.
void changed_frame(benchmark::State& bench_state, GameState game_state) {
  Setup setup;
  auto game = setup.game();
  prepare(*game, game_state);
  // A screen's first frame opens the faces its texts are fitted in, once for the screen's life:
  // warmed first, as the fill it is held against is.
  game->frame_draw();
  for (auto _ : bench_state) {
    setup.media.window->repaint();
    game->frame_draw();
    benchmark::ClobberMemory();
  }
  game->_close_session();
}

// A question's frame after an input that moves something between its first two buttons, back
// and forth: only the input's frame is timed.
struct Move {
  const char* name;
  InputEvent (*to)(const Game& game, bool second);
};

constexpr Move MOVES[] = {
    {"focus",
     [](const Game&, bool second) -> InputEvent {
       return KeyDownEvent{second ? Key::Down : Key::Up, false};
     }},
    {"hover",
     [](const Game& game, bool second) -> InputEvent {
       const Rect& button = game.option_rects.at(second ? 1 : 0);
       return PointerMoveEvent{button.centerx(), button.centery()};
     }},
};

// The rectangles each move's frames were drawn over, for the fill it is held against.
std::map<std::string, std::vector<Rect>>& moved_rects() {
  static std::map<std::string, std::vector<Rect>> rects;
  return rects;
}

void moved_frame(benchmark::State& bench_state, const Move& move) {
  using Clock = std::chrono::steady_clock;
  Setup setup;
  auto game = setup.game();
  prepare(*game, GameState::PLAYING);
  bool second = true;
  for (int i = 0; i < 2; ++i, second = !second) {
    game->handle_event(move.to(*game, second));
    game->frame_draw();
  }
  for (auto _ : bench_state) {
    game->handle_event(move.to(*game, second));
    second = !second;
    const auto start = Clock::now();
    game->frame_draw();
    benchmark::ClobberMemory();
    bench_state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::int64_t area = 0;
  for (const Rect& r : setup.media.window->drawn_rects()) {
    area += std::int64_t{r.w} * r.h;
  }
  bench_state.counters["pixels"] = static_cast<double>(area);
  bench_state.counters["rects"] = static_cast<double>(setup.media.window->drawn_rects().size());
  moved_rects()[move.name] = setup.media.window->drawn_rects();
  game->_close_session();
}

// A fill of the rectangles the move's last frame was drawn over.
void moved_fill(benchmark::State& bench_state, const Move& move) {
  Surface reference(W, H);
  const std::vector<Rect> rects = moved_rects()[move.name];
  for (auto _ : bench_state) {
    for (const Rect& r : rects) {
      fill_rect(reference, r, COLORS.BACKGROUND);
    }
    benchmark::ClobberMemory();
  }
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
    benchmark::RegisterBenchmark((std::string(FILL) + screen.name).c_str(), full_fill)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(CHANGED) + screen.name).c_str(), changed_frame,
                                 screen.state)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Move& move : MOVES) {
    benchmark::RegisterBenchmark((std::string(MOVED) + move.name).c_str(), moved_frame, move)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(MOVED_FILL) + move.name).c_str(), moved_fill, move)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Screen& screen : SCREENS) {
    benchmark::RegisterBenchmark((std::string("unchanged/") + screen.name).c_str(), unchanged_frame,
                                 screen.state)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("start_up", start_up)->Unit(benchmark::kMillisecond);
}

// Each case's times (us) against its reference's, printed; the median ratio, or absent when
// either did not run.
std::optional<double> compare(const TimeCollector& collector, const std::string& label,
                              const std::string& name, const std::string& reference) {
  std::vector<double> times;
  for (const Timing& run : collector.timings(name)) {
    times.push_back(run.us);
  }
  std::vector<double> references;
  for (const Timing& run : collector.timings(reference)) {
    references.push_back(run.us);
  }
  if (times.empty() || references.empty() || spread(references).median <= 0) {
    return std::nullopt;
  }
  const double ratio = spread(times).median / spread(references).median;
  std::cout << "  " << label << ": frame " << spread(times) << " us, fill " << spread(references)
            << " us, ratio " << std::fixed << std::setprecision(2) << ratio << "x\n";
  return ratio;
}

using Ratios = std::vector<std::pair<std::string, double>>;

// The worst of the ratios against the budget; a failure when none ran, unless only reported.
int judge_worst(const Ratios& ratios, const std::string& what, double budget, BudgetMode mode) {
  if (ratios.empty()) {
    std::cerr << "frame_bench: no " << what << " ran; no budget to check\n";
    return mode == BudgetMode::report ? 0 : 1;
  }
  const auto worst = *std::max_element(ratios.begin(), ratios.end(),
                                       [](auto& a, auto& b) { return a.second < b.second; });
  return judge(std::cout, "worst " + what + " (" + worst.first + "), median ratio", worst.second,
               budget, mode);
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

  std::cout << "\nFrames at " << W << " x " << H << " drawn in full against a full-frame fill"
            << " (min / median / max of the runs)\n";
  Ratios screens;
  for (const Screen& screen : SCREENS) {
    if (const auto ratio = compare(collector, screen.name, std::string(CHANGED) + screen.name,
                                   std::string(FILL) + screen.name)) {
      screens.emplace_back(screen.name, *ratio);
    }
  }
  std::cout << "Frames that move something on a question against a fill of the rectangles they"
            << " were drawn over\n";
  Ratios moves;
  for (const Move& move : MOVES) {
    const auto& rects = moved_rects()[move.name];
    std::int64_t area = 0;
    for (const Rect& r : rects) {
      area += std::int64_t{r.w} * r.h;
    }
    const std::string label = std::string(move.name) + " (" + std::to_string(rects.size()) +
                              " rectangles, " + std::to_string(area) + " pixels)";
    if (const auto ratio = compare(collector, label, std::string(MOVED) + move.name,
                                   std::string(MOVED_FILL) + move.name)) {
      moves.emplace_back(move.name, *ratio);
    }
  }
  const int screens_status = judge_worst(screens, "screen", FRAME_BUDGET, *mode);
  const int moves_status = judge_worst(moves, "move", MOVE_BUDGET, *mode);
  return screens_status != 0 ? screens_status : moves_status;
}

}  // namespace seulgi

int main(int argc, char** argv) {
  return seulgi::run_frame_bench(argc, argv);
}
