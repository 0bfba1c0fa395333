/*
 * Computes where the practice's menu buttons, question, feedback and summary stand, and draws them
 * from those results. The layout functions take the display and fonts and return rectangles and
 * font sizes; the draw functions take these back with the matching texts, so a layout must be made
 * again when the display, the fonts or the texts change. Design lengths are logical and go through
 * px, and those that follow the text size go through text_px first. In the browser the texts are
 * handed to the page as content blocks over the drawn shapes, and the summary is not drawn here at
 * all.
 */
#include "game/practice_screens.hpp"

#include <algorithm>

#include "game/choice_engine.hpp"
#include "game/practice_texts.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"

namespace seulgi {

namespace {

// As the play screen: the board's top below the top bar, its padding, the room between it and
// the first answer, and the margin kept under the last one; answers keep the play screen's
// smallest height and gaps.
constexpr int BOARD_TOP = 130;
constexpr int BOARD_PADDING = 24;
constexpr int OPTIONS_BELOW_BOARD = 26;
constexpr int SCREEN_MARGIN = 8;
constexpr int MIN_BUTTON = 64;
constexpr int MIN_GAP = 8;
constexpr int LINE_GAP = 8;
// The board is never lower than this while there is room, so that it looks the same from one
// question to the next.
constexpr int LEAST_BOARD = 240;

// Height of the text once wrapped, with a gap between lines but none after the last: three lines
// with a skip of 40 take 3 * 48 - 8 = 136. LINE_GAP is not scaled, and the feedback's drawing
// passes the same 8, so the two belong together.
int wrapped_height(const std::string& text, FontFace& font, int width) {
  const auto lines = static_cast<int>(wrap_text(text, font, width).size());
  return lines * (font.line_skip() + LINE_GAP) - LINE_GAP;
}

// The board's width and left edge, as the play screen's.
Rect board_columns(const DisplaySettings& display) {
  // Worked out in logical units: a width of 1280 gives a board of 1120 with 80 on each side, and
  // 1000 gives 920 with 40.
  const int logical_width = display.from_px(display.SCREEN_WIDTH);
  const int width = std::min(1120, logical_width - 80);
  const int left = (logical_width - width) / 2;
  // The right edge is converted by itself and the left subtracted, so both edges round as single
  // positions do. Only x and w carry meaning; top and height are left at 0 for the caller.
  return {display.px(left), 0, display.px(left + width) - display.px(left), 0};
}

}  // namespace

// Places the menu's start, resume and length buttons in display pixels. The result depends on
// resume_shown, so presses must be tested with the same value the buttons were drawn with.
PracticeMenuRects practice_menu_rects(const DisplaySettings& display, bool resume_shown) {
  const auto px = [&](int logical) { return display.px(logical); };
  const auto grown = [&](int length) { return px(display.text_px(length)); };
  const int width = display.SCREEN_WIDTH;
  const Rect length{px(24), px(24), grown(260), grown(80)};
  // Between the subtitle and the line that says how to start, in the lower part of that room:
  // the middle of the menu stays free for the press that starts the game. The resume stands
  // beside the start where the width allows, else under it.
  const int room_top = px(222);
  const int room_bottom = display.SCREEN_HEIGHT - px(204);
  const int start_w = grown(560);
  const int resume_w = grown(440);
  const int button_h = grown(112);
  const int gap = px(24);
  // With unscaled text the two buttons need 560 + 24 + 440 and 48 of margin, so they share a row
  // from a logical width of 1072. Without a resume button the block is one button high at any
  // width.
  const bool in_a_row = !resume_shown || start_w + gap + resume_w <= width - px(48);
  const int block_h = in_a_row ? button_h : 2 * button_h + gap;
  // Three quarters of the spare height go above the block. At scale 1 and a height of 720 the room
  // runs from 222 to 516; a block of 112 leaves 182 spare and starts at 222 + 136 = 358. A block
  // taller than the room starts at its top.
  const int top = room_top + std::max(0, room_bottom - room_top - block_h) * 3 / 4;
  if (!resume_shown) {
    // The resume rectangle stays empty here.
    return {{(width - start_w) / 2, top, start_w, button_h}, {}, length};
  }
  if (in_a_row) {
    const int left = (width - (start_w + gap + resume_w)) / 2;
    return {
        {left, top, start_w, button_h}, {left + start_w + gap, top, resume_w, button_h}, length};
  }
  return {{(width - start_w) / 2, top, start_w, button_h},
          {(width - resume_w) / 2, top + button_h + gap, resume_w, button_h},
          length};
}

// Lays out the question and its feedback together, because both share one board: its height is
// settled for the two at once, so the answers below do not move when the question is answered. The
// answers' least height is set aside first, and the board takes what it needs of the rest.
PracticeLayout lay_out_practice(const DisplaySettings& display, FaceFamily& faces,
                                const PracticeView& view,
                                const std::vector<std::string>& verdicts) {
  const auto px = [&](int logical) { return display.px(logical); };
  // What larger text adds to the top bar compared with default settings; 0 at the defaults, where
  // the board starts at 130.
  const int grown = display.header_height() - DisplaySettings{}.header_height();
  const Rect columns = board_columns(display);
  const int top = px(BOARD_TOP + grown);
  const int lowest = display.SCREEN_HEIGHT - px(SCREEN_MARGIN);
  const int padding = px(BOARD_PADDING);
  const auto count = static_cast<int>(view.options.size());
  // At least 1, so that the divisions by rows below hold for a question without options.
  const int rows = std::max(1, count);
  const int least_stack = rows * px(MIN_BUTTON) + (rows - 1) * px(MIN_GAP);
  // The height left for the board once the answers have their smallest size. At scale 1, a height
  // of 720 and four answers, the stack needs 4 * 64 + 3 * 8 = 280, which leaves 712 - 26 - 280 -
  // 130 = 276.
  const int tallest_board = lowest - px(OPTIONS_BELOW_BOARD) - least_stack - top;
  const int inner_w = columns.w - 2 * padding;

  FontFace& medium = faces.at(faces.largest_size());
  // Room for two lines at least, so one-line and two-line questions ask for the same height.
  const int question_h = std::max(2 * (medium.line_skip() + LINE_GAP) - LINE_GAP,
                                  wrapped_height(view.prompt, medium, inner_w)) +
                         2 * padding;

  // The feedback: its words left of the "다음" button, which stands at the board's right.
  PracticeLayout layout;
  const int next_w = px(display.text_px(220));
  const int next_h = px(display.text_px(88));
  // Keeps 20 logical pixels free between the feedback's words and the button at the right.
  const int text_w = inner_w - next_w - px(20);
  const int small_size = std::min(display.FONT_SIZE_SMALL, faces.largest_size());
  int feedback_h = 0;
  // Each try overwrites the sizes, rectangles and feedback_h, so those of the last size tried are
  // the ones used below. The reason never goes above the small size; while larger sizes are tried
  // only the verdict shrinks.
  shrink_until_fits(faces, [&](int size) {
    FontFace& verdict_face = faces.at(size);
    FontFace& reason_face = faces.at(std::min(size, small_size));
    int verdict_h = 0;
    // Measured over all the verdicts passed in, not just the one to be shown, so the board's
    // height and the reason's place do not depend on which one appears.
    for (const std::string& verdict : verdicts) {
      verdict_h = std::max(verdict_h, wrapped_height(verdict, verdict_face, text_w));
    }
    const int reason_h = wrapped_height(view.reason, reason_face, text_w);
    layout.verdict_size = verdict_face.size();
    layout.reason_size = reason_face.size();
    layout.verdict = {0, 0, text_w, verdict_h};
    layout.reason = {0, 0, text_w, reason_h};
    // The button can be taller than the words, so the higher of the two decides.
    feedback_h = std::max(verdict_h + px(12) + reason_h, next_h) + 2 * padding;
    return feedback_h <= tallest_board;
  });

  // The upper limit wins over the least height: with 276 available, a question of 150 and feedback
  // of 300 give a board of 276.
  const int board_h = std::min(std::max({question_h, feedback_h, px(LEAST_BOARD)}), tallest_board);
  layout.board = {columns.x, top, columns.w, board_h};
  layout.prompt = layout.board.inflate(-2 * padding, -2 * padding);
  const int text_h = layout.verdict.h + px(12) + layout.reason.h;
  // Centres the words in the board but never starts them inside the top padding: in a board of
  // 240, text of 100 starts 70 down, while text of 220 would start at 10 and is moved to 24.
  const int text_top = top + std::max(padding, (board_h - text_h) / 2);
  layout.verdict.x = columns.x + padding;
  layout.verdict.y = text_top;
  layout.reason.x = columns.x + padding;
  layout.reason.y = text_top + layout.verdict.h + px(12);
  layout.next = {layout.board.right() - padding - next_w, layout.board.centery() - next_h / 2,
                 next_w, next_h};

  // The answers under the board, as tall as the play screen's where there is room.
  const int options_top = top + board_h + px(OPTIONS_BELOW_BOARD);
  // The board's upper limit guarantees that this holds at least least_stack.
  const int room = lowest - options_top;
  int gap = px(24);
  int button_h = std::min(px(display.text_px(100)), (room - gap * (rows - 1)) / rows);
  if (button_h < px(MIN_BUTTON)) {
    // The usual gap of 24 made the buttons too low, so the gap gives way first. At scale 1, a
    // height of 720 and a board of 240, four answers have 316: (316 - 72) / 4 = 61 is under 64, so
    // the gap becomes (316 - 256) / 3 = 20 and the buttons 64. A single row has no gap, which also
    // avoids dividing by zero.
    gap = rows > 1 ? std::max(px(MIN_GAP), (room - rows * px(MIN_BUTTON)) / (rows - 1)) : 0;
    button_h = std::max(px(MIN_BUTTON), (room - gap * (rows - 1)) / rows);
  }
  for (int i = 0; i < count; ++i) {
    layout.options.push_back({columns.x, options_top + i * (button_h + gap), columns.w, button_h});
  }
  return layout;
}

// Fixes the title at the top and the button at the bottom, then fits the lines between them by
// trying font sizes.
PracticeSummaryLayout lay_out_practice_summary(const DisplaySettings& display, FaceFamily& faces,
                                               const std::vector<std::string>& lines) {
  const auto px = [&](int logical) { return display.px(logical); };
  const Rect columns = board_columns(display);
  PracticeSummaryLayout layout;
  layout.title_y = px(display.text_px(90));
  const int button_w = px(display.text_px(420));
  const int button_h = px(display.text_px(96));
  layout.button = {(display.SCREEN_WIDTH - button_w) / 2, display.SCREEN_HEIGHT - px(32) - button_h,
                   button_w, button_h};
  const int first = layout.title_y + px(display.text_px(60));
  const int last = layout.button.y - px(24);
  const int item_gap = px(18);
  shrink_until_fits(faces, [&](int size) {
    FontFace& face = faces.at(size);
    layout.line_size = face.size();
    // The callback can run for several sizes, so the rectangles of an earlier try must go first.
    layout.lines.clear();
    int y = first;
    for (const std::string& line : lines) {
      const int h = wrapped_height(line, face, columns.w);
      layout.lines.push_back({columns.x, y, columns.w, h});
      y += h + item_gap;
    }
    // y already includes a gap after the last line, which does not count towards the fit.
    return y - item_gap <= last;
  });
  // The block stands in the middle of its room.
  if (!layout.lines.empty()) {
    // Moves the whole block by half of what is left: lines using 300 of a room of 400 go down by
    // 50. Lines that overfill the room stay at its top. back() needs the check above, as there may
    // be no lines.
    const int used = layout.lines.back().bottom() - first;
    const int shift = std::max(0, (last - first - used) / 2);
    for (Rect& rect : layout.lines) {
      rect.y += shift;
    }
  }
  return layout;
}

void draw_practice_menu_buttons(ChoiceGame& game, bool resume_shown, int length) {
  const PracticeMenuRects rects = practice_menu_rects(game.display, resume_shown);
  const LanguageManager& lang = game.language_manager;
  const auto button = [&](const Rect& rect, const std::string& label, Color fill) {
    // The pointer position may be absent, in which case the button keeps its plain fill.
    const bool under_pointer =
        game.pointer_position && rect.contains(game.pointer_position->x, game.pointer_position->y);
    draw_button(game.screen, rect, label, game.ui_renderer.label_faces, game.ui_renderer.label_memo,
                under_pointer ? COLORS.HOVER : fill, COLORS.PANEL_BORDER, COLORS.BLACK);
  };
  button(rects.start, lang.get_text("practice_title"), COLORS.PRESSED);
  if (resume_shown) {
    button(rects.resume, lang.get_text("practice_resume"), COLORS.WHITE);
  }
  button(rects.length, practice_length_label(lang, length), COLORS.WHITE);
}

// Draws either the open question or its feedback, chosen by whether view.answered is set. The
// layout must come from the same view, since the rectangles and font sizes were fitted to its
// texts.
void draw_practice_question(ChoiceGame& game, const PracticeView& view,
                            const PracticeLayout& layout) {
  const LanguageManager& lang = game.language_manager;
  const bool answered = view.answered.has_value();
  const bool web = game.platform.IS_WEB_PLATFORM;
  const std::vector<std::string> left{lang.get_text("practice_title"), view.progress};
  // The instruction stands in the middle of the top bar where it clears the lines beside it,
  // which the large text on a narrow screen leaves no room for.
  std::string instruction = answered ? std::string() : lang.get_text("pick_answer");
  int left_width = 0;
  for (const std::string& line : left) {
    left_width = std::max(left_width, game.ui_renderer.font_small->measure(line));
  }
  const int half = game.ui_renderer.font_medium->measure(instruction) / 2;
  // Compares the centred instruction's left edge with the end of the lines at the left plus a gap.
  // At scale 1 and a width of 1280, an instruction 300 wide starts at 490, so the lines may be at
  // most 426 wide.
  if (game.display.SCREEN_WIDTH / 2 - half <
      game.display.px(40) + left_width + game.display.px(24)) {
    instruction.clear();
  }
  game.ui_renderer.screens().draw_top_bar(left, instruction, std::vector<std::string>{});
  draw_panel(game.screen, layout.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
  FaceFamily& faces = game.ui_renderer.text_faces;
  if (!answered) {
    game._draw_center_text(layout.prompt, view.prompt, faces.at(faces.largest_size()),
                           game.display.FONT_SIZE_MEDIUM);
  } else {
    const Color verdict_color = view.answered_right ? COLORS.SUCCESS_TEXT : COLORS.ERROR_TEXT;
    // The page gets the same rectangles and fitted sizes as the drawn text would use, so both
    // forms keep to the measured layout.
    if (web) {
      game._add_web_content_block(layout.verdict, view.verdict,
                                  {layout.verdict_size, 800, verdict_color, 0, 0, 1.25});
      game._add_web_content_block(layout.reason, view.reason,
                                  {layout.reason_size, 700, COLORS.BLACK, 0, 0, 1.25});
    } else {
      draw_wrapped_text(game.screen, view.verdict, faces.at(layout.verdict_size), verdict_color,
                        layout.verdict, 8, "left");
      draw_wrapped_text(game.screen, view.reason, faces.at(layout.reason_size), COLORS.BLACK,
                        layout.reason, 8, "left");
    }
    const std::string next = lang.get_text("practice_next");
    const bool under_pointer =
        game.pointer_position &&
        layout.next.contains(game.pointer_position->x, game.pointer_position->y);
    // In the browser the button is drawn without a label, because the content block below carries
    // the words and they would otherwise appear twice.
    draw_button(game.screen, layout.next, web ? std::string_view{} : std::string_view{next},
                game.ui_renderer.label_faces, game.ui_renderer.label_memo,
                under_pointer ? COLORS.HOVER : COLORS.PRESSED, COLORS.PANEL_BORDER, COLORS.BLACK);
    game._add_web_content_block(layout.next, next,
                                {game.display.FONT_SIZE_MEDIUM, 800, COLORS.BLACK, 14, 8, 1.15});
  }
  const ContentBlockStyle option_style{
      game.display.FONT_SIZE_MEDIUM, 800, COLORS.BLACK, 14, 8, 1.15};
  // Stops at the shorter list, so a layout with a different number of options cannot index past
  // either.
  for (std::size_t i = 0; i < layout.options.size() && i < view.options.size(); ++i) {
    const Rect& rect = layout.options[i];
    const auto index = static_cast<int>(i);
    Color fill = COLORS.WHITE;
    // The chosen answer keeps the pressed fill, and once answered the options no longer react to
    // the pointer.
    if (answered && view.answered == index) {
      fill = COLORS.PRESSED;
    } else if (!answered && game.pointer_position &&
               rect.contains(game.pointer_position->x, game.pointer_position->y)) {
      fill = COLORS.HOVER;
    }
    draw_button(game.screen, rect, web ? std::string_view{} : std::string_view{view.options[i]},
                game.ui_renderer.label_faces, game.ui_renderer.label_memo, fill,
                COLORS.PANEL_BORDER, COLORS.BLACK);
    game._add_web_content_block(rect, view.options[i], option_style);
  }
  if (answered) {
    // Comes after the options, so that the marks are not covered by the buttons' fill.
    game._draw_answer_marks(view.right_index);
  }
  if (game.focus_visible) {
    // Once answered, the focus outline moves from the options to the button that leads on.
    if (answered) {
      draw_rect_focus(game.screen, layout.next, COLORS.ACCENT);
    } else if (!layout.options.empty()) {
      const auto last = static_cast<int>(layout.options.size()) - 1;
      // The focus index is limited to the options there are: index 3 on a question with three
      // options outlines the last, 2. The check for an empty list matters because clamp needs its
      // upper bound not to be below 0.
      draw_rect_focus(game.screen, layout.options[std::clamp(game.keyboard_focus_index, 0, last)],
                      COLORS.ACCENT);
    }
  }
}

// Draws the finished session's title, lines and button from a layout made for the same lines, and
// does nothing in the browser.
void draw_practice_summary(ChoiceGame& game, const std::vector<std::string>& lines,
                           const PracticeSummaryLayout& layout) {
  // In the browser the summary is the page's dialog.
  if (game.platform.IS_WEB_PLATFORM) {
    return;
  }
  UIRenderer& ui = game.ui_renderer;
  const auto title =
      ui.font_large->render(game.language_manager.get_text("practice_done"), COLORS.SUCCESS_TEXT);
  // title_y is the middle of the title, so half the rendered height is taken off to get its top.
  blit_text(game.screen, title, game.display.SCREEN_WIDTH / 2 - title->width / 2,
            layout.title_y - title->height / 2);
  // The lines' heights were measured at this size, so drawing at another one could overrun their
  // rectangles.
  FontFace& face = ui.text_faces.at(layout.line_size);
  for (std::size_t i = 0; i < lines.size() && i < layout.lines.size(); ++i) {
    draw_wrapped_text(game.screen, lines[i], face, COLORS.BLACK, layout.lines[i]);
  }
  const bool under_pointer =
      game.pointer_position &&
      layout.button.contains(game.pointer_position->x, game.pointer_position->y);
  draw_button(game.screen, layout.button, game.language_manager.get_text("practice_to_menu"),
              ui.label_faces, ui.label_memo, under_pointer ? COLORS.HOVER : COLORS.PRESSED,
              COLORS.PANEL_BORDER, COLORS.BLACK);
  if (game.focus_visible) {
    draw_rect_focus(game.screen, layout.button, COLORS.ACCENT);
  }
}

}  // namespace seulgi
