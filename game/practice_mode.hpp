#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/practice_screens.hpp"
#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

class ChoiceGame;

// The daily practice's flow inside the game: its menu buttons, its keys and presses, and the
// moves between its question, its feedback and its summary. Its records and its model are the
// game's `practice` (game/practice_records); what its screens show is the game's
// `practice_screen`.

enum class PracticeStart { begin, resume };

struct PracticeScreen {
  PracticeView view;
  PracticeLayout layout;
  std::vector<std::string> summary;
  PracticeSummaryLayout summary_layout;
  // Asked for on the menu while the question bank's items were on their way; done when they come.
  std::optional<PracticeStart> waiting;
  // The menu's line when they could not be had; empty otherwise.
  std::string unavailable;
};

// Whether the menu offers "이어서 하기": a run of today left unfinished.
bool practice_can_resume(const ChoiceGame& game);
// From the menu: a new practice session of the chosen length, or today's run continued at the
// question where it stopped (false, and nothing changes, when there is none). Either waits on the
// menu while the question bank's items are on their way, and the menu says so when they cannot
// be had.
void start_practice(ChoiceGame& game);
bool resume_practice(ChoiceGame& game);
// Once a frame: a start that waited for the bank's items goes on once they are here; leaving the
// menu forgets it, and the menu's line.
void follow_question_bank(ChoiceGame& game);
// The practice's own keys: on the menu P and R, in its states every key. True when it took the
// key.
bool practice_key(ChoiceGame& game, Key key);
// A press in one of the practice's states.
void practice_pressed(ChoiceGame& game, Point pointer_pos);
// A press on the desktop menu: true when it fell on one of the practice's buttons, which then
// acted.
bool practice_menu_pressed(ChoiceGame& game, Point pointer_pos);
// Back to the menu from a question or its feedback, the run kept for "이어서 하기" and the
// session's row finished as "stopped"; from the summary, simply back.
void leave_practice(ChoiceGame& game);
// Lays the question screen out again for the display the game now has.
void lay_out_practice_screen(ChoiceGame& game);

void draw_practice_menu(ChoiceGame& game);
void draw_practice(ChoiceGame& game);

}  // namespace seulgi
