/*
 * Shows the players as pages of tiles and starts the game as the one chosen, or goes back to the
 * menu. `show_player_pick` enters the state, and `lay_out_player_pick_screen` then works out the
 * tiles, the page buttons and each name's face and stores them in `game.player_pick`. Drawing,
 * keys and pointer presses read that stored layout, so it has to be made again whenever the
 * display, the page or the list of players changes. The order of `controls()` is the index that
 * focus, pointer hits and presses share.
 */
#include "game/player_pick.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "game/choice_engine.hpp"
#include "game/players.hpp"
#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"

namespace seulgi {

namespace {

// In the logical frame: the margins and gaps, the title's and the buttons' heights, the least
// width of a tile and the most a tile grows to, and the answer button's least height, which no
// tile goes below.
constexpr int MARGIN = 24;
constexpr int GAP = 16;
constexpr int TITLE_HEIGHT = 96;
constexpr int BUTTON_HEIGHT = 80;
constexpr int BUTTON_WIDTH = 340;
constexpr int LEAST_TILE_WIDTH = 300;
constexpr int MOST_TILE_WIDTH = 760;
constexpr int MOST_TILE_HEIGHT = 170;
constexpr int MIN_BUTTON = 64;
constexpr int MOST_COLUMNS = 5;
// The tile's colour band down its left edge.
constexpr int BAND_WIDTH = 24;

// Rounds up for a positive `b` and an `a` of zero or more: 7 by 3 gives 9 / 3 = 3, and 0 gives 0.
int _ceil_div(int a, int b) {
  return (a + b - 1) / b;
}

// The box a tile's name is set in leaves this much of the tile's width to its band and margins.
int _tile_chrome(const DisplaySettings& display) {
  // Everything but the last 14 lies left of the name, and `_name_box` starts its box after that
  // same sum, so the two have to change together.
  return display.px(8 + BAND_WIDTH + 8 + 6 + 14);
}

// The least size of a tile: its name in the medium face over its colour's name in the small
// one, and room for half the longest name on a line in the smallest face, so that any name
// takes two lines at most.
PlayerTileSize _least_tile(ChoiceGame& game) {
  FaceFamily& faces = game.ui_renderer.text_faces;
  std::string half;
  for (int i = 0; i < MOST_NAME_CHARACTERS / 2; ++i) {
    half += "가";
  }
  // `_name_box` takes 12 of these 16 logical pixels, so even the lowest tile leaves the name a
  // full line of the medium face.
  return {faces.at(faces.smallest_size()).measure(half) + _tile_chrome(game.display),
          game.ui_renderer.font_medium->line_skip() + game.ui_renderer.font_small->line_skip() +
              game.display.px(16)};
}

// The box a tile's name is set in, above its colour's line.
Rect _name_box(const ChoiceGame& game, const Rect& tile) {
  const DisplaySettings& display = game.display;
  const int left = tile.x + display.px(8 + BAND_WIDTH + 8 + 6);
  const int colour_h = game.ui_renderer.font_small->line_skip();
  return {left, tile.y + display.px(6), tile.w - _tile_chrome(display),
          tile.h - colour_h - display.px(12)};
}

// The name in lines no wider than `width`: at its spaces where that is enough, else at any
// character, as a name of one long word needs.
std::vector<std::string> _name_lines(const std::string& name, FontFace& face, int width) {
  // `wrap_text` may hand back a line that is still too wide, so each line is measured before the
  // result is accepted.
  std::vector<std::string> lines = wrap_text(name, face, width);
  if (std::all_of(lines.begin(), lines.end(),
                  [&](const std::string& line) { return face.measure(line) <= width; })) {
    return lines;
  }
  lines.clear();
  std::string line;
  for (std::size_t i = 0; i < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    // The first byte of a UTF-8 character tells its length, so a character is never split. "가"
    // starts with 0xEA and takes three bytes.
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string character = name.substr(i, length);
    i += length;
    // The check for an empty line gives a character wider than the box a line of its own instead
    // of pushing empty lines before it.
    if (!line.empty() && face.measure(line + character) > width) {
      lines.push_back(line);
      line.clear();
    }
    // A space that would open a line is dropped, so that a broken name is not set off centre.
    if (!(line.empty() && character == " ")) {
      line += character;
    }
  }
  lines.push_back(line);
  return lines;
}

// The largest face of the family that sets the name in two lines at most inside `box`; the
// smallest when none does.
PlayerNameSetting _set_name(FaceFamily& faces, const std::string& name, const Rect& box) {
  PlayerNameSetting setting;
  // Each try overwrites `setting`, so it ends up holding the last size tried, whether or not that
  // one fitted.
  shrink_until_fits(faces, [&](int size) {
    FontFace& face = faces.at(size);
    setting = {face.size(), _name_lines(name, face, box.w)};
    const auto lines = static_cast<int>(setting.lines.size());
    return lines <= 2 && lines * face.line_skip() <= box.h;
  });
  return setting;
}

// The pointer leads into the game's own list, so it holds only until that list changes. An index
// outside the list gives null.
const Player* _player_at(const ChoiceGame& game, int index) {
  const std::vector<Player>& all = game.players.players();
  return index >= 0 && index < static_cast<int>(all.size()) ? &all[static_cast<std::size_t>(index)]
                                                            : nullptr;
}

void _choose_tile(ChoiceGame& game, int tile) {
  const PlayerPickLayout& layout = game.player_pick.layout;
  // A digit key can ask for a tile the page does not have, such as 9 on a page of four; nothing
  // happens then.
  if (tile < 0 || tile >= static_cast<int>(layout.tiles.size())) {
    return;
  }
  if (const Player* player = _player_at(game, layout.first + tile)) {
    // Copied, so that the id stays valid even if the list of players changes during `start_as`.
    const std::string id = player->id;
    game.focus_visible = false;
    game.start_as(id);
  }
}

void _turn_page(ChoiceGame& game, int step) {
  // The step is not checked here, because the layout below holds the page within the pages there
  // are and stores it back.
  game.player_pick.page += step;
  game.keyboard_focus_index = 0;
  lay_out_player_pick_screen(game);
}

void _back_to_menu(ChoiceGame& game) {
  game.focus_visible = false;
  game.state = GameState::MENU;
}

// Presses control `index` of the layout's focus order.
void _press_control(ChoiceGame& game, int index) {
  const PlayerPickLayout& layout = game.player_pick.layout;
  const auto tiles = static_cast<int>(layout.tiles.size());
  if (index < tiles) {
    _choose_tile(game, index);
    return;
  }
  // `at` moves on only past buttons that exist, in the order `controls()` lists them. With six
  // tiles and both page buttons, previous is 6, next 7 and back 8; on the first page next is 6 and
  // back 7.
  int at = tiles;
  if (layout.previous && index == at++) {
    _turn_page(game, -1);
    // Turning the page has replaced what `layout` refers to, so the old index must not be compared
    // any further.
    return;
  }
  if (layout.next && index == at++) {
    _turn_page(game, 1);
    return;
  }
  if (index == at) {
    _back_to_menu(game);
  }
}

// Zero means the key is not one of the digits 1 to 9, so the callers count tiles from one.
int _digit(Key key) {
  switch (key) {
    case Key::Digit1:
      return 1;
    case Key::Digit2:
      return 2;
    case Key::Digit3:
      return 3;
    case Key::Digit4:
      return 4;
    case Key::Digit5:
      return 5;
    case Key::Digit6:
      return 6;
    case Key::Digit7:
      return 7;
    case Key::Digit8:
      return 8;
    case Key::Digit9:
      return 9;
    default:
      return 0;
  }
}

// A button of the picker: its label drawn on the desktop, a content block in the browser.
void _draw_button(ChoiceGame& game, const Rect& rect, const std::string& label, Color fill) {
  // In the browser the button is drawn without its label, since the content block carries the
  // text.
  const bool web = game.platform.IS_WEB_PLATFORM;
  const bool under_pointer =
      game.pointer_position && rect.contains(game.pointer_position->x, game.pointer_position->y);
  draw_button(game.screen, rect, web ? std::string_view{} : std::string_view{label},
              game.ui_renderer.label_faces, game.ui_renderer.label_memo,
              under_pointer ? COLORS.HOVER : fill, COLORS.PANEL_BORDER, COLORS.BLACK);
  game._add_web_content_block(rect, label,
                              {game.display.FONT_SIZE_MEDIUM, 800, COLORS.BLACK, 14, 8, 1.15});
}

// A player's tile: the colour's band down its left edge, the name, and under it a disc of the
// colour beside the colour's name, for those who cannot tell colours apart.
void _draw_tile(ChoiceGame& game, const Rect& rect, const Player& player,
                const PlayerNameSetting& setting) {
  const DisplaySettings& display = game.display;
  const bool web = game.platform.IS_WEB_PLATFORM;
  // A colour outside the table is held to its ends: -1 becomes the first and a number too large
  // the last, so the lookup stays in range.
  const std::size_t colour_index = std::min<std::size_t>(
      static_cast<std::size_t>(std::max(player.colour, 0)), PLAYER_COLOURS.size() - 1);
  const PlayerColour& colour = PLAYER_COLOURS[colour_index];
  const Color shade{colour.r, colour.g, colour.b};
  const bool under_pointer =
      game.pointer_position && rect.contains(game.pointer_position->x, game.pointer_position->y);
  const Color fill = under_pointer ? COLORS.HOVER : COLORS.WHITE;
  draw_panel(game.screen, rect, fill, COLORS.PANEL_BORDER, 18, 2);
  const int band = display.px(BAND_WIDTH);
  fill_rounded_rect(
      game.screen,
      {rect.x + display.px(8), rect.y + display.px(8), band, rect.h - 2 * display.px(8)}, band / 2,
      shade);
  const int left = rect.x + display.px(8) + band + display.px(8);
  const int inner_w = rect.right() - display.px(8) - left;
  const int colour_h = game.ui_renderer.font_small->line_skip();
  const Rect name = _name_box(game, rect);
  const Rect colour_line{left, rect.bottom() - colour_h - display.px(6), inner_w, colour_h};
  if (web) {
    // A size that is not above zero gives way to the medium one.
    game._add_web_content_block(name, player.name,
                                {setting.size > 0 ? setting.size : display.FONT_SIZE_MEDIUM, 800,
                                 COLORS.BLACK, 0, 0, 1.15});
  } else {
    FontFace& face = game.ui_renderer.text_faces.at(setting.size);
    const auto lines = static_cast<int>(setting.lines.size());
    // Centres the lines as one block: two lines of 40 around a centre of 100 start at 60.
    int y = name.centery() - lines * face.line_skip() / 2;
    for (const std::string& line : setting.lines) {
      const auto image = face.render(line, COLORS.BLACK);
      blit_text(game.screen, image, name.centerx() - image->width / 2, y);
      y += face.line_skip();
    }
  }
  // The catalogue's words, which the game's face is cut to hold.
  const std::string colour_name =
      game.language_manager.get_text("player_colour_" + std::to_string(colour_index));
  FontFace& small = *game.ui_renderer.font_small;
  const int disc = std::max(1, colour_h / 2);
  const int text_w = small.measure(colour_name);
  // Disc, gap and words are centred as one group: in a line of 300, a disc of 20, a gap of 10 and
  // words of 90 leave 180, so the disc starts 90 in.
  const int start = colour_line.x + (colour_line.w - disc - display.px(10) - text_w) / 2;
  fill_rounded_rect(game.screen, {start, colour_line.centery() - disc / 2, disc, disc}, disc / 2,
                    shade);
  const Rect text_rect{start + disc + display.px(10), colour_line.y, text_w, colour_h};
  if (web) {
    game._add_web_content_block(text_rect, colour_name,
                                {display.FONT_SIZE_SMALL, 700, COLORS.BLACK, 0, 0, 1.25});
  } else {
    const auto image = small.render(colour_name, COLORS.BLACK);
    blit_text(game.screen, image, text_rect.x, colour_line.centery() - image->height / 2);
  }
}

}  // namespace

// `_press_control` counts through the same order, so a control added here must be added there too.
// The back button is always present, so the list is never empty, which the focus arithmetic relies
// on.
std::vector<Rect> PlayerPickLayout::controls() const {
  std::vector<Rect> all = tiles;
  if (previous) {
    all.push_back(*previous);
  }
  if (next) {
    all.push_back(*next);
  }
  all.push_back(back);
  return all;
}

// Works from its arguments alone: first how many tiles a page holds, then which page is shown,
// then the size and place of its tiles.
PlayerPickLayout lay_out_player_pick(const DisplaySettings& display, PlayerTileSize least,
                                     int players, int page) {
  const auto px = [&](int logical) { return display.px(logical); };
  const auto grown = [&](int length) { return px(display.text_px(length)); };
  const int width = display.SCREEN_WIDTH;
  const int height = display.SCREEN_HEIGHT;
  const int margin = px(MARGIN);
  const int gap = px(GAP);
  PlayerPickLayout layout;
  layout.title = {margin, margin, width - 2 * margin, grown(TITLE_HEIGHT)};
  const int bar_h = grown(BUTTON_HEIGHT);
  const int bar_y = height - margin - bar_h;
  const Rect grid{margin, layout.title.bottom() + gap, width - 2 * margin,
                  bar_y - gap - (layout.title.bottom() + gap)};

  // As many tiles on a page as fit at their least size, in the fewest columns that hold them.
  const int least_h = std::max({least.height, grown(MIN_BUTTON), 1});
  const int least_w = std::max(least.width, grown(LEAST_TILE_WIDTH));
  // A gap is added to the height because the last row has none below it. With a grid of 500, tiles
  // of 100 and gaps of 16, 516 / 116 gives 4 rows; they take 448, while five would take 564.
  const int rows_fit = std::max(1, (grid.h + gap) / (least_h + gap));
  const auto tile_width = [&](int columns) { return (grid.w - gap * (columns - 1)) / columns; };
  int per_page = 1;
  for (int columns = 1; columns <= MOST_COLUMNS; ++columns) {
    // One column is accepted however narrow it is, so a page can hold at least one tile on the
    // smallest screen.
    if (columns == 1 || tile_width(columns) >= least_w) {
      per_page = std::max(per_page, columns * rows_fit);
    }
  }
  const int count = std::max(players, 0);
  // With fewer players than places the page shrinks to their number, which lets the tiles grow.
  // The lower bound of 1 keeps the divisions below from dividing by zero when there are no
  // players.
  per_page = std::clamp(count, 1, per_page);
  // Thirteen players at six a page take three pages; an empty list still has one.
  layout.pages = std::max(1, _ceil_div(count, per_page));
  // A page number can be left over from a longer list or a smaller screen.
  page = std::clamp(page, 0, layout.pages - 1);
  layout.first = page * per_page;
  int columns = 1;
  // With four rows fitting and six tiles to place, one column is too few and two are enough, which
  // then makes three rows. The loop ends because `per_page` never exceeds what an accepted number
  // of columns holds.
  while (columns * rows_fit < per_page) {
    ++columns;
  }
  const int rows = _ceil_div(per_page, columns);
  const int tile_w = std::min(tile_width(columns), grown(MOST_TILE_WIDTH));
  // The least height is applied last, so it wins over both the shared-out height and the upper
  // limit.
  const int tile_h =
      std::max(std::min((grid.h - gap * (rows - 1)) / rows, grown(MOST_TILE_HEIGHT)), least_h);
  const int block_w = columns * tile_w + (columns - 1) * gap;
  const int block_h = rows * tile_h + (rows - 1) * gap;
  const int left = grid.x + (grid.w - block_w) / 2;
  // A block taller than the grid starts at the grid's top instead of running up over the title.
  const int top = grid.y + std::max(0, (grid.h - block_h) / 2);
  // The last page may be short: with thirteen players at six a page it starts at 12 and shows one.
  // The tiles are still sized for a full page, so they do not change size between pages.
  const int on_page = std::min(per_page, count - layout.first);
  for (int i = 0; i < on_page; ++i) {
    // Fills row by row: with two columns, tile 3 goes to the second column of the second row.
    layout.tiles.push_back({left + (i % columns) * (tile_w + gap),
                            top + (i / columns) * (tile_h + gap), tile_w, tile_h});
  }

  // "처음 화면으로" in the middle of the bottom, the page buttons either side of it.
  const int button_w = std::min(grown(BUTTON_WIDTH), (width - 2 * margin - 2 * gap) / 3);
  layout.back = {(width - button_w) / 2, bar_y, button_w, bar_h};
  if (page > 0) {
    layout.previous = Rect{margin, bar_y, button_w, bar_h};
  }
  if (page < layout.pages - 1) {
    layout.next = Rect{width - margin - button_w, bar_y, button_w, bar_h};
  }
  return layout;
}

void show_player_pick(ChoiceGame& game, StartMode mode) {
  game.player_pick.mode = mode;
  game.player_pick.page = 0;
  game.keyboard_focus_index = 0;
  game.focus_visible = false;
  // Set before the layout, which returns at once in any other state.
  game.state = GameState::PLAYER_PICK;
  lay_out_player_pick_screen(game);
}

void lay_out_player_pick_screen(ChoiceGame& game) {
  // Lets it be called in any state without touching the focus of another screen.
  if (game.state != GameState::PLAYER_PICK) {
    return;
  }
  PlayerPickScreen& screen = game.player_pick;
  screen.layout = lay_out_player_pick(game.display, _least_tile(game),
                                      static_cast<int>(game.players.players().size()), screen.page);
  // The layout held only its own copy of the page within range, so the stored page is brought into
  // line here; otherwise the next step would count from a page that is not shown.
  screen.page = std::clamp(screen.page, 0, screen.layout.pages - 1);
  screen.names.clear();
  for (std::size_t i = 0; i < screen.layout.tiles.size(); ++i) {
    const Player* player = _player_at(game, screen.layout.first + static_cast<int>(i));
    // A tile without a player still gets an entry, so that `names` and `tiles` keep the same
    // indexes.
    screen.names.push_back(player == nullptr ? PlayerNameSetting{}
                                             : _set_name(game.ui_renderer.text_faces, player->name,
                                                         _name_box(game, screen.layout.tiles[i])));
  }
  const auto controls = static_cast<int>(screen.layout.controls().size());
  // A new layout can have fewer controls than the one the focus was on.
  game.keyboard_focus_index = std::clamp(game.keyboard_focus_index, 0, controls - 1);
}

bool player_pick_key(ChoiceGame& game, Key key) {
  if (game.state != GameState::PLAYER_PICK) {
    return false;
  }
  const std::vector<Rect> controls = game.player_pick.layout.controls();
  const auto count = static_cast<int>(controls.size());
  switch (key) {
    case Key::Escape:
      _back_to_menu(game);
      break;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      game.keyboard_focus_index = move_rect_focus(controls, game.keyboard_focus_index, key);
      game.focus_visible = true;
      break;
    case Key::Tab:
      // Wraps from the last control to the first: with nine controls, 8 goes to 0.
      game.keyboard_focus_index = (game.keyboard_focus_index + 1) % count;
      game.focus_visible = true;
      break;
    case Key::Space:
    case Key::Return:
      _press_control(game, game.keyboard_focus_index);
      break;
    default:
      // Digits count the tiles of the page shown, not the whole list, so 1 is the first tile on
      // every page.
      if (const int digit = _digit(key); digit > 0) {
        _choose_tile(game, digit - 1);
      }
      break;
  }
  // While the picker is up every key counts as handled, even one that did nothing.
  return true;
}

void player_pick_pressed(ChoiceGame& game, Point pointer_pos) {
  // A copy of the rectangles, so it stays whole if the press lays the screen out again. A press
  // outside them all changes nothing.
  const std::vector<Rect> controls = game.player_pick.layout.controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].contains(pointer_pos.x, pointer_pos.y)) {
      game.keyboard_focus_index = static_cast<int>(i);
      game.focus_visible = false;
      _press_control(game, static_cast<int>(i));
      return;
    }
  }
}

void draw_player_pick(ChoiceGame& game) {
  const PlayerPickLayout& layout = game.player_pick.layout;
  const LanguageManager& lang = game.language_manager;
  const std::string title = lang.get_text("player_pick_title");
  if (game.platform.IS_WEB_PLATFORM) {
    game._add_web_content_block(layout.title, title,
                                {game.display.FONT_SIZE_LARGE, 800, COLORS.BLACK, 0, 0, 1.25});
  } else {
    const auto image = game.ui_renderer.font_large->render(title, COLORS.BLACK);
    blit_text(game.screen, image, game.display.SCREEN_WIDTH / 2 - image->width / 2,
              layout.title.centery() - image->height / 2);
  }
  const std::vector<PlayerNameSetting>& names = game.player_pick.names;
  // Stops at the shorter of the two lists, so a tile is never drawn without its name setting.
  for (std::size_t i = 0; i < layout.tiles.size() && i < names.size(); ++i) {
    if (const Player* player = _player_at(game, layout.first + static_cast<int>(i))) {
      _draw_tile(game, layout.tiles[i], *player, names[i]);
    }
  }
  if (layout.previous) {
    _draw_button(game, *layout.previous, lang.get_text("player_pick_previous"), COLORS.WHITE);
  }
  if (layout.next) {
    _draw_button(game, *layout.next, lang.get_text("player_pick_next"), COLORS.WHITE);
  }
  _draw_button(game, layout.back, lang.get_text("player_pick_back"), COLORS.PRESSED);
  // Drawn last, so that no tile or button covers the focus mark.
  if (game.focus_visible) {
    const std::vector<Rect> controls = layout.controls();
    const auto last = static_cast<int>(controls.size()) - 1;
    draw_rect_focus(
        game.screen,
        controls[static_cast<std::size_t>(std::clamp(game.keyboard_focus_index, 0, last))],
        COLORS.ACCENT);
  }
}

}  // namespace seulgi
