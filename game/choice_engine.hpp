#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "../input_event.hpp"
#include "../shared_session_logger.hpp"
#include "../surface.hpp"
#include "../web/overlay_capture.hpp"
#include "constants.hpp"
#include "host_page.hpp"
#include "language.hpp"
#include "levels.hpp"
#include "media.hpp"
#include "platform_utils.hpp"
#include "ui.hpp"

// The per-game settings a game of the family supplies.
struct GameSettings {
  std::string_view CAPTION;
  std::string_view SESSION_NAME;
  int OPTION_COLUMNS = 1;
};

// Everything the engine needs from outside, decided once at start-up.
struct GameEnvironment {
  Platform platform{current_platform_identifier()};
  DisplaySettings display;
  Media* media = nullptr;
  std::uint64_t seed = 0;  // seeds the level generator; from std::random_device in a real run
  SessionLoggerOptions logger;
  HostPage* page = nullptr;  // the browser build's host page; null on the desktop
};

// A positioned, styled text box that the browser build's page lays out over the canvas.
struct ContentBlock {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::string text;
  int fontSize = 0;
  int fontWeight = 800;
  std::string color;
  int paddingX = 0;
  int paddingY = 0;
  double lineHeight = 1.0;
  friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
};

struct ContentBlockStyle {
  int fontSize = 0;
  int fontWeight = 800;
  Color color;
  int paddingX = 0;
  int paddingY = 0;
  double lineHeight = 1.0;
};

std::string _css_color(Color value);
std::string _css_color(std::string_view value);

// Hooks around the game's own per-frame work, set once at start-up (the browser overlay).
struct FrameHooks {
  std::function<void()> before_update;
  std::function<void()> before_draw;
  std::function<void()> after_draw;
};

// The engine of the family of games that show one question and several options.
class ChoiceGame {
 public:
  ChoiceGame(const GameSettings& settings, GameEnvironment environment);
  virtual ~ChoiceGame();
  ChoiceGame(const ChoiceGame&) = delete;
  ChoiceGame& operator=(const ChoiceGame&) = delete;

  // Desktop frame loop; returns when the window has been closed.
  void run();
  // What one pass of either loop runs, with the installed hooks around update and draw.
  bool frame_handle_events() { return handle_events(); }
  void frame_update();
  void frame_draw();

  // Input (takes every pending event from the media library).
  bool handle_events();
  bool handle_event(const InputEvent& event);  // false for a window close
  void _pointer_pressed(Point pointer_pos);

  // Game flow.
  void _ensure_session_started();
  void _finish_session(const std::string& status);
  void start_level(int level_index);
  void _prepare_trial();
  void _layout(int option_count);
  void _set_feedback(std::string_view message_key, Color color);
  void _handle_choice(int option_index);
  void _advance_after_feedback();
  void _start_new_game();
  void _go_next_level();
  void update();

  // Drawing.
  void draw();
  void _draw_gameplay();
  void _draw_center_text(Rect rect, std::string_view text, FontFace& font, int font_size,
                         int weight = 800);
  void _reset_web_content_blocks();
  void _add_web_content_block(Rect rect, std::string_view text, const ContentBlockStyle& style);
  std::vector<ContentBlock> _build_web_content_blocks() const;

  const GameSettings settings;
  const Platform platform;
  const DisplaySettings display;
  Media& media;
  HostPage* page;

 private:
  std::unique_ptr<Window> window_;

 public:
  Surface& screen;
  std::unique_ptr<FrameClock> clock;
  LanguageManager language_manager;
  LevelManager level_manager;
  UIRenderer ui_renderer;
  GameState state = GameState::MENU;
  int feedback_timer = 0;
  std::string feedback_text;
  Color feedback_color = COLORS.SUCCESS;
  std::vector<Rect> option_rects;
  int keyboard_focus_index = 0;
  std::vector<std::string> summary_lines;
  int license_scroll_offset = 0;
  int total_score = 0;
  int total_trials = 0;
  bool pending_advance = false;
  SessionLogger session_logger;
  bool session_active = false;
  std::vector<ContentBlock> _web_content_blocks;
  Rect board_rect;
  Rect prompt_rect;

  // Browser build only: what the recording screen operations captured this frame.
  OverlayCapture overlay_capture;
  FrameHooks hooks;
};
