/*
 * Runs the game as a state machine: each frame takes the input, updates, draws the screen of the
 * current state and waits for the clock. A choice moves PLAYING to FEEDBACK, and a timer counted
 * in frames leads on to the next question or a summary. The practice, player and people screens
 * are handled by other modules, which get the game itself and share its state. Records belong to
 * one player at a time and are swapped whole, only while no session is active. The layout is
 * computed in a logical frame and scaled to the window, and must be redone whenever the window,
 * text size or question changes.
 */
#include "game/choice_engine.hpp"

#include <algorithm>
#include <cassert>
#include <climits>
#include <utility>

#include "game/answer_mark.hpp"
#include "game/practice_mode.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"

namespace seulgi {

namespace {

// Platform preparation and the media library's start come before the window exists.
std::unique_ptr<Window> prepare_and_open_window(const Platform& platform, Media& media,
                                                const DisplaySettings& display,
                                                std::string_view caption) {
  setup_platform_environment(platform);
  media.start();
  return media.open_window(display.SCREEN_WIDTH, display.SCREEN_HEIGHT, !platform.IS_WEB_PLATFORM,
                           caption);
}

// The play screen's frame: the board's top, its full height and inner padding, the space
// between it and the first button, and the room kept free under the last button.
constexpr int BOARD_TOP = 130;
constexpr int BOARD_HEIGHT = 280;
constexpr int BOARD_PADDING = 28;
constexpr int OPTIONS_BELOW_BOARD = 26;
constexpr int SCREEN_MARGIN = 8;
// Buttons keep this height while the board can give up room, and never shrink below the
// smaller one; gaps never below the smallest.
constexpr int MIN_FULL_BUTTON = 88;
constexpr int MIN_BUTTON = 64;
// The least gap _layout falls back to once the buttons are already at MIN_BUTTON.
constexpr int MIN_GAP = 8;

// The practice's session file and the answers go in the folder the game's session file went to.
// Without a folder the game's log has said once that no record can be kept; the others, whose
// records share that fate, say nothing more.
SessionLoggerOptions _beside(SessionLoggerOptions options, const std::filesystem::path& folder) {
  options.log_dir = folder;
  options.quiet = folder.empty();
  return options;
}

// The 1-based number in the content of the situation that `prompt` asks; no two ask the same.
int _situation_number(const std::string& prompt) {
  // Matches by the question's text, so rewording is harmless but reordering SITUATIONS changes the
  // numbers written from then on. The 0 for no match is a number parse_answers refuses.
  for (std::size_t i = 0; i < SITUATIONS.size(); ++i) {
    if (SITUATIONS[i].q == prompt) {
      return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

}  // namespace

bool is_play_state(GameState state) {
  return state == GameState::PLAYING || state == GameState::FEEDBACK;
}

// Members are initialized in the order the class declares them, whatever the order here. window_
// needs settings, platform, display and media before it, records_clock_ must copy the clock before
// the logger is moved into no_player_records_, and player_store_ must test player_records before
// that is moved away.
ChoiceGame::ChoiceGame(const GameSettings& game_settings, GameEnvironment environment)
    : settings(game_settings),
      platform(std::move(environment.platform)),
      display(environment.display),
      text_size(environment.text_size),
      practice_length(environment.practice_length),
      media(*environment.media),
      page(environment.page),
      window_(prepare_and_open_window(platform, media, display, settings.CAPTION)),
      screen(window_->surface()),
      clock(media.make_clock()),
      level_manager(std::mt19937_64(environment.seed)),
      ui_renderer(screen, language_manager, display,
                  [this](int size) { return media.load_font(size); }),
      records_clock_(environment.logger.clock),
      seed_(environment.seed),
      question_bank_(std::move(environment.question_bank)),
      no_player_records_{std::move(environment.logger), std::move(environment.practice_store)},
      player_store_(environment.player_records ? std::move(environment.players) : nullptr),
      player_records_(std::move(environment.player_records)),
      people_(std::move(environment.people)),
      keep_text_size_(std::move(environment.keep_text_size)),
      keep_practice_length_(std::move(environment.keep_practice_length)) {
  // The replacement screens are built from ui_renderer, so this has to wait until the renderer
  // exists.
  if (environment.screens) {
    ui_renderer.replace_screens(environment.screens(ui_renderer));
  }
  people_screen.record_folders = {no_player_records_.logger.log_dir,
                                  no_player_records_.logger.fallback_dir};
  _read_players();
  const Player* last = players.players().empty() ? nullptr : &players.players().front();
  if (last != nullptr) {
    player_id_ = last->id;
  }
  // Players are read only through player_store_, which is kept only when player_records was given;
  // that is why player_records_ can be called here without a test.
  records_ = _make_records(settings.SESSION_NAME,
                           last != nullptr ? player_records_(last->id) : no_player_records_, seed_,
                           question_bank_);
}

// The session logger comes first because its log_dir() decides the folder of the other two, and
// the answers come before the practice, which is handed them. The class has to declare the three
// in that order.
ChoiceGame::Records::Records(std::string_view session_name, const SessionLoggerOptions& logger,
                             std::shared_ptr<PracticeStore> store, std::uint64_t seed,
                             std::shared_ptr<QuestionBank> bank)
    : session(std::string(session_name), logger),
      answers("answers.csv", std::string(answers_header()), _beside(logger, session.log_dir())),
      practice(_beside(logger, session.log_dir()), std::move(store), answers, seed,
               std::move(bank)) {}

std::unique_ptr<ChoiceGame::Records> ChoiceGame::_make_records(std::string_view session_name,
                                                               const PlayerRecords& records,
                                                               std::uint64_t seed,
                                                               std::shared_ptr<QuestionBank> bank) {
  return std::make_unique<Records>(session_name, records.logger, records.practice_store, seed,
                                   std::move(bank));
}

ChoiceGame::~ChoiceGame() = default;

void ChoiceGame::run() {
  while (run_frame()) {
  }
  media.quit();
}

// The frame in which the program is asked to end is still updated and drawn; the false result
// stops run() only after it.
bool ChoiceGame::run_frame() {
  const bool running = handle_events();
  frame_update();
  frame_draw();
  clock->tick(FPS);
  return running;
}

void ChoiceGame::frame_update() {
  if (hooks.before_update) {
    hooks.before_update();
  }
  update();
}

void ChoiceGame::frame_draw() {
  if (hooks.before_draw) {
    hooks.before_draw();
  }
  draw();
  if (hooks.after_draw) {
    hooks.after_draw();
  }
}

// ---- Input ----

bool ChoiceGame::handle_events() {
  // The layout follows a resize before any event is handled, so that a press is tested against
  // buttons laid out for the current size.
  _follow_window_size();
  while (std::optional<InputEvent> event = media.poll_event()) {
    // Events still queued behind a quit are left unread.
    if (!handle_event(*event)) {
      return false;
    }
  }
  return true;
}

bool ChoiceGame::handle_event(const InputEvent& event) {
  if (std::holds_alternative<QuitEvent>(event)) {
    _close_session();
    return false;
  }
  if (const auto* key_down = std::get_if<KeyDownEvent>(&event)) {
    // A held key acts once.
    if (key_down->repeat) {
      return true;
    }
    // The first handler that returns true keeps the key from those after it and from the game's
    // own keys below, so the order decides who gets a key that several could use.
    if (player_pick_key(*this, key_down->key) || (people_ && people_->key(*this, key_down->key)) ||
        practice_key(*this, key_down->key)) {
      return true;
    }
    switch (key_down->key) {
      case Key::I:
        if (state == GameState::MENU) {
          state = GameState::LICENSE;
        }
        break;
      case Key::Escape:
        if (state == GameState::LICENSE) {
          state = GameState::MENU;
        } else if (is_play_state(state) || state == GameState::LEVEL_COMPLETE) {
          // A level summary is left as the page's dialog is left with its menu button.
          _go_menu();
        }
        break;
      case Key::Left:
      case Key::Right:
      case Key::Up:
      case Key::Down:
        if (state == GameState::PLAYING) {
          // Moving the focus also makes it visible; it stays hidden after each new question until
          // a key is used.
          keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, key_down->key);
          focus_visible = true;
        }
        break;
      case Key::Space:
      case Key::Return:
        if (state == GameState::MENU) {
          request_start(StartMode::game);
        } else if (state == GameState::PLAYING) {
          focus_visible = true;
          _handle_choice(keyboard_focus_index);
        } else if (state == GameState::LEVEL_COMPLETE) {
          _go_next_level();
        } else if (state == GameState::GAME_COMPLETE) {
          state = GameState::MENU;
        }
        break;
      // Keys without a use here are listed instead of falling under a default, so a compiler that
      // checks enum switches can point out a newly added key.
      case Key::KeypadEnter:
      case Key::P:
      case Key::R:
      case Key::M:
      case Key::Tab:
      case Key::Backspace:
      case Key::Digit1:
      case Key::Digit2:
      case Key::Digit3:
      case Key::Digit4:
      case Key::Digit5:
      case Key::Digit6:
      case Key::Digit7:
      case Key::Digit8:
      case Key::Digit9:
      case Key::Other:
        break;
    }
    return true;
  }
  // Typed text matters only to the people screens; without them it is dropped.
  if (std::holds_alternative<TextInputEvent>(event) ||
      std::holds_alternative<TextEditingEvent>(event)) {
    if (people_) {
      people_->text(*this, event);
    }
    return true;
  }
  // A left click and a finger both become one press, so the screens below handle a single kind.
  // Other mouse buttons leave it empty and do nothing.
  std::optional<PressEvent> press;
  if (const auto* button = std::get_if<MouseButtonDownEvent>(&event)) {
    if (button->button == MouseButton::Left) {
      press = PressEvent{Point{button->x, button->y}, std::nullopt, std::nullopt};
    }
  } else if (const auto* finger = std::get_if<FingerDownEvent>(&event)) {
    press = PressEvent{std::nullopt, finger->x, finger->y};
  } else if (const auto* moved = std::get_if<PointerMoveEvent>(&event)) {
    pointer_position = Point{moved->x, moved->y};
  } else if (std::holds_alternative<PointerLeaveEvent>(event)) {
    pointer_position.reset();
  } else if (const auto* wheel = std::get_if<MouseWheelEvent>(&event)) {
    if (state == GameState::LICENSE) {
      // Wide arithmetic: a page or driver may report any wheel amount.
      const long long offset = static_cast<long long>(license_scroll_offset) - wheel->y;
      // Scrolling stops at the top: offset 2 with a wheel amount of 3 gives -1, held at 0. The
      // upper bound here only keeps the value within an int, not within the text's length.
      license_scroll_offset = static_cast<int>(std::clamp<long long>(offset, 0, INT_MAX));
    }
  }
  if (press) {
    // The press may map to no position, and is then ignored.
    if (const std::optional<Point> position = get_touch_pos(*press, screen, platform, page)) {
      _pointer_pressed(*position);
    }
  }
  return true;
}

void ChoiceGame::_pointer_pressed(Point pointer_pos) {
  switch (state) {
    case GameState::MENU:
      // The desktop's setting buttons and the practice's act on their own; a press anywhere
      // else starts the game.
      if (!platform.IS_WEB_PLATFORM &&
          _text_size_button_rect().contains(pointer_pos.x, pointer_pos.y)) {
        // Each press switches between the two sizes: LARGE goes to NORMAL, and anything else goes
        // to LARGE.
        set_text_size(text_size == TextSize::LARGE ? TextSize::NORMAL : TextSize::LARGE);
      } else if (platform.IS_WEB_PLATFORM ||
                 (!practice_menu_pressed(*this, pointer_pos) &&
                  !(people_ && people_->menu_pressed(*this, pointer_pos)))) {
        request_start(StartMode::game);
      }
      break;
    case GameState::PLAYING:
      for (std::size_t i = 0; i < option_rects.size(); ++i) {
        if (option_rects[i].contains(pointer_pos.x, pointer_pos.y)) {
          // The focus follows the pressed button, so that a focus ring already visible does not
          // stay behind on another one.
          keyboard_focus_index = static_cast<int>(i);
          _handle_choice(static_cast<int>(i));
          break;
        }
      }
      break;
    case GameState::LEVEL_COMPLETE:
      _go_next_level();
      break;
    case GameState::GAME_COMPLETE:
    case GameState::LICENSE:
      state = GameState::MENU;
      break;
    // Presses during the message are dropped, so a double press cannot answer the next question by
    // accident.
    case GameState::FEEDBACK:
      break;
    case GameState::PRACTICE_QUESTION:
    case GameState::PRACTICE_ANSWERED:
    case GameState::PRACTICE_SUMMARY:
      practice_pressed(*this, pointer_pos);
      break;
    case GameState::PLAYER_PICK:
      player_pick_pressed(*this, pointer_pos);
      break;
    case GameState::PEOPLE:
    case GameState::PEOPLE_NAME:
      if (people_) {
        people_->pressed(*this, pointer_pos);
      }
      break;
  }
}

// ---- Game flow ----

void ChoiceGame::_ensure_session_started() {
  // One session covers all levels of a game: later levels call this again and find it active.
  if (!session_active) {
    session_logger().start(language_manager.get_current_language());
    session_active = true;
  }
}

void ChoiceGame::_finish_session(const std::string& status) {
  if (session_active) {
    session_logger().finish(status);
    session_active = false;
  }
}

// Used when the program ends. The session logger is closed whether or not a game is active, and
// the practice and the answer file are closed with it.
void ChoiceGame::_close_session() {
  session_logger().close("stopped");
  session_active = false;
  practice().close();
  answer_log().close();
}

// The session must start before the first question, because each answer's row names the session's
// start time.
void ChoiceGame::start_level(int level_index) {
  _ensure_session_started();
  level_manager.start_level(level_index);
  _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
  const Trial* trial = level_manager.get_current_trial();
  assert(trial != nullptr);
  // Needs level_manager to be on the new question already: the layout also reads the current
  // prompt to size the board. The null case still matters where assert is compiled out.
  _layout(trial != nullptr ? static_cast<int>(trial->options.size()) : 0);
  keyboard_focus_index = 0;
  focus_visible = false;
  answered_index.reset();
  pending_advance = false;
  state = GameState::PLAYING;
  // Taken last, so that the time to answer does not include the layout work above.
  question_shown_at_ = records_clock_();
}

void ChoiceGame::_follow_window_size() {
  const Surface& pixels = window_->surface();
  // A surface without an area, or one that already matches the display, needs no new layout; this
  // runs several times a frame, so the usual case ends here.
  if (pixels.width() <= 0 || pixels.height() <= 0 ||
      (pixels.width() == display.SCREEN_WIDTH && pixels.height() == display.SCREEN_HEIGHT)) {
    return;
  }
  _apply_display();
}

void ChoiceGame::_apply_display() {
  const Surface& pixels = window_->surface();
  // With no usable surface the last known size is kept, so that a change of text size still gives
  // a valid layout.
  const ScreenSize size = pixels.width() > 0 && pixels.height() > 0
                              ? ScreenSize{pixels.width(), pixels.height()}
                              : ScreenSize{display.SCREEN_WIDTH, display.SCREEN_HEIGHT};
  display = DisplaySettings::for_screen(size, text_size);
  ui_renderer.set_display(display);
  // Only the play states have option buttons to place; the other screens are laid out below
  // whatever the state, so they fit when they are entered later.
  if (is_play_state(state)) {
    const Trial* trial = level_manager.get_current_trial();
    _layout(trial != nullptr ? static_cast<int>(trial->options.size()) : 0);
  }
  lay_out_practice_screen(*this);
  lay_out_player_pick_screen(*this);
  if (people_) {
    people_->lay_out(*this);
  }
}

void ChoiceGame::set_text_size(TextSize size) {
  if (size == text_size) {
    return;
  }
  // Set before _apply_display, which builds the new display from it. The choice is kept only after
  // it has been applied, and an unchanged size returns above without writing anything.
  text_size = size;
  _apply_display();
  if (keep_text_size_) {
    keep_text_size_(size);
  }
}

void ChoiceGame::set_practice_length(int length) {
  // Lengths that is_practice_length refuses are ignored, so the stored setting never receives one.
  if (length == practice_length || !is_practice_length(length)) {
    return;
  }
  practice_length = length;
  if (keep_practice_length_) {
    keep_practice_length_(length);
  }
}

Rect ChoiceGame::_text_size_button_rect() const {
  // The menu's top right, clear of its title.
  const int width = display.px(display.text_px(340));
  const int height = display.px(display.text_px(80));
  // Anchored to the right edge, so a larger text makes the button grow to the left. Unscaled on a
  // screen 1440 wide, it is 340 by 80 at x = 1440 - 24 - 340 = 1076.
  return {display.SCREEN_WIDTH - display.px(24) - width, display.px(24), width, height};
}

void ChoiceGame::_draw_text_size_button() {
  const std::string label = language_manager.get_text(
      text_size == TextSize::LARGE ? "text_size_large" : "text_size_normal");
  const Rect rect = _text_size_button_rect();
  const bool under_pointer =
      pointer_position && rect.contains(pointer_position->x, pointer_position->y);
  draw_button(screen, rect, label, ui_renderer.label_faces, ui_renderer.label_memo,
              under_pointer ? COLORS.HOVER : COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
}

Rect ChoiceGame::_to_screen(Rect logical) const {
  // Lower by as much as the top bar grew with the text.
  const int grown = display.header_height() - DisplaySettings{}.header_height();
  const int left = display.px(logical.x);
  const int top = display.px(logical.y + grown);
  // Width and height are differences of scaled edges, not scaled lengths, so logical rects that
  // touch still touch after rounding.
  return {left, top, display.px(logical.x + logical.w) - left,
          display.px(logical.y + logical.h + grown) - top};
}

// Places the board and the option buttons for the current question. With an unscaled 1440 by 900
// frame, no text growth and four options in two columns, the board is 1120 wide at x = 160, the
// two rows hold buttons 548 wide, and each button is min(126, (426 - 24) / 2) = 126 high.
// Everything ends at y = 712, above the limit of 892, so nothing shrinks.
void ChoiceGame::_layout(int option_count) {
  // Laid out in the logical frame, which a screen taller than it shows larger.
  // The frame below a top bar grown with the text is that much shorter.
  const int width = display.from_px(display.SCREEN_WIDTH);
  const int height = display.from_px(display.SCREEN_HEIGHT) -
                     (display.header_height() - DisplaySettings{}.header_height());
  const int columns = settings.OPTION_COLUMNS;
  const int board_width = std::min(1120, width - 80);
  const int board_left = (width - board_width) / 2;
  // Rounds up, so five options in two columns take three rows. At least one row is kept even
  // without options, because the heights below divide by it.
  const int rows = std::max(1, (option_count + columns - 1) / columns);
  int gap = 24;
  const int button_width = (board_width - gap * (columns - 1)) / columns;
  const int lowest = height - SCREEN_MARGIN;
  // The board holds its question's lines, as far as the buttons keep their smallest height and
  // gaps above the bottom edge; a question longer than the full board makes the board taller.
  const int tallest_board =
      lowest - OPTIONS_BELOW_BOARD - (rows * MIN_BUTTON + MIN_GAP * (rows - 1)) - BOARD_TOP;
  const int question_board =
      std::min(_question_board_height(board_width - 2 * BOARD_PADDING), tallest_board);
  // Never less than question_board, which the clamp below relies on: its lower bound must not
  // exceed its upper one.
  const int full_board = std::max(BOARD_HEIGHT, question_board);
  int board_height = full_board;
  const int room = height - 410 - 64;
  // Buttons grow with the text where there is room.
  const int full_button = display.text_px(MIN_FULL_BUTTON);
  // Between the full button and a larger size, as the room allows. With five rows in the 900
  // frame, (426 - 96) / 5 = 66 is raised to 88, and the overflow check below then takes space from
  // the board.
  int button_height =
      std::max(full_button, std::min(display.text_px(126), (room - gap * (rows - 1)) / rows));
  if (BOARD_TOP + board_height + OPTIONS_BELOW_BOARD + rows * button_height + gap * (rows - 1) >
      lowest) {
    // The buttons would run past the bottom edge. The board gives up the room its question does
    // not use first, so that the buttons keep their 88 pixels; only below that do the buttons and
    // then the gaps shrink, never under the smallest button an unsure finger hits well.
    const int wanted = rows * full_button + gap * (rows - 1);
    // Five rows want 5 * 88 + 4 * 24 = 536, which leaves 892 - 26 - 536 - 130 = 200 for the board.
    // If the question needs only 150, the board shrinks from 280 to 200 and the buttons keep their
    // 88.
    board_height =
        std::clamp(lowest - OPTIONS_BELOW_BOARD - wanted - BOARD_TOP, question_board, full_board);
    const int buttons_room = lowest - (BOARD_TOP + board_height + OPTIONS_BELOW_BOARD);
    button_height = std::min(full_button, (buttons_room - gap * (rows - 1)) / rows);
    // A single row has no gap to give up, and the division below needs at least two rows.
    if (button_height < MIN_BUTTON && rows > 1) {
      // Eight rows with a board of 150 have 586 left. A gap of 24 would give buttons of 52, so the
      // gap drops to (586 - 512) / 7 = 10 and the buttons come out at (586 - 70) / 8 = 64.
      gap = std::max(MIN_GAP, (buttons_room - rows * MIN_BUTTON) / (rows - 1));
      button_height = std::max(MIN_BUTTON, (buttons_room - gap * (rows - 1)) / rows);
    }
  }
  board_rect = _to_screen({board_left, BOARD_TOP, board_width, board_height});
  const int padding = display.px(BOARD_PADDING);
  prompt_rect = board_rect.inflate(-2 * padding, -2 * padding);
  const int top = BOARD_TOP + board_height + OPTIONS_BELOW_BOARD;
  // Rebuilt in the order of the trial's options: the index in this list is the one the focus, the
  // pointer and _handle_choice use.
  option_rects.clear();
  for (int i = 0; i < option_count; ++i) {
    const int row = i / columns;
    const int column = i % columns;
    // Filled row by row: in the two-column example option 3 is in row 1, column 1, at x = 160 +
    // 572 = 732 and y = 436 + 150 = 586, before scaling.
    option_rects.push_back(
        _to_screen({board_left + column * (button_width + gap), top + row * (button_height + gap),
                    button_width, button_height}));
  }
}

int ChoiceGame::_question_board_height(int text_width) const {
  // Two lines of the question, or as many as the current one wraps to, in the medium face; in
  // the logical frame, like the width.
  const Trial* trial = level_manager.get_current_trial();
  FontFace& font = *ui_renderer.font_medium;
  // Wrapped at the scaled width because the face measures in screen pixels; without a trial the
  // count is 0 and the two-line minimum applies.
  const std::size_t wrapped =
      trial != nullptr ? wrap_text(trial->prompt, font, display.px(text_width)).size() : 0;
  const int lines = std::max(2, static_cast<int>(wrapped));
  constexpr int line_gap = 8;
  // The last line has no gap after it: three lines with a skip of 40 take 3 * 48 - 8 = 136 screen
  // pixels. The padding is already logical, so it is added after the conversion.
  return display.from_px(lines * (font.line_skip() + line_gap) - line_gap) + 2 * BOARD_PADDING;
}

void ChoiceGame::_set_feedback(std::string_view message_key, Color color) {
  feedback_text = language_manager.get_text(message_key);
  feedback_color = color;
  // Counted in frames. On the web it is at most FPS frames, which is one second at the clock's
  // pace.
  feedback_timer = platform.IS_WEB_PLATFORM ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

// Records and scores one answer, then hands over to the feedback timer. The state check makes a
// second choice for the same question do nothing, as the first one moves the state to FEEDBACK.
void ChoiceGame::_handle_choice(int option_index) {
  if (state != GameState::PLAYING) {
    return;
  }
  if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) {
    return;
  }
  const Trial& trial = *level_manager.get_current_trial();
  const LocalTime now = records_clock_();
  // The row is written before check_answer changes the level's state, and works out right or wrong
  // for itself from the trial. If the session has no start time, the moment of the answer stands
  // in for it.
  answer_log().append(format_answer_row({
      .answered_at = now,
      .session_started_at = session_logger().started_at().value_or(now),
      .mode = AnswerMode::game,
      .item = std::to_string(_situation_number(trial.prompt)),
      .domain = {},
      .grade = std::nullopt,
      .options = static_cast<int>(trial.options.size()),
      .chosen = trial.options[static_cast<std::size_t>(option_index)],
      .right = option_index == trial.correct_index,
      .time_to_answer =
          std::chrono::duration_cast<std::chrono::milliseconds>(now - question_shown_at_),
  }));
  const bool correct = level_manager.check_answer(option_index);
  ++total_trials;
  if (correct) {
    ++total_score;
    session_logger().increment("correct_actions");
    _set_feedback("correct", COLORS.SUCCESS);
  } else {
    session_logger().increment("wrong_actions");
    _set_feedback("wrong", COLORS.ERROR);
  }
  // The metric is the score over all levels since the game began, unlike the level's own score in
  // the top bar.
  session_logger().set_metric("score", total_score);
  // Kept for the drawing, which shades the pressed button and marks a wrong choice while the
  // message is up.
  answered_index = option_index;
  pending_advance = true;
  state = GameState::FEEDBACK;
}

void ChoiceGame::update() {
  if (feedback_timer > 0) {
    --feedback_timer;
    // The timer may reach 0 in another state, for example after a screen change, and must not move
    // the game then. When it does advance, the draw of the same frame already has the next
    // question.
    if (feedback_timer == 0 && state == GameState::FEEDBACK) {
      _advance_after_feedback();
    }
  }
  follow_question_bank(*this);
  _update_records_notice();
}

void ChoiceGame::_update_records_notice() {
  // A notice lasts as long as the screen it appeared on; leaving that screen removes it.
  if (!records_notice.empty() && state != records_notice_screen) {
    records_notice.clear();
  }
  const bool resting = state == GameState::MENU || state == GameState::LEVEL_COMPLETE ||
                       state == GameState::GAME_COMPLETE;
  // While a question is up, nothing is taken from the loggers, so a notice that arises then waits
  // for the next menu or summary.
  if (!records_notice.empty() || !resting) {
    return;
  }
  // The three record files share their folder, so their notices are one notice.
  std::optional<RecordsNotice> notice;
  // All three are taken even when the first has something to say, so that the others do not come
  // up later as notices of their own.
  for (const std::optional<RecordsNotice> taken :
       {session_logger().take_notice(), practice().logger().take_notice(),
        answer_log().take_notice()}) {
    // A missing folder outranks a moved one, whichever logger reports it.
    if (taken && (!notice || *taken == RecordsNotice::no_folder)) {
      notice = taken;
    }
  }
  if (notice) {
    records_notice = language_manager.get_text(
        *notice == RecordsNotice::no_folder ? "records_not_kept" : "records_moved");
    records_notice_screen = state;
  }
}

void ChoiceGame::_advance_after_feedback() {
  // With no answer waiting to be followed up, the same question simply becomes playable again.
  if (!pending_advance) {
    state = GameState::PLAYING;
    return;
  }
  if (level_manager.next_trial()) {
    _prepare_trial();
    return;
  }
  const LevelInfo info = level_manager.get_level_info();
  summary_lines = {std::string(LEVEL_SCORE_TEXT) + " " + std::to_string(info.score) + " / " +
                   std::to_string(info.total_questions)};
  if (level_manager.is_last_level()) {
    // Only the last level finishes the session; after any other level it stays open, so the next
    // level's answers go into the same one.
    state = GameState::GAME_COMPLETE;
    _finish_session("completed");
  } else {
    state = GameState::LEVEL_COMPLETE;
  }
}

void ChoiceGame::_start_new_game() {
  total_score = 0;
  total_trials = 0;
  start_level(0);
}

// Rereads the players first, then decides by their number: two or more get the pick screen, a
// single one starts at once, and none plays without a player's records.
void ChoiceGame::request_start(StartMode mode) {
  if (state != GameState::MENU) {
    return;
  }
  reload_players();
  const std::vector<Player>& all = players.players();
  if (all.size() >= 2) {
    show_player_pick(*this, mode);
    return;
  }
  // Has to be set before start_as, which takes the mode from here and not as an argument.
  player_pick.mode = mode;
  if (all.size() == 1) {
    start_as(all.front().id);
    return;
  }
  _start_mode(mode);
}

void ChoiceGame::start_as(const std::string& id) {
  // An unknown id or a refused change of records leaves the screen, the list and the mode as they
  // were.
  if (players.find(id) == nullptr || !use_player(id)) {
    return;
  }
  // The list is changed first and saved after, so that the stored text includes this start.
  players.played(id);
  if (player_store_) {
    player_store_->save(players.format());
  }
  state = GameState::MENU;
  _start_mode(player_pick.mode);
}

void ChoiceGame::_start_mode(StartMode mode) {
  switch (mode) {
    case StartMode::game:
      _start_new_game();
      break;
    case StartMode::practice:
      start_practice(*this);
      break;
    case StartMode::practice_resume:
      // The player chosen may have no run of today: theirs starts afresh. A run of today that
      // waits for the bank's items goes on when they come, and one they cannot reach stays.
      practice_screen.waiting.reset();
      practice_screen.unavailable.clear();
      // A failed resume alone does not mean there is no run: one that is waiting or unavailable
      // leaves its mark in practice_screen. Both marks are cleared above, since one left by an
      // earlier player would keep this one from starting.
      if (!resume_practice(*this) && !practice_screen.waiting &&
          practice_screen.unavailable.empty()) {
        start_practice(*this);
      }
      break;
  }
}

void ChoiceGame::_read_players() {
  std::optional<PlayerList> list;
  if (player_store_) {
    if (const std::optional<std::string> text = player_store_->load()) {
      list = PlayerList::parse(*text);
    }
  }
  // No store or no stored text means an empty list, and the game goes on without a player.
  players = list.value_or(PlayerList{});
}

void ChoiceGame::reload_players() {
  _read_players();
  // During a session the list is refreshed but the records stay with the current player; otherwise
  // they go to the first in the list, or to no player when it is empty.
  if (!any_session_active()) {
    use_player(players.empty() ? std::string() : players.players().front().id);
  }
}

bool ChoiceGame::use_player(const std::string& id) {
  // The current player keeps the open records; making new ones would start their loggers again for
  // nothing.
  if (id == player_id_) {
    return true;
  }
  // Replacing the records destroys the loggers, which must not happen while a session writes to
  // them. An empty id means no player; any other needs a source of records and a valid form.
  if (any_session_active() || (!id.empty() && (!player_records_ || !is_player_id(id)))) {
    return false;
  }
  // The new records are complete before the old ones are destroyed, and the id changes last, so an
  // exception while making them leaves the current player in place.
  records_ =
      _make_records(settings.SESSION_NAME, id.empty() ? no_player_records_ : player_records_(id),
                    seed_, question_bank_);
  player_id_ = id;
  return true;
}

void ChoiceGame::_go_next_level() {
  // The level must move on first, as start_level takes the number from level_manager.
  level_manager.next_level();
  start_level(level_manager.current_level);
}

void ChoiceGame::_go_menu() {
  try {
    _finish_session("stopped");
  } catch (...) {
    // Leaving for the menu must not fail because a session row could not be finished.
  }
  // Clearing the timer keeps a message left behind from running on after the menu is up.
  feedback_timer = 0;
  feedback_text.clear();
  state = GameState::MENU;
}

// ---- Drawing ----

void ChoiceGame::draw() {
  // Checked again because hooks and update run between the input and the drawing, and the window
  // may have changed size since.
  _follow_window_size();
  // Each draw collects its blocks afresh; without this the list would grow with every frame and
  // keep texts of earlier screens.
  _reset_web_content_blocks();
  // Asking the window refreshes the surface after a resize; `screen` is that same object.
  fill(window_->surface(), COLORS.BACKGROUND);
  switch (state) {
    case GameState::MENU:
      ui_renderer.screens().draw_menu();
      if (!platform.IS_WEB_PLATFORM) {
        _draw_text_size_button();
        draw_practice_menu(*this);
        if (people_) {
          people_->draw_menu_button(*this);
        }
      }
      break;
    case GameState::PLAYING:
    case GameState::FEEDBACK:
      _draw_gameplay();
      if (feedback_timer > 0) {
        ui_renderer.screens().draw_feedback(feedback_text, feedback_color);
      }
      break;
    case GameState::LEVEL_COMPLETE:
      ui_renderer.screens().draw_level_complete(summary_lines, false);
      break;
    case GameState::GAME_COMPLETE:
      ui_renderer.screens().draw_game_complete({std::string(TOTAL_SCORE_TEXT) + " " +
                                                std::to_string(total_score) + " / " +
                                                std::to_string(total_trials)});
      break;
    case GameState::LICENSE:
      ui_renderer.screens().draw_license(license_scroll_offset);
      break;
    case GameState::PRACTICE_QUESTION:
    case GameState::PRACTICE_ANSWERED:
    case GameState::PRACTICE_SUMMARY:
      draw_practice(*this);
      break;
    case GameState::PLAYER_PICK:
      draw_player_pick(*this);
      break;
    case GameState::PEOPLE:
    case GameState::PEOPLE_NAME:
      if (people_) {
        people_->draw(*this);
      }
      break;
  }
  // Drawn after the screen, so that it lies on top, and before the one present that shows the
  // finished frame.
  if (!records_notice.empty()) {
    ui_renderer.draw_notice(records_notice);
  }
  window_->present();
}

void ChoiceGame::_draw_gameplay() {
  const Trial* trial = level_manager.get_current_trial();
  assert(trial != nullptr);
  if (trial == nullptr) {
    return;
  }
  const LevelInfo info = level_manager.get_level_info();
  ui_renderer.screens().draw_top_bar(
      {language_manager.get_text("level") + " " + std::to_string(info.level),
       language_manager.get_text("question") + " " + std::to_string(info.question) + " / " +
           std::to_string(info.total_questions)},
      language_manager.get_text("pick_answer"),
      std::vector<std::string>{language_manager.get_text("score") + " " +
                               std::to_string(info.score)});
  draw_panel(screen, board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
  _draw_center_text(prompt_rect, trial->prompt, *ui_renderer.font_medium, display.FONT_SIZE_MEDIUM);
  const ContentBlockStyle option_style{display.FONT_SIZE_MEDIUM, 800, COLORS.BLACK, 14, 8, 1.15};
  // Bounded by both lists, so a layout that does not match the trial cannot index past either.
  for (std::size_t i = 0; i < option_rects.size() && i < trial->options.size(); ++i) {
    const std::string& option = trial->options[i];
    const Rect& rect = option_rects[i];
    const auto index = static_cast<int>(i);
    // The button pressed keeps a pressed shade through its message; the one under the pointer
    // shows it can be pressed.
    Color fill = COLORS.WHITE;
    if (state == GameState::FEEDBACK && answered_index == index) {
      fill = COLORS.PRESSED;
    } else if (state == GameState::PLAYING && pointer_position &&
               rect.contains(pointer_position->x, pointer_position->y)) {
      fill = COLORS.HOVER;
    }
    // On the web the button is drawn empty and its text goes to the page as a content block; on
    // the desktop the label is drawn here and the block call below does nothing.
    draw_button(screen, rect, platform.IS_WEB_PLATFORM ? std::string_view{} : option,
                ui_renderer.label_faces, ui_renderer.label_memo, fill, COLORS.PANEL_BORDER,
                COLORS.BLACK);
    _add_web_content_block(option_rects[i], option, option_style);
  }
  if (state == GameState::FEEDBACK && feedback_timer > 0) {
    _draw_answer_marks(trial->correct_index);
  }
  // The clamp needs at least one button, or its upper bound would be -1.
  if (focus_visible && !option_rects.empty()) {
    const auto last = static_cast<int>(option_rects.size()) - 1;
    draw_rect_focus(screen, option_rects[std::clamp(keyboard_focus_index, 0, last)], COLORS.ACCENT);
  }
}

void ChoiceGame::_draw_answer_marks(int correct_index) {
  if (!answered_index) {
    return;
  }
  const auto count = static_cast<int>(option_rects.size());
  // The badge stands in the margin left of its button, as large as the margin lets it be.
  const auto mark = [&](int index, AnswerMark kind, Color color) {
    if (index < 0 || index >= count) {
      return;
    }
    const Rect& button = option_rects[index];
    outline_rounded_rect(screen, button, 18, display.px(5), color);
    const int gap = display.px(6);
    // Unscaled, a button at x = 160 and 88 high leaves 148 in the margin, so the badge gets the
    // full 52 and stands at 160 - 6 - 52 = 102. A button at x = 40 leaves only 28, and the badge
    // shrinks to that.
    const int diameter = std::clamp(button.x - 2 * gap, 1, std::min(display.px(52), button.h));
    draw_answer_mark(screen, kind, button.x - gap - diameter, button.centery() - diameter / 2,
                     diameter, color);
  };
  // A wrong choice gets its cross and the right answer still gets its tick; a right choice shows
  // the tick alone.
  if (*answered_index != correct_index) {
    mark(*answered_index, AnswerMark::WRONG, COLORS.ERROR);
  }
  mark(correct_index, AnswerMark::RIGHT, COLORS.SUCCESS);
}

void ChoiceGame::_draw_center_text(Rect rect, std::string_view text, FontFace& font, int font_size,
                                   int weight) {
  // The font size and weight matter only here; the desktop draws with the face it is given.
  if (platform.IS_WEB_PLATFORM) {
    _add_web_content_block(rect, text, {font_size, weight, COLORS.BLACK, 16, 10, 1.25});
    return;
  }
  draw_wrapped_text(screen, text, font, COLORS.BLACK, rect, ui_renderer.wrap_memo);
}

void ChoiceGame::_reset_web_content_blocks() {
  _web_content_blocks.clear();
}

void ChoiceGame::_add_web_content_block(Rect rect, std::string_view text,
                                        const ContentBlockStyle& style) {
  // Called on every platform; the desktop and empty texts add nothing, so callers need no test of
  // their own.
  if (!platform.IS_WEB_PLATFORM || text.empty()) {
    return;
  }
  _web_content_blocks.push_back({rect.x, rect.y, rect.w, rect.h, std::string(text), style.fontSize,
                                 style.fontWeight, _css_color(style.color), style.paddingX,
                                 style.paddingY, style.lineHeight});
}

std::vector<ContentBlock> ChoiceGame::_build_web_content_blocks() const {
  // Gives a copy, which stays valid when the next draw clears the list.
  return _web_content_blocks;
}

}  // namespace seulgi
