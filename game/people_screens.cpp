#include "game/people_screens.hpp"

#include <algorithm>

#include "game/choice_engine.hpp"
#include "game/people_mode.hpp"
#include "game/practice_texts.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"

namespace seulgi {

namespace {

// The screens' column, as wide as the play screen's board.
Rect column(const DisplaySettings& display) {
  const int logical_width = display.from_px(display.SCREEN_WIDTH);
  const int width = std::min(1120, logical_width - 80);
  const int left = (logical_width - width) / 2;
  return {display.px(left), 0, display.px(left + width) - display.px(left), 0};
}

int grown(const DisplaySettings& display, int length) {
  return display.px(display.text_px(length));
}

// Two buttons side by side in the middle of the bottom edge.
std::pair<Rect, Rect> bottom_pair(const DisplaySettings& display, int first_w, int second_w) {
  const int h = grown(display, 96);
  const int gap = display.px(24);
  const int y = display.SCREEN_HEIGHT - display.px(32) - h;
  const int left = (display.SCREEN_WIDTH - (first_w + gap + second_w)) / 2;
  return {{left, y, first_w, h}, {left + first_w + gap, y, second_w, h}};
}

struct ListRoom {
  Rect list;     // the rows' room
  int row_h = 0;
  int gap = 0;
};

ListRoom list_room(const DisplaySettings& display, int title_y, int bottom_y) {
  const Rect col = column(display);
  const int top = title_y + grown(display, 60);
  // The message's line lies between the rows and the bottom buttons.
  const int message_h = grown(display, 56);
  const int bottom = bottom_y - display.px(16) - message_h - display.px(12);
  return {{col.x, top, col.w, std::max(0, bottom - top)}, grown(display, 96), display.px(16)};
}

int fitting_rows(const ListRoom& room, int height) {
  return std::max(1, (height + room.gap) / (room.row_h + room.gap));
}

// The room of the rows when the page buttons take its lowest line.
int paged_height(const DisplaySettings& display, const ListRoom& room) {
  return room.list.h - grown(display, 80) - room.gap;
}

void centred(Surface& screen, FontFace& font, std::string_view text, Color color, int cx, int cy) {
  const auto image = font.render(text, color);
  blit_text(screen, image, cx - image->width / 2, cy - image->height / 2);
}

// `text` wrapped in the largest of `faces` whose lines fit `rect`, centred in it.
void fitted_text(ChoiceGame& game, std::string_view text, Rect rect, Color color) {
  FaceFamily& faces = game.ui_renderer.text_faces;
  constexpr int line_gap = 8;
  int size = faces.largest_size();
  for (; size > faces.smallest_size(); --size) {
    FontFace& face = faces.at(size);
    const auto lines = static_cast<int>(wrap_text(text, face, rect.w).size());
    if (lines * (face.line_skip() + line_gap) - line_gap <= rect.h) {
      break;
    }
  }
  draw_wrapped_text(game.screen, text, faces.at(size), color, rect, line_gap);
}

void button(ChoiceGame& game, Rect rect, std::string_view label, Color fill) {
  const bool under_pointer =
      game.pointer_position && rect.contains(game.pointer_position->x, game.pointer_position->y);
  draw_button(game.screen, rect, label, game.ui_renderer.label_faces, game.ui_renderer.label_memo,
              under_pointer ? COLORS.HOVER : fill, COLORS.PANEL_BORDER, COLORS.BLACK);
}

Color colour_of(int index) {
  const PlayerColour& colour =
      PLAYER_COLOURS[static_cast<std::size_t>(std::clamp(index, 0, 5))];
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
    if (index >= players.size()) {
      break;
    }
    const Player& player = players[index];
    const PeopleRow& row = layout.rows[r];
    fill_rounded_rect(game.screen, row.swatch, game.display.px(12), colour_of(player.colour));
    draw_button(game.screen, row.name,
                fill_in(lang.get_text("people_row"),
                        {{"name", player.name}, {"colour", colour_name(player.colour)}}),
                game.ui_renderer.text_faces, game.ui_renderer.label_memo, COLORS.BACKGROUND,
                COLORS.BACKGROUND, COLORS.BLACK);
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
  draw_panel(game.screen, layout.field, COLORS.WHITE, COLORS.PANEL_BORDER, game.display.px(16),
             3);
  const int padding = game.display.px(20);
  FaceFamily& faces = game.ui_renderer.text_faces;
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
    caret = x + face.measure(first_code_points(composition, people.field.composition_cursor()));
  }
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
    const int side = rect.h - 2 * inset;
    fill_rounded_rect(game.screen, {rect.x + inset, rect.y + inset, side, side},
                      game.display.px(10), colour_of(index));
    const Rect words{rect.x + 2 * inset + side, rect.y + inset, rect.w - 3 * inset - side,
                     rect.h - 2 * inset};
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

Rect people_menu_rect(const DisplaySettings& display) {
  const int width = grown(display, 260);
  const int height = grown(display, 80);
  return {display.SCREEN_WIDTH - display.px(24) - width,
          display.SCREEN_HEIGHT - display.px(24) - height, width, height};
}

int people_pages(const DisplaySettings& display, int count) {
  const int title_y = grown(display, 70);
  const auto [add, menu] = bottom_pair(display, grown(display, 300), grown(display, 340));
  const ListRoom room = list_room(display, title_y, menu.y);
  if (count <= fitting_rows(room, room.list.h)) {
    return 1;
  }
  const int per_page = fitting_rows(room, paged_height(display, room));
  return (count + per_page - 1) / per_page;
}

PeopleLayout lay_out_people(const DisplaySettings& display, int count, int page, bool can_add) {
  PeopleLayout layout;
  layout.title_y = grown(display, 70);
  const auto [add, menu] = bottom_pair(display, grown(display, 300), grown(display, 340));
  layout.can_add = can_add;
  if (can_add) {
    layout.add = add;
    layout.menu = menu;
  } else {
    layout.menu = {(display.SCREEN_WIDTH - menu.w) / 2, menu.y, menu.w, menu.h};
  }
  const ListRoom room = list_room(display, layout.title_y, menu.y);
  layout.list = room.list;
  const int message_h = grown(display, 56);
  layout.message = {room.list.x, menu.y - display.px(16) - message_h, room.list.w, message_h};
  const int pages = people_pages(display, count);
  int height = room.list.h;
  layout.paged = pages > 1;
  if (layout.paged) {
    height = paged_height(display, room);
    const int w = grown(display, 200);
    const int y = room.list.bottom() - grown(display, 80);
    layout.page_back = {room.list.x, y, w, grown(display, 80)};
    layout.page_next = {room.list.right() - w, y, w, grown(display, 80)};
  }
  layout.per_page = fitting_rows(room, height);
  const int first = std::clamp(page, 0, pages - 1) * layout.per_page;
  const int shown = std::clamp(count - first, 0, layout.per_page);
  const int gap = display.px(16);
  for (int r = 0; r < shown; ++r) {
    const Rect row{room.list.x, room.list.y + r * (room.row_h + room.gap), room.list.w, room.row_h};
    const int inset = display.px(10);
    const int side = row.h - 2 * inset;
    const Rect swatch{row.x + inset, row.y + inset, side, side};
    const int remove_w = grown(display, 140);
    const int rename_w = grown(display, 250);
    const Rect remove{row.right() - remove_w, row.y, remove_w, row.h};
    const Rect rename{remove.x - gap - rename_w, row.y, rename_w, row.h};
    const int name_x = swatch.right() + gap;
    layout.rows.push_back({swatch, {name_x, row.y, rename.x - gap - name_x, row.h}, rename, remove});
  }
  return layout;
}

PeopleAskLayout lay_out_people_ask(const DisplaySettings& display) {
  const Rect col = column(display);
  const int top = grown(display, 70) + grown(display, 80);
  const auto [remove, keep] = bottom_pair(display, grown(display, 260), grown(display, 300));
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
  layout.title_y = grown(display, 70);
  const int field_h = grown(display, 96);
  const int field_y = layout.title_y + grown(display, 60);
  const int label_w = label_width + display.px(24);
  layout.label = {col.x, field_y, label_width, field_h};
  layout.field = {col.x + label_w, field_y, col.w - label_w, field_h};
  const int gap = display.px(24);
  const int colour_w = (col.w - 2 * gap) / 3;
  const int colour_h = grown(display, 96);
  const int colours_y = layout.field.bottom() + display.px(32);
  for (int i = 0; i < static_cast<int>(PLAYER_COLOURS.size()); ++i) {
    layout.colours.push_back({col.x + (i % 3) * (colour_w + gap),
                              colours_y + (i / 3) * (colour_h + gap), colour_w, colour_h});
  }
  const auto [save, cancel] = bottom_pair(display, grown(display, 260), grown(display, 260));
  layout.save = save;
  layout.cancel = cancel;
  const int problem_y = layout.colours.back().bottom() + display.px(12);
  layout.problem = {col.x, problem_y, col.w, std::max(0, save.y - display.px(12) - problem_y)};
  return layout;
}

int name_field_face_size(FaceFamily& faces, const NameField& field, int width) {
  const std::string shown = field.text() + field.composition();
  int size = faces.largest_size();
  // Room for the caret after the last character.
  while (size > faces.smallest_size() && faces.at(size).measure(shown) + 8 > width) {
    --size;
  }
  return size;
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
  draw_focus(game);
}

}  // namespace seulgi
