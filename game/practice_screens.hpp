#pragma once

#include <optional>
#include <string>
#include <vector>

#include "face_family.hpp"
#include "game/constants.hpp"
#include "surface.hpp"

namespace seulgi {

class ChoiceGame;

// The practice's screens: its buttons on the menu, its question with the feedback that follows
// an answer, and its summary. Laid out in the screen's pixels, from the logical frame as the
// game's play screen is.

// The menu's practice buttons: the large start, the resume beside it while a run can be resumed
// (empty otherwise), and the length setting in the corner across from the text size button.
struct PracticeMenuRects {
  Rect start;
  Rect resume;
  Rect length;
};
PracticeMenuRects practice_menu_rects(const DisplaySettings& display, bool resume_shown);

// What a practice question shows: the question, its options in their order, the right one's
// index, and what its feedback says after an answer.
struct PracticeView {
  std::string progress;  // "12문제 중 3번째"
  std::string prompt;
  std::vector<std::string> options;
  int right_index = 0;
  std::optional<int> answered;  // the option pressed, once answered
  bool answered_right = false;
  std::string verdict;  // a praise, or the right way
  std::string reason;
};

// The question screen. The board holds the question, and once it is answered its feedback and
// the "다음" button in the same place, so that the answers keep theirs; it is made tall enough
// for either, the feedback in the largest face down to the smallest that lets it fit.
struct PracticeLayout {
  Rect board;
  Rect prompt;
  Rect verdict;
  Rect reason;
  Rect next;
  int verdict_size = 0;
  int reason_size = 0;
  std::vector<Rect> options;
};
// `faces` runs from the medium face down to the smallest; `verdicts` are every text the
// feedback's first part may show for this question.
PracticeLayout lay_out_practice(const DisplaySettings& display, FaceFamily& faces,
                                const PracticeView& view, const std::vector<std::string>& verdicts);

// The summary: its title, its lines in one face (the largest that lets them all fit), and the
// button back to the menu.
struct PracticeSummaryLayout {
  int title_y = 0;  // the title's centre
  std::vector<Rect> lines;
  int line_size = 0;
  Rect button;
};
PracticeSummaryLayout lay_out_practice_summary(const DisplaySettings& display, FaceFamily& faces,
                                               const std::vector<std::string>& lines);

// Drawing, on the desktop; in the browser the same calls add the texts as content blocks and
// leave the buttons' labels to the page.
void draw_practice_menu_buttons(ChoiceGame& game, bool resume_shown, int length);
void draw_practice_question(ChoiceGame& game, const PracticeView& view,
                            const PracticeLayout& layout);
void draw_practice_summary(ChoiceGame& game, const std::vector<std::string>& lines,
                           const PracticeSummaryLayout& layout);

}  // namespace seulgi
