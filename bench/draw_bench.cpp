#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

#include "game/constants.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"
#include "surface.hpp"

namespace seulgi {

// Per-frame cost of the play screen's drawing at 1440 x 900: four options, focus on the first.

namespace {

constexpr int W = 1440;
constexpr int H = 900;
constexpr Rect HEADER{20, 16, W - 40, 96};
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

void draw_play_screen(Surface& screen, FontFace& face) {
  fill(screen, COLORS.BACKGROUND);
  fill_rounded_rect(screen, HEADER, 18, COLORS.WHITE);
  outline_rounded_rect(screen, HEADER, 18, 2, COLORS.PANEL_BORDER);
  draw_panel(screen, BOARD, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
  for (const Rect& button : BUTTONS) {
    draw_button(screen, button, "", face, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
  }
  draw_rect_focus(screen, BUTTONS[0], COLORS.ACCENT);
}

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
  for (auto _ : state) {
    for (const Rect& button : BUTTONS) {
      draw_button(screen, button, "", face, COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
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
  Surface screen(W, H);
  NoTextFace face;
  draw_play_screen(screen, face);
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
// full coverage with soft edges between runs of empty background, as glyphs give.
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
    blit_text(screen, image, 230, 450);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TextBlit);

void BM_PlayScreenFrame(benchmark::State& state) {
  Surface screen(W, H);
  NoTextFace face;
  for (auto _ : state) {
    draw_play_screen(screen, face);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlayScreenFrame);

}  // namespace

}  // namespace seulgi

BENCHMARK_MAIN();
