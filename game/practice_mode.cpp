/*
 * Runs practice as a set of game states: from the menu to a question, its feedback, the next
 * question or the summary, and back to the menu. The object behind game.practice() holds the run
 * and decides what is asked and whether an answer is right; the functions here copy that into
 * game.practice_screen, which layout and drawing read. A start needs the question bank, so one
 * made too early is remembered in waiting and tried again by follow_question_bank. Handlers check
 * game.state before they act, and the state must be set before lay_out_practice_screen is called,
 * because it picks the layout by it.
 */
#include "game/practice_mode.hpp"

#include <algorithm>

#include "game/choice_engine.hpp"
#include "game/practice_texts.hpp"
#include "keyboard_nav.hpp"

namespace seulgi {

namespace {

// The feedback after option `index` was pressed.
void show_answer(ChoiceGame& game, int index, bool right, int praises_before) {
  // Only the view and the state change; nothing is recorded here, so show_question can also use
  // this for an answer given earlier. The layout stays valid, since it was made with room for the
  // feedback.
  PracticeView& view = game.practice_screen.view;
  view.answered = index;
  view.answered_right = right;
  view.verdict = right ? practice_praise(game.language_manager, praises_before)
                       : practice_right_way(game.language_manager, view.options[view.right_index]);
  game.answered_index = index;
  game.state = GameState::PRACTICE_ANSWERED;
}

// The question on screen as the practice's records give it, before it is answered.
void show_question(ChoiceGame& game) {
  const PracticeAsked asked = game.practice().asked();
  PracticeView& view = game.practice_screen.view;
  // The view is replaced whole, so no verdict or answer of the question before remains.
  view = PracticeView{
      .progress = practice_progress(game.language_manager, game.practice().length(),
                                    game.practice().position()),
      .prompt = asked.prompt,
      .options = asked.options,
      .right_index = asked.right_index,
      .answered = std::nullopt,
      .answered_right = false,
      .verdict = {},
      .reason = asked.reason,
  };
  // Focus returns to the first option but stays hidden until a key is used.
  game.answered_index.reset();
  game.keyboard_focus_index = 0;
  game.focus_visible = false;
  game.state = GameState::PRACTICE_QUESTION;
  lay_out_practice_screen(game);
  if (asked.answered) {
    // A run left after an answer comes back with that answer's feedback.
    show_answer(game, *asked.answered, *asked.answered == asked.right_index, 0);
  }
}

void show_summary(ChoiceGame& game) {
  // The lines must be in place before the layout below, which measures them.
  game.practice_screen.summary =
      practice_summary_lines(game.language_manager, game.practice().summary());
  game.focus_visible = false;
  game.state = GameState::PRACTICE_SUMMARY;
  lay_out_practice_screen(game);
}

void choose(ChoiceGame& game, int index) {
  PracticeView& view = game.practice_screen.view;
  // Once a question is answered the state has moved on, so a second press records nothing.
  if (game.state != GameState::PRACTICE_QUESTION || index < 0 ||
      index >= static_cast<int>(view.options.size())) {
    return;
  }
  const PracticeAnswered answered = game.practice().answer(index);
  show_answer(game, index, answered.right, answered.praises_before);
}

void go_on(ChoiceGame& game) {
  if (game.state != GameState::PRACTICE_ANSWERED) {
    return;
  }
  // next() moves the run forward; false means no question is left.
  if (game.practice().next()) {
    show_question(game);
  } else {
    show_summary(game);
  }
}

// Whether the bank's items are here for `start`; while they are on their way, `start` waits.
bool bank_here(ChoiceGame& game, PracticeStart start) {
  PracticeScreen& screen = game.practice_screen;
  // Each try starts clean: an old notice goes away, and a start still waiting is stored again
  // below only if the items are still coming.
  screen.waiting.reset();
  screen.unavailable.clear();
  switch (game.practice().ask_bank()) {
    case QuestionBank::Items::here:
      return true;
    case QuestionBank::Items::coming:
      screen.waiting = start;
      return false;
    case QuestionBank::Items::unavailable:
      screen.unavailable = game.language_manager.get_text("practice_unavailable");
      return false;
  }
  return false;
}

}  // namespace

bool practice_can_resume(const ChoiceGame& game) {
  return game.practice().can_resume();
}

void start_practice(ChoiceGame& game) {
  // The state is tested first, so a call outside the menu neither asks for the bank nor leaves a
  // start waiting.
  if (game.state != GameState::MENU || !bank_here(game, PracticeStart::begin)) {
    return;
  }
  game.practice().begin(game.practice_length);
  show_question(game);
}

bool resume_practice(ChoiceGame& game) {
  // The order matters. Without a run to resume the bank is not asked, so nothing is left waiting,
  // and resume() comes last because it acts on the run. False can therefore also mean that the
  // start is waiting for the bank.
  if (game.state != GameState::MENU || !game.practice().can_resume() ||
      !bank_here(game, PracticeStart::resume) || !game.practice().resume()) {
    return false;
  }
  show_question(game);
  return true;
}

// Meant to be called again while the bank's items are on their way. Outside the menu the waiting
// start is forgotten, so that items arriving late do not pull the player out of another screen.
void follow_question_bank(ChoiceGame& game) {
  PracticeScreen& screen = game.practice_screen;
  if (game.state != GameState::MENU) {
    screen.waiting.reset();
    screen.unavailable.clear();
  } else if (screen.waiting == PracticeStart::begin) {
    start_practice(game);
  } else if (screen.waiting == PracticeStart::resume) {
    resume_practice(game);
  }
}

// True means the key was taken. The practice screens take every key, even one that does nothing
// there; the menu takes only P and R.
bool practice_key(ChoiceGame& game, Key key) {
  switch (game.state) {
    case GameState::MENU:
      if (key == Key::P) {
        game.request_start(StartMode::practice);
        return true;
      }
      if (key == Key::R) {
        // R counts as taken even with no run to resume.
        if (practice_can_resume(game)) {
          game.request_start(StartMode::practice_resume);
        }
        return true;
      }
      return false;
    case GameState::PRACTICE_QUESTION:
      if (key == Key::Escape) {
        leave_practice(game);
      } else if (key == Key::Space || key == Key::Return) {
        game.focus_visible = true;
        choose(game, game.keyboard_focus_index);
      } else if (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down) {
        // Moves over option_rects, which lay_out_practice_screen filled for this question.
        game.keyboard_focus_index =
            move_rect_focus(game.option_rects, game.keyboard_focus_index, key);
        game.focus_visible = true;
      }
      return true;
    case GameState::PRACTICE_ANSWERED:
      if (key == Key::Escape) {
        leave_practice(game);
      } else if (key == Key::Space || key == Key::Return) {
        go_on(game);
      } else if (key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down) {
        // With one button on this screen there is nowhere to move, so an arrow only makes the
        // focus visible.
        game.focus_visible = true;
      }
      return true;
    case GameState::PRACTICE_SUMMARY:
      if (key == Key::Escape || key == Key::Space || key == Key::Return) {
        leave_practice(game);
      }
      return true;
    case GameState::PLAYING:
    case GameState::FEEDBACK:
    case GameState::LEVEL_COMPLETE:
    case GameState::GAME_COMPLETE:
    case GameState::LICENSE:
    case GameState::PLAYER_PICK:
    case GameState::PEOPLE:
    case GameState::PEOPLE_NAME:
      break;
  }
  return false;
}

void practice_pressed(ChoiceGame& game, Point pointer_pos) {
  const PracticeScreen& screen = game.practice_screen;
  switch (game.state) {
    case GameState::PRACTICE_QUESTION:
      for (std::size_t i = 0; i < screen.layout.options.size(); ++i) {
        if (screen.layout.options[i].contains(pointer_pos.x, pointer_pos.y)) {
          // The focus follows the touch but is hidden, so a later arrow key starts from the option
          // pressed.
          game.keyboard_focus_index = static_cast<int>(i);
          game.focus_visible = false;
          choose(game, static_cast<int>(i));
          break;
        }
      }
      break;
    case GameState::PRACTICE_ANSWERED:
      if (screen.layout.next.contains(pointer_pos.x, pointer_pos.y)) {
        go_on(game);
      }
      break;
    case GameState::PRACTICE_SUMMARY:
      // Only the button: a stray touch must not take the summary away before it is read.
      if (screen.summary_layout.button.contains(pointer_pos.x, pointer_pos.y)) {
        leave_practice(game);
      }
      break;
    case GameState::MENU:
    case GameState::PLAYING:
    case GameState::FEEDBACK:
    case GameState::LEVEL_COMPLETE:
    case GameState::GAME_COMPLETE:
    case GameState::LICENSE:
    case GameState::PLAYER_PICK:
    case GameState::PEOPLE:
    case GameState::PEOPLE_NAME:
      break;
  }
}

bool practice_menu_pressed(ChoiceGame& game, Point pointer_pos) {
  // The rectangles are worked out afresh for each press, from the same condition that
  // draw_practice_menu passes on, so the areas pressed match the buttons drawn.
  const bool resume_shown = practice_can_resume(game);
  const PracticeMenuRects rects = practice_menu_rects(game.display, resume_shown);
  if (rects.length.contains(pointer_pos.x, pointer_pos.y)) {
    game.set_practice_length(next_practice_length(game.practice_length));
    return true;
  }
  if (rects.start.contains(pointer_pos.x, pointer_pos.y)) {
    game.request_start(StartMode::practice);
    return true;
  }
  // The resume rectangle counts only while its button is shown.
  if (resume_shown && rects.resume.contains(pointer_pos.x, pointer_pos.y)) {
    game.request_start(StartMode::practice_resume);
    return true;
  }
  return false;
}

void leave_practice(ChoiceGame& game) {
  // From the summary the run is already over, so leave() is called only from a question or its
  // feedback.
  if (game.state == GameState::PRACTICE_QUESTION || game.state == GameState::PRACTICE_ANSWERED) {
    try {
      game.practice().leave();
    } catch (...) {
      // Leaving for the menu must not fail because a record could not be written.
    }
  }
  game.answered_index.reset();
  game.focus_visible = false;
  game.state = GameState::MENU;
}

// Must run again when the display changes. Outside the practice states it does nothing, so the
// rectangles of other screens are not overwritten.
void lay_out_practice_screen(ChoiceGame& game) {
  PracticeScreen& screen = game.practice_screen;
  FaceFamily& faces = game.ui_renderer.text_faces;
  if (game.state == GameState::PRACTICE_SUMMARY) {
    screen.summary_layout = lay_out_practice_summary(game.display, faces, screen.summary);
    return;
  }
  if (game.state != GameState::PRACTICE_QUESTION && game.state != GameState::PRACTICE_ANSWERED) {
    return;
  }
  // Room for whichever first part the feedback will show.
  std::vector<std::string> verdicts = practice_praises(game.language_manager);
  verdicts.push_back(
      practice_right_way(game.language_manager, screen.view.options[screen.view.right_index]));
  screen.layout = lay_out_practice(game.display, faces, screen.view, verdicts);
  // The game's shared rectangles are set from this layout too; keyboard movement between the
  // options reads option_rects, not the layout.
  game.option_rects = screen.layout.options;
  game.board_rect = screen.layout.board;
  game.prompt_rect = screen.layout.prompt;
}

void draw_practice_menu(ChoiceGame& game) {
  draw_practice_menu_buttons(game, practice_can_resume(game), game.practice_length);
  // The notice is drawn after the buttons and stays until the next start is tried or
  // follow_question_bank runs outside the menu.
  if (!game.practice_screen.unavailable.empty()) {
    game.ui_renderer.draw_notice(game.practice_screen.unavailable);
  }
}

void draw_practice(ChoiceGame& game) {
  // Any state but the summary is drawn as a question, so call this only in a practice state.
  if (game.state == GameState::PRACTICE_SUMMARY) {
    draw_practice_summary(game, game.practice_screen.summary, game.practice_screen.summary_layout);
  } else {
    draw_practice_question(game, game.practice_screen.view, game.practice_screen.layout);
  }
}

}  // namespace seulgi
