#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/bench_media.hpp"
#include "game/game.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"
#include "surface.hpp"
#include "web/web_dom_overlay.hpp"

namespace seulgi {

// Per-frame cost of the drawing primitives and of the browser build's play screen at 1440 x 900.

namespace {

constexpr int W = 1440;
constexpr int H = 900;
constexpr Rect BOARD{160, 130, 1120, 280};
constexpr std::array<Rect, 4> BUTTONS{{
    {160, 436, 1120, 88},
    {160, 548, 1120, 88},
    {160, 660, 1120, 88},
    {160, 772, 1120, 88},
}};

// The buttons with empty labels, as the browser build draws them.
class NoTextFace : public FontFace {
 public:
  int size() const override { return 49; }
  int measure(std::string_view) const override { return 0; }
  int line_skip() const override { return 61; }
  std::shared_ptr<const TextImage> render(std::string_view, Color color) override {
    return std::make_shared<TextImage>(TextImage{0, 0, color, {}});
  }
};

// The browser build's game with its overlay installed, under SDL's dummy video driver, on a
// question of the last level (four options, focus on the first): the canvas's part of a frame.
class BrowserPlayScreen {
 public:
  BrowserPlayScreen() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    game_ = make_game({
        .platform = platform_,
        .screen = {W, H},
        .media = &media_,
        .logger = {.log_dir = std::filesystem::temp_directory_path() / "seulgigotgan_bench_logs"},
        .seed = 1,
    });
    apply_web_dom_overlay(*game_, "tollen_50");
    game_->start_level(TOTAL_LEVELS - 1);
  }
  ~BrowserPlayScreen() { game_->_finish_session("stopped"); }

  Game& game() { return *game_; }
  // Draws the next frame in full, as a frame that changed is.
  void draw_changed_frame() {
    media_.window->repaint();
    game_->frame_draw();
  }

 private:
  Platform platform_{"emscripten"};
  BenchMedia media_{platform_};
  std::unique_ptr<Game> game_;
};

void BM_FullFill(benchmark::State& state) {
  Surface screen(W, H);
  for (auto _ : state) {
    fill(screen, COLORS.BACKGROUND);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullFill);

void BM_BoardPanel(benchmark::State& state) {
  Surface screen(W, H);
  for (auto _ : state) {
    draw_panel(screen, BOARD, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BoardPanel);

void BM_FourButtons(benchmark::State& state) {
  Surface screen(W, H);
  NoTextFace face;
  FaceFamily faces(face, face.size(), nullptr);
  LabelMemo memo;
  for (auto _ : state) {
    for (const Rect& button : BUTTONS) {
      draw_button(screen, button, "", faces, memo, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FourButtons);

void BM_FocusRing(benchmark::State& state) {
  Surface screen(W, H);
  for (auto _ : state) {
    draw_rect_focus(screen, BUTTONS[0], COLORS.ACCENT);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FocusRing);

// The summary layer over a drawn play screen (long runs of one colour).
void BM_LayerBlend(benchmark::State& state) {
  BrowserPlayScreen play;
  play.draw_changed_frame();
  const Surface& drawn = play.game().screen;
  Surface screen(W, H);
  for (int y = 0; y < H; ++y) {
    std::copy(drawn.row(y), drawn.row(y) + W, screen.row(y));
  }
  for (auto _ : state) {
    blend_layer(screen, COLORS.WHITE, 215);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LayerBlend);

// Worst case: every pixel differs from its neighbour. Alpha 0 leaves the noise in place, so each
// pass takes the full per-pixel path.
void BM_LayerBlendNoise(benchmark::State& state) {
  Surface screen(W, H);
  std::mt19937 random(7);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      screen.row(y)[x] = random() & 0xFFFFFF;
    }
  }
  for (auto _ : state) {
    blend_layer(screen, COLORS.WHITE, 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LayerBlendNoise);

// A line of anti-aliased text of the medium face's size, about 40 characters wide: strokes of
// full coverage with soft edges between runs of empty background, as glyphs give. Each pass
// draws it on its plain panel afresh, as a frame does (the panel's fill is part of the figure).
void BM_TextBlit(benchmark::State& state) {
  Surface screen(W, H);
  fill(screen, COLORS.WHITE);
  TextImage image{980, 61, COLORS.BLACK, {}};
  constexpr std::array<std::uint8_t, 24> STROKES{0, 0, 0, 0, 0,  0,   40,  190, 255, 255, 255, 120,
                                                 0, 0, 0, 0, 90, 255, 255, 200, 30,  0,   0,   0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool ink_row = y > 10 && y < 52;
      image.alpha.push_back(ink_row ? STROKES[(x + 7 * y) % STROKES.size()] : 0);
    }
  }
  for (auto _ : state) {
    fill_rect(screen, {230, 450, image.width, image.height}, COLORS.WHITE);
    blit_text(screen, image, 230, 450);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextBlit);

void BM_PlayScreenFrame(benchmark::State& state) {
  BrowserPlayScreen play;
  for (auto _ : state) {
    play.draw_changed_frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlayScreenFrame);

}  // namespace

}  // namespace seulgi

BENCHMARK_MAIN();
