#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seulgi {

// One person who plays on this device. The id names the player's records folder; the name is
// only ever shown, never part of a path.
struct Player {
  std::string id;  // "p" and a number, never reused on this device
  std::string name;
  int colour = 0;  // an index into PLAYER_COLOURS
  friend bool operator==(const Player&, const Player&) = default;
};

struct PlayerColour {
  std::string_view name;  // said beside the player's name, for those who cannot tell colours
  unsigned char r, g, b;
};

inline constexpr std::array<PlayerColour, 6> PLAYER_COLOURS{{
    {"파랑", 0x2F, 0x6F, 0xD0},
    {"초록", 0x2E, 0x8B, 0x57},
    {"주황", 0xD9, 0x82, 0x2B},
    {"보라", 0x7B, 0x4F, 0xB8},
    {"분홍", 0xC2, 0x45, 0x7A},
    {"청록", 0x1F, 0x8A, 0x8A},
}};

// A name's longest form, in Unicode code points.
inline constexpr int MOST_NAME_CHARACTERS = 20;

// The name a carer typed as it is kept: control, line-breaking and direction-changing characters
// and U+FEFF removed, ill-formed UTF-8 as U+FFFD, white space trimmed at both ends, cut to
// MOST_NAME_CHARACTERS; absent when nothing is left.
std::optional<std::string> clean_player_name(std::string_view typed);

// Whether `id` has the form of a player's id, "p" and a number without leading zeros: only such
// a text may become a folder's name.
bool is_player_id(std::string_view id);

// Why a name was not taken.
enum class NameProblem { empty, taken, full };

// The players of this device, the one who played last first.
class PlayerList {
 public:
  // The list a text written by `format` holds; absent for any other text, so that a damaged
  // list is never mistaken for fewer players.
  static std::optional<PlayerList> parse(std::string_view text);
  std::string format() const;

  const std::vector<Player>& players() const { return players_; }
  bool empty() const { return players_.empty(); }
  const Player* find(std::string_view id) const;
  // The player of that name, compared as `clean_player_name` keeps it.
  const Player* find_by_name(std::string_view name) const;

  // The colour a new player gets: the first that no player has, else the least used.
  int free_colour() const;

  // Adds a player at the end; the new player, or why the name was not taken.
  struct Added {
    std::optional<Player> player;
    std::optional<NameProblem> problem;
  };
  Added add(std::string_view name, int colour);
  // Gives the player a new name and colour; why not, or absent once done. An unknown id changes
  // nothing.
  std::optional<NameProblem> change(std::string_view id, std::string_view name, int colour);
  // Takes the player out of the list; false when there was none of that id.
  bool remove(std::string_view id);
  // Moves the player to the front: the one who played last is offered first.
  void played(std::string_view id);

  friend bool operator==(const PlayerList&, const PlayerList&) = default;

 private:
  std::vector<Player> players_;
  int next_ = 1;  // the number of the next player's id
};

}  // namespace seulgi
