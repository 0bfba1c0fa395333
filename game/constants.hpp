#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "surface.hpp"

namespace seulgi {

// Values that every screen, layout and timer of the game reads, and the situation bank.

struct ScreenSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(ScreenSize, ScreenSize) = default;
};

// Asks the desktop display mode; absent when the media library or the display cannot answer.
using DesktopSizeQuery = std::function<std::optional<ScreenSize>()>;

// 1440 x 900 in the browser build, else the desktop size less room for the window frame,
// within 1100..1440 by 740..900; a display that cannot be asked gives 1440 x 900.
ScreenSize get_optimal_screen_size(bool is_web, const DesktopSizeQuery& desktop_size);

// The small face on the smallest screen; no text is set smaller to make it fit.
inline constexpr int SMALLEST_FONT_SIZE = 28;

// Fixed once at start-up from the screen size.
struct DisplaySettings {
  int SCREEN_WIDTH = 1440;
  int SCREEN_HEIGHT = 900;
  int FONT_SIZE_LARGE = 67;
  int FONT_SIZE_MEDIUM = 49;
  int FONT_SIZE_SMALL = 34;

  static DisplaySettings for_screen(ScreenSize size);
};

inline constexpr int FPS = 60;
inline constexpr int FEEDBACK_DURATION = 72;

struct Palette {
  Color WHITE;
  Color BLACK;
  Color DARK_GRAY;
  Color BACKGROUND;
  Color PANEL_BORDER;
  Color SUCCESS;
  Color ERROR;
  Color ACCENT;
  Color HEADER;
};

inline constexpr Palette COLORS{
    .WHITE = {255, 255, 255},
    .BLACK = {52, 50, 44},
    .DARK_GRAY = {112, 108, 98},
    .BACKGROUND = {252, 250, 244},
    .PANEL_BORDER = {200, 180, 146},
    .SUCCESS = {98, 156, 92},
    .ERROR = {206, 100, 84},
    .ACCENT = {236, 182, 92},
    .HEADER = {148, 118, 72},
};

enum class GameState { MENU, PLAYING, FEEDBACK, LEVEL_COMPLETE, GAME_COMPLETE, LICENSE };

struct GameStateEntry {
  GameState state;
  std::string_view value;
};

inline constexpr std::array<GameStateEntry, 6> GAME_STATES{{
    {GameState::MENU, "menu"},
    {GameState::PLAYING, "playing"},
    {GameState::FEEDBACK, "feedback"},
    {GameState::LEVEL_COMPLETE, "level_complete"},
    {GameState::GAME_COMPLETE, "game_complete"},
    {GameState::LICENSE, "license"},
}};

constexpr std::string_view state_value(GameState state) {
  for (const auto& entry : GAME_STATES) {
    if (entry.state == state) {
      return entry.value;
    }
  }
  return {};
}

struct Situation {
  std::string_view q;
  std::string_view answer;
  std::array<std::string_view, 3> wrong;
};

inline constexpr std::array<Situation, 12> SITUATIONS{{
    {"약을 먹어야 하는데 자꾸 잊어버립니다. 어떻게 하면 좋을까요?",
     "식탁 위 잘 보이는 곳에 약을 두고 밥 먹은 뒤 바로 먹는다",
     {"생각날 때마다 한 번씩 먹는다", "약을 서랍에 넣어 둔다", "아플 때만 먹는다"}},
    {"냉장고에서 상한 냄새가 납니다. 먼저 무엇을 해야 할까요?",
     "안에 든 것을 꺼내 상한 것을 찾아 버린다",
     {"냉장고 문을 계속 열어 둔다", "냉장고를 끄고 그대로 둔다", "탈취제만 넣어 둔다"}},
    {"장을 보러 갔는데 지갑을 두고 왔습니다. 어떻게 할까요?",
     "집에 다시 가서 지갑을 가져온다",
     {"그냥 물건을 들고 나온다", "옆 사람에게 돈을 달라고 한다", "가게에서 기다린다"}},
    {"겨울에 수도가 얼어 물이 안 나옵니다. 어떻게 하면 좋을까요?",
     "수건을 감고 미지근한 물을 부어 천천히 녹인다",
     {"끓는 물을 바로 붓는다", "망치로 두드린다", "그냥 봄까지 기다린다"}},
    {"밤에 갑자기 전기가 나갔습니다. 먼저 무엇을 할까요?",
     "손전등을 켜고 두꺼비집을 살펴본다",
     {"촛불을 켜고 잠든다", "전등을 계속 켰다 껐다 한다", "밖으로 나가 기다린다"}},
    {"병원 예약 시간에 늦을 것 같습니다. 어떻게 하는 게 좋을까요?",
     "병원에 전화해서 늦는다고 미리 알린다",
     {"그냥 다음에 간다", "말없이 늦게 간다", "다른 병원으로 간다"}},
    {"손님이 갑자기 오신다고 합니다. 시간이 얼마 없습니다. 먼저 무엇을 할까요?",
     "앉을 자리를 치우고 마실 것을 준비한다",
     {"창문을 모두 닦는다", "장롱 안을 정리한다", "김장을 시작한다"}},
    {"은행에서 모르는 사람이 전화로 계좌 번호를 묻습니다. 어떻게 할까요?",
     "알려 주지 않고 전화를 끊은 뒤 은행에 직접 확인한다",
     {"일단 알려 준다", "비밀번호까지 알려 준다", "다시 걸어 달라고 한다"}},
    {"길에서 넘어져 무릎이 까졌습니다. 먼저 무엇을 할까요?",
     "깨끗한 물로 씻고 소독한 뒤 밴드를 붙인다",
     {"그냥 참고 걷는다", "흙을 털고 둔다", "뜨거운 물로 씻는다"}},
    {"가스 냄새가 조금 납니다. 어떻게 해야 할까요?",
     "불을 켜지 말고 창문을 열어 환기한 뒤 밸브를 잠근다",
     {"불을 켜서 확인한다", "선풍기를 켠다", "문을 모두 닫는다"}},
    {"우산이 없는데 비가 옵니다. 곧 그칠 것 같지 않습니다. 어떻게 할까요?",
     "비가 덜 올 때까지 안에서 기다리거나 우산을 산다",
     {"뛰어서 그냥 간다", "비를 맞으며 천천히 걷는다", "다른 사람 우산을 쓴다"}},
    {"밥을 하려는데 쌀이 떨어졌습니다. 어떻게 하면 좋을까요?",
     "가까운 가게에서 쌀을 사 온다",
     {"밥을 굶는다", "쌀이 생길 때까지 기다린다", "냄비만 씻어 둔다"}},
}};

inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int TRIALS_PER_LEVEL = 4;

struct LevelConfig {
  int option_count = 3;
};

LevelConfig get_level_config(int level_index);

}  // namespace seulgi
