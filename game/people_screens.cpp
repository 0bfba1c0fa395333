/*
 * Works out where everything on the people screens stands and draws it. The `lay_out_...`
 * functions turn the display's size into rectangles, which `lay_out_people_screen` stores in the
 * game's `people_screen`; the drawing functions and `people_targets` then read the same
 * rectangles, so a button is pressed where it is drawn. `draw_people` picks one screen from the
 * state and the open question, and the focus frame goes on top. Texts are shrunk to their boxes by
 * trying face sizes, and the sizes found for wrapped texts are remembered until the next layout.
 */
#include "game/people_screens.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "game/choice_engine.hpp"
#include "game/people_mode.hpp"
#include "game/practice_texts.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"

namespace seulgi {

namespace {

// The screens' column, as wide as the play screen's board.
Rect column(const DisplaySettings& display) {
  // Worked out in logical units, then turned into pixels. A logical width of 1920 gives a column
  // of 1120 starting at 400; 1024 gives 944 starting at 40, as at least 40 is kept free on either
  // side.
  const int logical_width = display.from_px(display.SCREEN_WIDTH);
  const int width = std::min(1120, logical_width - 80);
  const int left = (logical_width - width) / 2;
  // The width is the distance between the two converted edges, so rounding can't move the right
  // edge away from `px(left + width)`. `y` and `h` are 0, and callers use only `x` and `w`.
  return {display.px(left), 0, display.px(left + width) - display.px(left), 0};
}

// For boxes that hold text: the length goes through `text_px` before `px`, while plain gaps take
// `px` alone.
int grown(const DisplaySettings& display, int length) {
  return display.px(display.text_px(length));
}

// Two buttons side by side in the middle of the bottom edge.
std::pair<Rect, Rect> bottom_pair(const DisplaySettings& display, int first_w, int second_w) {
  const int h = grown(display, 80);
  const int gap = display.px(24);
  const int y = display.SCREEN_HEIGHT - display.px(24) - h;
  // The pair is centred as a whole, gap included: on 1280 pixels with widths 300 and 340 and a gap
  // of 24, it starts at 308 and the second button at 632.
  const int left = (display.SCREEN_WIDTH - (first_w + gap + second_w)) / 2;
  return {{left, y, first_w, h}, {left + first_w + gap, y, second_w, h}};
}

// The corner buttons' height, level with the title, and the top of what stands under them.
int corner_height(const DisplaySettings& display) {
  return grown(display, 72);
}
int below_title(const DisplaySettings& display) {
  return display.px(24) + corner_height(display) + display.px(16);
}

constexpr int ROW_HEIGHT = 80;
constexpr int ROW_GAP = 12;

// The rows' room: under the title, above the message's line over the bottom buttons.
Rect list_room(const DisplaySettings& display, const Rect& message) {
  const Rect col = column(display);
  const int top = below_title(display);
  // On a low display the message line can rise above the rows' top; the height is then 0 rather
  // than negative.
  return {col.x, top, col.w, std::max(0, message.y - display.px(8) - top)};
}

Rect message_line(const DisplaySettings& display, int bottom_y) {
  const Rect col = column(display);
  const int h = grown(display, 48);
  return {col.x, bottom_y - display.px(12) - h, col.w, h};
}

int rows_per_page(const DisplaySettings& display, const Rect& list) {
  const int row_h = grown(display, ROW_HEIGHT);
  const int gap = display.px(ROW_GAP);
  // The last row has no gap under it, so one gap is added to the room: 450 pixels with rows of 80
  // and gaps of 12 give 462 / 92 = 5 rows, which take 448. At least 1, so that callers can divide
  // by it.
  return std::max(1, (list.h + gap) / (row_h + gap));
}

// `text` in lines that fit `width`: at its spaces, and inside a word too long for a line.
std::vector<std::string> name_lines(std::string_view text, const FontFace& face, int width) {
  std::vector<std::string> lines;
  for (const std::string& line : wrap_text(text, face, width)) {
    std::string rest = line;
    // `wrap_text` may leave a word wider than the line, and its head is cut off here until the
    // rest fits. Cutting by code points keeps the bytes of each one together. At least one is
    // taken even when it is too wide, so `rest` shrinks each time.
    while (face.measure(rest) > width && code_points(rest) > 1) {
      int count = code_points(rest) - 1;
      while (count > 1 && face.measure(first_code_points(rest, count)) > width) {
        --count;
      }
      const std::string_view head = first_code_points(rest, count);
      lines.emplace_back(head);
      rest.erase(0, head.size());
    }
    lines.push_back(rest);
  }
  return lines;
}

}  // namespace

PeopleNameSetting people_name_setting(FaceFamily& faces, std::string_view name, Rect box) {
  PeopleNameSetting setting;
  // Each try fills `lines`, so it holds the wrapping of the last size tried; this counts on
  // `shrink_until_fits` ending with the size it returns. The smallest size is accepted even when
  // its lines are higher than the box, and its lines are set before that check.
  setting.size = shrink_until_fits(faces, [&](int size) {
    FontFace& face = faces.at(size);
    setting.lines = name_lines(name, face, box.w);
    return size <= faces.smallest_size() ||
           static_cast<int>(setting.lines.size()) * face.line_skip() <= box.h;
  });
  return setting;
}

namespace {

// A player's name as `people_name_setting` sets it, left-aligned and centred in its height.
void draw_name_in(ChoiceGame& game, std::string_view name, Rect box) {
  FaceFamily& faces = game.ui_renderer.text_faces;
  const PeopleNameSetting setting = people_name_setting(faces, name, box);
  FontFace& face = faces.at(setting.size);
  // The lines form one block around the box's middle: 2 lines of 40 in a box centred on 300 start
  // at 260.
  int y = box.centery() - static_cast<int>(setting.lines.size()) * face.line_skip() / 2;
  for (const std::string& line : setting.lines) {
    blit_text(game.screen, face.render(line, COLORS.BLACK), box.x, y);
    y += face.line_skip();
  }
}

void centred(Surface& screen, FontFace& font, std::string_view text, Color color, int cx, int cy) {
  const auto image = font.render(text, color);
  blit_text(screen, image, cx - image->width / 2, cy - image->height / 2);
}

// The largest size at which `text` fits `rect` whole; the smallest when none does.
int fitted_size(ChoiceGame& game, std::string_view text, Rect rect) {
  FaceFamily& faces = game.ui_renderer.text_faces;
  constexpr int line_gap = 8;
  return shrink_until_fits(faces, [&](int size) {
    if (size <= faces.smallest_size()) {
      return true;
    }
    FontFace& face = faces.at(size);
    const std::vector<std::string> lines = wrap_text(text, face, rect.w);
    // Height alone isn't enough: a single word wider than the box can't be wrapped at a space.
    const bool narrow = std::all_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return face.measure(line) <= rect.w;
    });
    // There is a gap between lines but none after the last: 3 lines of 40 need 3 * 48 - 8 = 136
    // pixels.
    return narrow &&
           static_cast<int>(lines.size()) * (face.line_skip() + line_gap) - line_gap <= rect.h;
  });
}

// `text` wrapped in the largest of the text faces whose lines fit `rect`, centred in it.
void fitted_text(ChoiceGame& game, std::string_view text, Rect rect, Color color) {
  // Has to be the gap `fitted_size` counts with, or the lines could outgrow the box.
  constexpr int line_gap = 8;
  std::vector<PeopleScreen::FittedSize>& sizes = game.people_screen.fitted_sizes;
  auto found = std::find_if(sizes.begin(), sizes.end(), [&](const PeopleScreen::FittedSize& f) {
    return f.text == text && f.rect == rect;
  });
  if (found == sizes.end()) {
    // `push_back` may move the elements and make `found` invalid, so it is set again.
    sizes.push_back({std::string(text), rect, fitted_size(game, text, rect)});
    found = sizes.end() - 1;
  }
  draw_wrapped_text(game.screen, text, game.ui_renderer.text_faces.at(found->size), color, rect,
                    line_gap);
}

void button(ChoiceGame& game, Rect rect, std::string_view label, Color fill) {
  const bool under_pointer =
      game.pointer_position && rect.contains(game.pointer_position->x, game.pointer_position->y);
  draw_button(game.screen, rect, label, game.ui_renderer.label_faces, game.ui_renderer.label_memo,
              under_pointer ? COLORS.HOVER : fill, COLORS.PANEL_BORDER, COLORS.BLACK);
}

Color colour_of(int index) {
  // An index outside 0 to 5 takes the nearest one inside, so 7 is read as 5.
  const PlayerColour& colour = PLAYER_COLOURS[static_cast<std::size_t>(std::clamp(index, 0, 5))];
  return {colour.r, colour.g, colour.b};
}

std::string colour_name(int index) {
  return std::string(PLAYER_COLOURS[static_cast<std::size_t>(std::clamp(index, 0, 5))].name);
}

void draw_title(ChoiceGame& game, std::string_view key, int title_y) {
  centred(game.screen, *game.ui_renderer.font_large, game.language_manager.get_text(key),
          COLORS.BLACK, game.display.SCREEN_WIDTH / 2, title_y);
}

void draw_focus(ChoiceGame& game) {
  const PeopleScreen& people = game.people_screen;
  const std::vector<PeopleTarget> targets = people_targets(game);
  // The clamp covers a focus left over from a longer list of buttons.
  if (people.focus_visible && !targets.empty()) {
    const auto last = static_cast<int>(targets.size()) - 1;
    draw_rect_focus(game.screen, targets[std::clamp(people.focus, 0, last)].rect, COLORS.ACCENT);
  }
}

void draw_list(ChoiceGame& game) {
  const PeopleScreen& people = game.people_screen;
  const PeopleLayout& layout = people.layout;
  const LanguageManager& lang = game.language_manager;
  draw_title(game, "people_title", layout.title_y);
  const std::vector<Player>& players = game.players.players();
  const int first = people.page * layout.per_page;
  for (std::size_t r = 0; r < layout.rows.size(); ++r) {
    const std::size_t index = static_cast<std::size_t>(first) + r;
    // The rows date from the last layout; a list that has become shorter since ends the drawing
    // instead of being read past its end.
    if (index >= players.size()) {
      break;
    }
    const Player& player = players[index];
    const PeopleRow& row = layout.rows[r];
    fill_rounded_rect(game.screen, row.swatch, game.display.px(12), colour_of(player.colour));
    FontFace& small = *game.ui_renderer.font_small;
    const auto colour = small.render(colour_name(player.colour), COLORS.BLACK);
    blit_text(game.screen, colour, row.colour.x, row.colour.centery() - colour->height / 2);
    draw_name_in(game, player.name, row.name);
    button(game, row.rename, lang.get_text("people_rename"), COLORS.WHITE);
    button(game, row.remove, lang.get_text("people_remove"), COLORS.WHITE);
  }
  if (players.empty() && layout.can_add) {
    fitted_text(game, lang.get_text("people_none"), layout.list, COLORS.DARK_GRAY);
  }
  if (layout.paged) {
    button(game, layout.page_back, lang.get_text("people_page_back"), COLORS.WHITE);
    button(game, layout.page_next, lang.get_text("people_page_next"), COLORS.WHITE);
  }
  if (layout.can_add) {
    button(game, layout.add, lang.get_text("people_add"), COLORS.PRESSED);
  }
  button(game, layout.menu, lang.get_text("practice_to_menu"), COLORS.WHITE);
  // One line serves both texts, and a problem comes before the standing note that no players can
  // be added.
  if (!people.message.empty()) {
    fitted_text(game, people.message, layout.message, COLORS.ERROR_TEXT);
  } else if (!layout.can_add) {
    fitted_text(game, lang.get_text("people_no_folder"), layout.message, COLORS.BLACK);
  }
}

void draw_ask(ChoiceGame& game) {
  const PeopleScreen& people = game.people_screen;
  const LanguageManager& lang = game.language_manager;
  draw_title(game, "people_title", people.layout.title_y);
  // `find` may give no player; the question then has an empty name. The second question is shown
  // without a name.
  const Player* player = game.players.find(people.subject);
  const std::string question =
      people.asking == PeopleAsking::remove
          ? fill_in(lang.get_text("people_remove_ask"),
                    {{"name", player != nullptr ? player->name : std::string()}})
          : lang.get_text("people_remove_again");
  fitted_text(game, question, people.ask_layout.question, COLORS.BLACK);
  button(game, people.ask_layout.remove, lang.get_text("people_remove"), COLORS.WHITE);
  button(game, people.ask_layout.keep, lang.get_text("people_keep"), COLORS.PRESSED);
}

void draw_field(ChoiceGame& game) {
  const PeopleScreen& people = game.people_screen;
  const PeopleNameLayout& layout = people.name_layout;
  draw_panel(game.screen, layout.field, COLORS.WHITE, COLORS.PANEL_BORDER, game.display.px(16), 3);
  const int padding = game.display.px(20);
  FaceFamily& faces = game.ui_renderer.text_faces;
  // Sized for the committed text and the composition together, so the face gets smaller as the
  // name outgrows the field.
  FontFace& face =
      faces.at(name_field_face_size(faces, people.field, layout.field.w - 2 * padding));
  const int text_y = layout.field.centery() - face.line_skip() / 2;
  int x = layout.field.x + padding;
  if (!people.field.text().empty()) {
    blit_text(game.screen, face.render(people.field.text(), COLORS.BLACK), x, text_y);
    x += face.measure(people.field.text());
  }
  int caret = x;
  if (people.field.composing()) {
    const std::string& composition = people.field.composition();
    blit_text(game.screen, face.render(composition, COLORS.BLACK), x, text_y);
    // The input method's text is underlined until it is committed.
    const int underline = std::max(2, game.display.px(3));
    fill_rect(game.screen,
              {x, text_y + face.line_skip() - underline, face.measure(composition), underline},
              COLORS.BLACK);
    // The cursor counts code points within the composition: at 2, the caret stands after the width
    // of the first two.
    caret = x + face.measure(first_code_points(composition, people.field.composition_cursor()));
  }
  // The caret is three quarters of the line high with an eighth free above and below: a line of 40
  // gives 30 pixels starting 5 down.
  fill_rect(game.screen,
            {caret, text_y + face.line_skip() / 8, std::max(2, game.display.px(3)),
             face.line_skip() * 3 / 4},
            COLORS.BLACK);
}

void draw_name(ChoiceGame& game) {
  const PeopleScreen& people = game.people_screen;
  const PeopleNameLayout& layout = people.name_layout;
  const LanguageManager& lang = game.language_manager;
  draw_title(game, people.subject.empty() ? "people_add" : "people_rename", layout.title_y);
  FontFace& label_face = *game.ui_renderer.font_medium;
  const auto label = label_face.render(lang.get_text("people_name"), COLORS.BLACK);
  blit_text(game.screen, label, layout.label.x, layout.label.centery() - label->height / 2);
  draw_field(game);
  for (std::size_t i = 0; i < layout.colours.size(); ++i) {
    const Rect& rect = layout.colours[i];
    const auto index = static_cast<int>(i);
    const bool chosen = index == people.colour;
    const bool under_pointer =
        game.pointer_position && rect.contains(game.pointer_position->x, game.pointer_position->y);
    const Color fill = chosen ? COLORS.PRESSED : (under_pointer ? COLORS.HOVER : COLORS.WHITE);
    draw_panel(game.screen, rect, fill, chosen ? COLORS.BLACK : COLORS.PANEL_BORDER, 20,
               chosen ? std::max(3, game.display.px(5)) : 2);
    const int inset = game.display.px(14);
    // The swatch is a square as high as the tile less its insets. In a tile 80 high with an inset
    // of 14 it is 52 wide, and the words start 80 from the left edge.
    const int side = rect.h - 2 * inset;
    fill_rounded_rect(game.screen, {rect.x + inset, rect.y + inset, side, side},
                      game.display.px(10), colour_of(index));
    const Rect words{rect.x + 2 * inset + side, rect.y + inset, rect.w - 3 * inset - side,
                     rect.h - 2 * inset};
    // Drawn as a button only for its fitted label: border and fill both take the tile's colour, so
    // no second frame shows.
    draw_button(game.screen, words, colour_name(index), game.ui_renderer.label_faces,
                game.ui_renderer.label_memo, fill, fill, COLORS.BLACK);
  }
  if (!people.message.empty()) {
    fitted_text(game, people.message, layout.problem, COLORS.ERROR_TEXT);
  }
  button(game, layout.save, lang.get_text("people_save"), COLORS.PRESSED);
  button(game, layout.cancel, lang.get_text("people_cancel"), COLORS.WHITE);
}

}  // namespace

// Worked out from the display on each call, so drawing and `people_menu_pressed` agree without a
// stored layout.
Rect people_menu_rect(const DisplaySettings& display) {
  const int width = grown(display, 260);
  const int height = grown(display, 80);
  return {display.SCREEN_WIDTH - display.px(24) - width,
          display.SCREEN_HEIGHT - display.px(24) - height, width, height};
}

// Needed before `lay_out_people`, to clamp the page. The rows' room has to be worked out just as
// it is there, or the two would count pages differently. 9 players at 4 per page give (9 + 3) / 4
// = 3 pages; an empty list still has 1.
int people_pages(const DisplaySettings& display, int count) {
  const auto [add, menu] = bottom_pair(display, grown(display, 300), grown(display, 340));
  const int per_page = rows_per_page(display, list_room(display, message_line(display, menu.y)));
  return std::max(1, (count + per_page - 1) / per_page);
}

PeopleLayout lay_out_people(const DisplaySettings& display, int count, int page, bool can_add,
                            int colour_width) {
  PeopleLayout layout;
  layout.title_y = display.px(24) + corner_height(display) / 2;
  const auto [add, menu] = bottom_pair(display, grown(display, 300), grown(display, 340));
  layout.can_add = can_add;
  if (can_add) {
    layout.add = add;
    layout.menu = menu;
  } else {
    // Alone, the menu button moves to the middle; its height and `y` stay, so the message and list
    // don't shift.
    layout.menu = {(display.SCREEN_WIDTH - menu.w) / 2, menu.y, menu.w, menu.h};
  }
  layout.message = message_line(display, menu.y);
  layout.list = list_room(display, layout.message);
  layout.per_page = rows_per_page(display, layout.list);
  const int pages = std::max(1, (count + layout.per_page - 1) / layout.per_page);
  layout.paged = pages > 1;
  if (layout.paged) {
    // In the top corners, beside the title, as the menu's setting buttons stand.
    const int w = grown(display, 180);
    const int h = corner_height(display);
    layout.page_back = {display.px(24), display.px(24), w, h};
    layout.page_next = {display.SCREEN_WIDTH - display.px(24) - w, display.px(24), w, h};
  }
  // The last page may be short: counted from 0, page 2 of 9 players at 4 per page shows 9 - 8 = 1.
  // `page` is clamped here too, so a number past the end gives the last page.
  const int first = std::clamp(page, 0, pages - 1) * layout.per_page;
  const int shown = std::clamp(count - first, 0, layout.per_page);
  const int gap = display.px(16);
  const int row_h = grown(display, ROW_HEIGHT);
  for (int r = 0; r < shown; ++r) {
    const Rect row{layout.list.x, layout.list.y + r * (row_h + display.px(ROW_GAP)), layout.list.w,
                   row_h};
    const int inset = display.px(10);
    const int side = row.h - 2 * inset;
    const Rect swatch{row.x + inset, row.y + inset, side, side};
    const Rect colour{swatch.right() + gap, row.y, colour_width, row.h};
    // The swatch and colour are laid from the left and the two buttons from the right; the name
    // takes what is left between them. At scale 1, a row from 400 to 1520 with a colour width of
    // 100 has its name at 602, 496 wide.
    const int remove_w = grown(display, 140);
    const int rename_w = grown(display, 250);
    const Rect remove{row.right() - remove_w, row.y, remove_w, row.h};
    const Rect rename{remove.x - gap - rename_w, row.y, rename_w, row.h};
    const int name_x = colour.right() + gap;
    layout.rows.push_back(
        {swatch, colour, {name_x, row.y, rename.x - gap - name_x, row.h}, rename, remove});
  }
  return layout;
}

PeopleAskLayout lay_out_people_ask(const DisplaySettings& display) {
  const Rect col = column(display);
  const int top = below_title(display);
  const auto [remove, keep] = bottom_pair(display, grown(display, 260), grown(display, 300));
  // The pair keeps its place across but moves up to just under the middle of the free room. With
  // `top` at 112, `remove.y` at 696 and a scale of 1 the buttons start at 444, and the question
  // gets 292 pixels above them.
  const int buttons_y = (top + remove.y) / 2 + display.px(40);
  PeopleAskLayout layout;
  layout.question = {col.x, top, col.w, buttons_y - display.px(40) - top};
  layout.remove = {remove.x, buttons_y, remove.w, remove.h};
  layout.keep = {keep.x, buttons_y, keep.w, keep.h};
  return layout;
}

PeopleNameLayout lay_out_people_name(const DisplaySettings& display, int label_width) {
  const Rect col = column(display);
  PeopleNameLayout layout;
  layout.title_y = display.px(24) + corner_height(display) / 2;
  const int field_h = grown(display, 80);
  const int field_y = below_title(display);
  const int label_w = label_width + display.px(24);
  layout.label = {col.x, field_y, label_width, field_h};
  layout.field = {col.x + label_w, field_y, col.w - label_w, field_h};
  const int gap = display.px(16);
  const int colour_w = (col.w - 2 * gap) / 3;
  const int colour_h = grown(display, 80);
  const int colours_y = layout.field.bottom() + display.px(20);
  for (int i = 0; i < static_cast<int>(PLAYER_COLOURS.size()); ++i) {
    // Three tiles to a row: index 4 stands in the second column of the second row. The order is
    // that of PLAYER_COLOURS, and `people_targets` takes each tile's place as its colour.
    layout.colours.push_back({col.x + (i % 3) * (colour_w + gap),
                              colours_y + (i / 3) * (colour_h + gap), colour_w, colour_h});
  }
  const auto [save, cancel] = bottom_pair(display, grown(display, 260), grown(display, 260));
  layout.save = save;
  layout.cancel = cancel;
  // The problem text gets the room between the tiles and the bottom buttons, and `back()` needs at
  // least one tile.
  const int problem_y = layout.colours.back().bottom() + display.px(8);
  layout.problem = {col.x, problem_y, col.w, std::max(0, save.y - display.px(8) - problem_y)};
  return layout;
}

int name_field_face_size(FaceFamily& faces, const NameField& field, int width) {
  const std::string shown = field.text() + field.composition();
  // Room for the caret after the last character.
  return shrink_until_fits(faces, [&](int size) {
    return size <= faces.smallest_size() || faces.at(size).measure(shown) + 8 <= width;
  });
}

void draw_people_menu_button(ChoiceGame& game) {
  button(game, people_menu_rect(game.display), game.language_manager.get_text("people_title"),
         COLORS.WHITE);
}

void draw_people(ChoiceGame& game) {
  if (game.state == GameState::PEOPLE_NAME) {
    draw_name(game);
  } else if (game.people_screen.asking == PeopleAsking::nothing) {
    draw_list(game);
  } else {
    draw_ask(game);
  }
  // Last, so that the frame isn't painted over by the buttons.
  draw_focus(game);
}

}  // namespace seulgi
