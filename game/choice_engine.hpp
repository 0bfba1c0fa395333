#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "answer_log.hpp"
#include "game/constants.hpp"
#include "game/host_page.hpp"
#include "game/language.hpp"
#include "game/levels.hpp"
#include "game/media.hpp"
#include "game/overlay_capture.hpp"
#include "game/people_manager.hpp"
#include "game/people_mode.hpp"
#include "game/platform_utils.hpp"
#include "game/player_pick.hpp"
#include "game/player_records.hpp"
#include "game/player_store.hpp"
#include "game/players.hpp"
#include "game/practice_mode.hpp"
#include "game/practice_records.hpp"
#include "game/practice_store.hpp"
#include "game/ui.hpp"
#include "input_event.hpp"
#include "shared_session_logger.hpp"
#include "surface.hpp"

namespace seulgi {

// The per-game settings a game of the family supplies.
struct GameSettings {
  std::string_view CAPTION;
  std::string_view SESSION_NAME;
  int OPTION_COLUMNS = 1;
};

// Everything the engine needs from outside, decided once at start-up.
struct GameEnvironment {
  Platform platform;
  DisplaySettings display;
  Media* media = nullptr;
  std::uint64_t seed = 0;  // seeds the level generator; from the system's entropy in a real run
  SessionLoggerOptions logger;
  HostPage* page = nullptr;  // the browser build's host page; null on the desktop
  TextSize text_size = TextSize::NORMAL;
  // Keeps a text size the player chose for the next session (the desktop's settings file).
  std::function<void(TextSize)> keep_text_size;
  // The practice's length, one of PRACTICE_LENGTHS, and where a new choice is kept.
  int practice_length = DEFAULT_PRACTICE_LENGTH;
  std::function<void(int)> keep_practice_length;
  // Where the practice's state is kept between sessions; null: in memory only.
  std::shared_ptr<PracticeStore> practice_store;
  // The players of a shared device and where each one's records go. Without either, or while
  // the list holds nobody, every record goes where `logger` and `practice_store` say.
  std::shared_ptr<PlayerStore> players;
  PlayerRecordsFor player_records;
  // The practice's questions; null: this build's own (game/question_bank.hpp).
  std::shared_ptr<QuestionBank> question_bank;
  // The desktop's "사람 관리"; null: none (the browser's page has a dialog of its own).
  std::shared_ptr<PeopleManager> people;
  // The screens' sink for the game's renderer: the desktop's painting (paint_screens); null:
  // none until the browser overlay puts its recorder in place.
  std::function<std::unique_ptr<ScreenSink>(UIRenderer&)> screens;
};

// Hooks around the game's own per-frame work, set once at start-up (the browser overlay).
struct FrameHooks {
  std::function<void()> before_update;
  std::function<void()> before_draw;
  std::function<void()> after_draw;
};

// The states in which a question is on screen.
bool is_play_state(GameState state);

// The engine of the family of games that show one question and several options.
class ChoiceGame {
 public:
  ChoiceGame(const GameSettings& settings, GameEnvironment environment);
  virtual ~ChoiceGame();
  ChoiceGame(const ChoiceGame&) = delete;
  ChoiceGame& operator=(const ChoiceGame&) = delete;

  // Desktop frame loop; returns when the window has been closed.
  void run();
  // One pass of either build's loop: input, update and draw with the installed hooks, then the
  // clock. False once the window has been closed; that pass still runs to its end.
  bool run_frame();
  // The update and the draw of a pass, each with its hooks.
  void frame_update();
  void frame_draw();

  // Input (takes every pending event from the media library).
  bool handle_events();
  bool handle_event(const InputEvent& event);  // false for a window close
  void _pointer_pressed(Point pointer_pos);

  // Game flow.
  void _ensure_session_started();
  void _finish_session(const std::string& status);
  // The program is ending: the open session (the game's or the practice's) is finished as
  // "stopped" and nothing is kept.
  void _close_session();
  // The game's or the practice's session is open.
  bool any_session_active() const { return session_active || practice().active(); }
  // Takes the logger's notice on the next menu or summary screen and drops it when that screen
  // is left, so that it is seen once.
  void _update_records_notice();
  void start_level(int level_index);
  void _prepare_trial();
  void _layout(int option_count);
  // The board's height for two lines of the current question, or all of its lines, at
  // `text_width`.
  int _question_board_height(int text_width) const;
  void _set_feedback(std::string_view message_key, Color color);
  void _handle_choice(int option_index);
  void _advance_after_feedback();
  void _start_new_game();
  // Starts the game or the practice as the player of this device: with two players or more,
  // "누가 하시나요?" asks first.
  void request_start(StartMode mode);
  // The player of that id (one of `players`) chosen: first in the list from now on, and the
  // mode asked for started as them.
  void start_as(const std::string& id);
  void _start_mode(StartMode mode);
  // Reads the list of players again (another place may have changed it) and, while no session is
  // open, takes the records of the one who played last, or those without players.
  void reload_players();
  // Writes the records of the player of that id from now on ("": those without players); only
  // while no session is open. False when they could not be taken.
  bool use_player(const std::string& id);
  const std::string& player_id() const { return player_id_; }
  // `players` as the store holds them; none when there is no store or its text is damaged.
  void _read_players();
  void _go_next_level();
  void _go_menu();
  void update();

  // Drawing.
  void draw();
  void _draw_gameplay();
  // The right answer's tick, and a wrong answer's cross on the button pressed.
  void _draw_answer_marks(int correct_index);
  void _draw_center_text(Rect rect, std::string_view text, FontFace& font, int font_size,
                         int weight = 800);
  void _reset_web_content_blocks();
  void _add_web_content_block(Rect rect, std::string_view text, const ContentBlockStyle& style);
  std::vector<ContentBlock> _build_web_content_blocks() const;

  // Lays the screen out again when the window's pixels no longer have the size of `display`.
  void _follow_window_size();
  // Takes the display settings of the window's size and the text size, and lays out again.
  void _apply_display();
  // The player's choice of text size, kept for the next session.
  void set_text_size(TextSize size);
  // The menu's button that switches the text size (drawn on the desktop; the page has its own).
  Rect _text_size_button_rect() const;
  void _draw_text_size_button();
  // The player's choice of practice length, kept for the next session.
  void set_practice_length(int length);
  // A rectangle of the logical frame in the screen's pixels.
  Rect _to_screen(Rect logical) const;

  const GameSettings settings;
  const Platform platform;
  DisplaySettings display;  // follows the window's size and the text size
  TextSize text_size;
  int practice_length;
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
  // The ring shows once a key has moved or used the focus in this question, as a browser's
  // :focus-visible does: a pointer or touch player never sees it on an answer not pressed.
  bool focus_visible = false;
  // The answer given to the question on screen, marked while its message shows.
  std::optional<int> answered_index;
  // Where the pointer is over the window, for the answer button under it.
  std::optional<Point> pointer_position;
  std::vector<std::string> summary_lines;
  int license_scroll_offset = 0;
  // The players as last read; empty when there are none or their list cannot be read.
  PlayerList players;
  PlayerPickScreen player_pick;
  int total_score = 0;
  int total_trials = 0;
  bool pending_advance = false;
  bool session_active = false;

 private:
  // The records of the player playing (or of no player): the game's session file, every answer
  // of either mode, a row each, and the practice's, all in one folder.
  struct Records {
    Records(std::string_view session_name, const SessionLoggerOptions& logger,
            std::shared_ptr<PracticeStore> store, std::uint64_t seed,
            std::shared_ptr<QuestionBank> bank);
    SessionLogger session;
    AnswerLog answers;
    PracticeRecords practice;
  };
  static std::unique_ptr<Records> _make_records(std::string_view session_name,
                                                const PlayerRecords& records, std::uint64_t seed,
                                                std::shared_ptr<QuestionBank> bank);

  LocalClock records_clock_;
  LocalTime question_shown_at_{};
  std::uint64_t seed_;
  std::shared_ptr<QuestionBank> question_bank_;
  PlayerRecords no_player_records_;
  std::shared_ptr<PlayerStore> player_store_;
  PlayerRecordsFor player_records_;
  std::shared_ptr<PeopleManager> people_;
  std::string player_id_;
  std::unique_ptr<Records> records_;

 public:
  SessionLogger& session_logger() { return records_->session; }
  AnswerLog& answer_log() { return records_->answers; }
  PracticeRecords& practice() { return records_->practice; }
  const PracticeRecords& practice() const { return records_->practice; }
  PracticeScreen practice_screen;
  // Where the list of players is kept; null without a folder for records.
  PlayerStore* player_store() const { return player_store_.get(); }
  PeopleScreen people_screen;
  std::string records_notice;  // shown at the head of `records_notice_screen` while not empty
  GameState records_notice_screen = GameState::MENU;
  std::vector<ContentBlock> _web_content_blocks;
  Rect board_rect;
  Rect prompt_rect;

 private:
  std::function<void(TextSize)> keep_text_size_;
  std::function<void(int)> keep_practice_length_;

 public:
  // Browser build only: what the recording screen operations captured this frame.
  OverlayCapture overlay_capture;
  FrameHooks hooks;
};

}  // namespace seulgi
