#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/constants.hpp"
#include "input_event.hpp"
#include "surface.hpp"

namespace seulgi {

class ChoiceGame;

// "누가 하시나요?": before a game starts on a device of several players, one large tile per
// player, the one who played last first, in pages where the screen holds fewer than all.

// What starting asked for, started once the player is chosen.
enum class StartMode { game, practice, practice_resume };

// The picker in the screen's pixels.
struct PlayerPickLayout {
  Rect title;
  int first = 0;            // the list's index of the page's first tile
  std::vector<Rect> tiles;  // the page's players, in the list's order
  int pages = 1;
  std::optional<Rect> previous;  // "앞으로", shown after the first page
  std::optional<Rect> next;      // "다음 사람들", shown before the last
  Rect back;                     // "처음 화면으로"
  // Every control in focus order: the tiles, the page buttons shown, then "처음 화면으로".
  std::vector<Rect> controls() const;
};

// The least size of a tile, in pixels, for the faces that set its texts.
struct PlayerTileSize {
  int width = 0;
  int height = 0;
};

// The tiles of `players` on page `page` (held within the pages there are). A tile is at least
// `least` large, and as tall as an answer button at the least.
PlayerPickLayout lay_out_player_pick(const DisplaySettings& display, PlayerTileSize least,
                                     int players, int page);

// How a tile's name is set: its lines in the face of that size, the largest that lets them fit.
struct PlayerNameSetting {
  int size = 0;
  std::vector<std::string> lines;
};

struct PlayerPickScreen {
  StartMode mode = StartMode::game;
  int page = 0;
  PlayerPickLayout layout;
  std::vector<PlayerNameSetting> names;  // the page's, tile by tile
};

// Shows the picker for `mode`, its first page with the focus on the first tile.
void show_player_pick(ChoiceGame& game, StartMode mode);
// Lays the picker out again for the display and the players the game now has.
void lay_out_player_pick_screen(ChoiceGame& game);
// The picker's keys: arrows and Tab move the focus, Enter and Space press what has it, 1 to 9
// choose that tile of the page, Esc goes back to the menu. True when the picker took the key.
bool player_pick_key(ChoiceGame& game, Key key);
// A press on a tile chooses its player; on a button, it acts.
void player_pick_pressed(ChoiceGame& game, Point pointer_pos);
// On the desktop the whole screen; in the browser the buttons' shapes on the canvas and every
// text as a content block.
void draw_player_pick(ChoiceGame& game);

}  // namespace seulgi
