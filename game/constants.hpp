#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "game/content_data.hpp"  // made at build time from game/content/*.json
#include "surface.hpp"

namespace seulgi {

// Values that every screen, layout and timer of the game reads. The situation bank
// (`SITUATIONS`), the counts (`TOTAL_LEVELS`, `TRIALS_PER_LEVEL`), the options per level and the
// browser's screen come from the content, through game/content_data.hpp.

// Asks the desktop display mode; absent when the media library or the display cannot answer.
using DesktopSizeQuery = std::function<std::optional<ScreenSize>()>;

// The content's logical screen (1440 x 900) in the browser build, else the room the desktop leaves
// for the window's pixels (its usable area less the window frame), at most the logical screen and
// never larger than that room; a display that cannot be asked gives the logical screen.
ScreenSize get_optimal_screen_size(bool is_web, const DesktopSizeQuery& desktop_size);

// The small face on the smallest screen; no text is set smaller to make it fit.
inline constexpr int SMALLEST_FONT_SIZE = 28;

// The player's text size: the normal one, or every text about a quarter larger.
enum class TextSize { NORMAL, LARGE };

// Derived from the window's size and the text size, again whenever either changes.
struct DisplaySettings {
  int SCREEN_WIDTH = LOGICAL_SCREEN.width;
  int SCREEN_HEIGHT = LOGICAL_SCREEN.height;
  int FONT_SIZE_LARGE = 67;
  int FONT_SIZE_MEDIUM = 49;
  int FONT_SIZE_SMALL = 34;
  int TEXT_PERCENT = 100;  // 125 for the large text size

  static DisplaySettings for_screen(ScreenSize size, TextSize text = TextSize::NORMAL);
  // A length that grows with the text, such as a button's height.
  int text_px(int length) const { return length * TEXT_PERCENT / 100; }
  // The top bar's height in the logical frame, which grows with its lines.
  int header_height() const { return text_px(96); }

  // A screen taller than the logical one shows the whole frame larger, by its height: a length
  // of the logical frame in this screen's pixels, and back.
  int px(int logical) const;
  int from_px(int pixels) const;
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
  // The answer messages' texts: darker shades of SUCCESS and ERROR, as the page's.
  Color SUCCESS_TEXT;
  Color ERROR_TEXT;
  // An answer button under the pointer, and the one pressed while its message shows.
  Color HOVER;
  Color PRESSED;
};

inline constexpr Palette COLORS{
    .WHITE = {255, 255, 255},
    .BLACK = {52, 50, 44},
    .DARK_GRAY = {112, 108, 98},
    .BACKGROUND = {252, 250, 244},
    // Outlines and the focus ring at least 3:1 against the background and white.
    .PANEL_BORDER = {161, 131, 81},
    .SUCCESS = {98, 156, 92},
    .ERROR = {206, 100, 84},
    .ACCENT = {184, 123, 21},
    .HEADER = {148, 118, 72},
    .SUCCESS_TEXT = {46, 94, 42},
    .ERROR_TEXT = {140, 47, 34},
    .HOVER = {253, 241, 214},
    .PRESSED = {247, 228, 190},
};

// The text colour of an answer message whose box is outlined in `outline`.
constexpr Color message_text_color(Color outline) {
  if (outline == COLORS.SUCCESS) {
    return COLORS.SUCCESS_TEXT;
  }
  return outline == COLORS.ERROR ? COLORS.ERROR_TEXT : outline;
}

enum class GameState {
  MENU,
  PLAYING,
  FEEDBACK,
  LEVEL_COMPLETE,
  GAME_COMPLETE,
  LICENSE,
  // The daily practice beside the game: a question, the same question answered with its
  // feedback, and the session's summary.
  PRACTICE_QUESTION,
  PRACTICE_ANSWERED,
  PRACTICE_SUMMARY,
  // "누가 하시나요?": the players of a shared device, one of whom is chosen before a game starts.
  PLAYER_PICK,
  // The desktop's list of players, and the entry of a player's name and colour.
  PEOPLE,
  PEOPLE_NAME,
};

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

inline constexpr std::array<GameStateEntry, 3> PRACTICE_STATES{{
    {GameState::PRACTICE_QUESTION, "practice_question"},
    {GameState::PRACTICE_ANSWERED, "practice_answered"},
    {GameState::PRACTICE_SUMMARY, "practice_summary"},
}};

inline constexpr std::array<GameStateEntry, 1> PLAYER_STATES{{
    {GameState::PLAYER_PICK, "player_pick"},
}};

// Desktop only: the page has a dialog of its own for the players and is never sent these.
inline constexpr std::array<GameStateEntry, 2> PEOPLE_STATES{{
    {GameState::PEOPLE, "people"},
    {GameState::PEOPLE_NAME, "people_name"},
}};

constexpr std::string_view state_value(GameState state) {
  for (const auto& table : {std::span<const GameStateEntry>(GAME_STATES),
                            std::span<const GameStateEntry>(PRACTICE_STATES),
                            std::span<const GameStateEntry>(PLAYER_STATES),
                            std::span<const GameStateEntry>(PEOPLE_STATES)}) {
    for (const auto& entry : table) {
      if (entry.state == state) {
        return entry.value;
      }
    }
  }
  return {};
}

// The practice's lengths the player can choose, in the order the menu's button cycles them, and
// the one a new player gets.
inline constexpr std::array<int, 3> PRACTICE_LENGTHS{6, 12, 20};
inline constexpr int DEFAULT_PRACTICE_LENGTH = 12;

// The length after `length` in the menu button's cycle; an unknown length goes to the default.
constexpr int next_practice_length(int length) {
  for (std::size_t i = 0; i < PRACTICE_LENGTHS.size(); ++i) {
    if (PRACTICE_LENGTHS[i] == length) {
      return PRACTICE_LENGTHS[(i + 1) % PRACTICE_LENGTHS.size()];
    }
  }
  return DEFAULT_PRACTICE_LENGTH;
}

constexpr bool is_practice_length(int length) {
  return std::find(PRACTICE_LENGTHS.begin(), PRACTICE_LENGTHS.end(), length) !=
         PRACTICE_LENGTHS.end();
}

struct LevelConfig {
  int option_count = 3;
};

// The options of the entry of `LEVEL_OPTIONS` that holds the level (the first one below it).
LevelConfig get_level_config(int level_index);

}  // namespace seulgi
