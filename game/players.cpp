/*
 * Keeps a device's players in memory and turns the list into text and back. Typed names go through
 * clean_player_name, which decodes the UTF-8 to code points, drops and trims some and encodes the
 * rest again; adding, changing and looking up by name compare that form, so two players cannot
 * differ by outer spaces alone. Ids come from the counter next_, which is written with the list
 * and does not fall when a player is removed. parse holds a text to the same rules, so a list it
 * returns has unique ids, unique names and colours within PLAYER_COLOURS.
 */
#include "game/players.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <utility>

namespace seulgi {

namespace {

constexpr std::string_view HEADER = "seulgi-players 1";
constexpr char32_t REPLACEMENT = 0xFFFD;
// Ids stay short: far more players than any device sees.
constexpr int MOST_ID_NUMBER = 99999999;

// The character at `index` of UTF-8 text, U+FFFD for an ill-formed sequence (each maximal
// subpart one); moves `index` past it.
char32_t _next_character(std::string_view text, std::size_t& index) {
  const auto lead = static_cast<unsigned char>(text[index++]);
  if (lead < 0x80) {
    return lead;
  }
  // The first byte gives the length, its own bits of the code and the range of the second byte.
  // That range is narrower after four leads: E0 and F0 would otherwise let overlong forms through,
  // ED surrogates, and F4 values above U+10FFFF.
  int length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    low = lead == 0xE0 ? 0xA0 : 0x80;
    high = lead == 0xED ? 0x9F : 0xBF;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    low = lead == 0xF0 ? 0x90 : 0x80;
    high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return REPLACEMENT;
  }
  for (int i = 1; i < length; ++i) {
    if (index >= text.size()) {
      return REPLACEMENT;
    }
    // A byte that does not fit is left unread for the next call: in C3 41 the C3 gives U+FFFD and
    // the 41 is still read as A.
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) {
      return REPLACEMENT;
    }
    // Each further byte adds six bits: EA B0 80 starts as A, becomes 2B0 and then AC00, which is
    // 가.
    code = (code << 6) | (byte & 0x3F);
    ++index;
  }
  return code;
}

// Expects a code point up to U+10FFFF that is no surrogate, which is what _next_character yields;
// nothing is checked here.
void _append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Characters a name never keeps: controls, line and paragraph separators, the marks and
// embeddings that turn the direction of text, and the byte order mark.
bool _dropped(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E ||
         c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Unicode's space separators (category Zs).
bool _space(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::vector<char32_t> _trimmed(std::vector<char32_t> text) {
  // In text of spaces alone, first is the end and last the beginning, so the comparison below
  // gives an empty result instead of a reversed range.
  const auto first = std::find_if_not(text.begin(), text.end(), _space);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), _space).base();
  return first < last ? std::vector<char32_t>(first, last) : std::vector<char32_t>{};
}

// Reads a number that must fill the whole text. "0" is read but "07" is not, and trailing
// characters or a value too large for an int give nothing.
std::optional<int> _number(std::string_view text) {
  if (text.empty() || (text.size() > 1 && text[0] == '0')) {
    return std::nullopt;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
    return std::nullopt;
  }
  return value;
}

// The line's first word and the rest after one space.
std::pair<std::string_view, std::string_view> _split(std::string_view line) {
  // Splits at the first space only, so the rest may hold spaces itself: "2 a b" gives "2" and "a
  // b". Both parts are views into the line and own no text.
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) {
    return {line, {}};
  }
  return {line.substr(0, space), line.substr(space + 1)};
}

}  // namespace

std::optional<std::string> clean_player_name(std::string_view typed) {
  std::vector<char32_t> kept;
  for (std::size_t i = 0; i < typed.size();) {
    const char32_t c = _next_character(typed, i);
    if (!_dropped(c)) {
      kept.push_back(c);
    }
  }
  // Trimming comes after dropping, so a space that stood inside a dropped character at either end
  // goes too.
  kept = _trimmed(std::move(kept));
  // The limit counts code points, not bytes. The cut can leave a space at the end, hence the
  // second trim: 19 letters, a space and a letter are cut to 20 and then trimmed to 19.
  if (kept.size() > static_cast<std::size_t>(MOST_NAME_CHARACTERS)) {
    kept.resize(MOST_NAME_CHARACTERS);
    kept = _trimmed(std::move(kept));
  }
  if (kept.empty()) {
    return std::nullopt;
  }
  std::string name;
  for (const char32_t c : kept) {
    _append_utf8(name, c);
  }
  return name;
}

bool is_player_id(std::string_view id) {
  // Nine characters are "p" and eight digits, as many digits as MOST_ID_NUMBER has.
  if (id.size() < 2 || id.size() > 9 || id[0] != 'p') {
    return false;
  }
  const std::optional<int> number = _number(id.substr(1));
  return number && *number >= 1;
}

// Takes the lines in a fixed order: the header, one "next", the players, then "end" with nothing
// after it. The first line out of place gives up the whole list.
std::optional<PlayerList> PlayerList::parse(std::string_view text) {
  PlayerList list;
  bool header = false;
  bool next = false;
  bool ended = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      return std::nullopt;  // cut short: every line, the last too, ends with its line end
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (ended) {
      return std::nullopt;
    }
    if (!header) {
      if (line != HEADER) {
        return std::nullopt;
      }
      header = true;
      continue;
    }
    const auto [word, rest] = _split(line);
    // The whole line is compared as well, because "end" followed by a space splits into the same
    // word and an empty rest.
    if (word == "end" && rest.empty() && line == "end") {
      ended = true;
    } else if (word == "next" && !next) {
      const std::optional<int> number = _number(rest);
      if (!number || *number < 1 || *number > MOST_ID_NUMBER) {
        return std::nullopt;
      }
      list.next_ = *number;
      next = true;
    } else if (word == "player" && next) {
      // The name stands last on the line because it may contain spaces.
      const auto [id, after_id] = _split(rest);
      const auto [colour_text, name] = _split(after_id);
      const std::optional<int> colour = _number(colour_text);
      const std::optional<std::string> clean = clean_player_name(name);
      // The order matters: is_player_id comes before the last test, which dereferences the id's
      // number. A name that cleaning would alter is refused, as add and change store only cleaned
      // ones. Ids must lie below next_, or a later add could hand one out twice: after "next 4",
      // p3 passes and p4 does not.
      if (!is_player_id(id) || !colour || *colour >= static_cast<int>(PLAYER_COLOURS.size()) ||
          !clean || *clean != name || list.find(id) != nullptr ||
          list.find_by_name(name) != nullptr || *_number(id.substr(1)) >= list.next_) {
        return std::nullopt;
      }
      list.players_.push_back({std::string(id), std::string(name), *colour});
    } else {
      return std::nullopt;
    }
  }
  if (!ended) {
    return std::nullopt;
  }
  return list;
}

std::string PlayerList::format() const {
  // Cleaned names hold no line breaks, so each player stays on one line, such as "player p3 2 "
  // and the name.
  std::string text = std::string(HEADER) + "\nnext " + std::to_string(next_) + "\n";
  for (const Player& player : players_) {
    text += "player " + player.id + " " + std::to_string(player.colour) + " " + player.name + "\n";
  }
  return text + "end\n";
}

const Player* PlayerList::find(std::string_view id) const {
  const auto found =
      std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.id == id; });
  return found == players_.end() ? nullptr : &*found;
}

const Player* PlayerList::find_by_name(std::string_view name) const {
  const std::optional<std::string> clean = clean_player_name(name);
  if (!clean) {
    return nullptr;
  }
  const auto found = std::find_if(players_.begin(), players_.end(),
                                  [&](const Player& p) { return p.name == *clean; });
  return found == players_.end() ? nullptr : &*found;
}

int PlayerList::free_colour() const {
  // Counts the players of each colour; min_element gives the first of equal counts, so {1, 1, 0,
  // 2, 0, 0} yields 2. A stored colour must be a valid index, which parse, add and change see to.
  std::array<int, PLAYER_COLOURS.size()> used{};
  for (const Player& player : players_) {
    ++used[static_cast<std::size_t>(player.colour)];
  }
  return static_cast<int>(std::min_element(used.begin(), used.end()) - used.begin());
}

PlayerList::Added PlayerList::add(std::string_view name, int colour) {
  const std::optional<std::string> clean = clean_player_name(name);
  if (!clean) {
    return {std::nullopt, NameProblem::empty};
  }
  // The refusals come before next_ is raised, so a name that is not taken uses up no id.
  if (find_by_name(*clean) != nullptr) {
    return {std::nullopt, NameProblem::taken};
  }
  if (next_ > MOST_ID_NUMBER) {
    return {std::nullopt, NameProblem::full};
  }
  // A colour outside the table becomes the first one rather than a refusal.
  const int kept = colour >= 0 && colour < static_cast<int>(PLAYER_COLOURS.size()) ? colour : 0;
  // Built step by step: GCC 12 warns wrongly of overlapping copies in "p" + number.
  std::string id = "p";
  id += std::to_string(next_++);
  players_.push_back({std::move(id), *clean, kept});
  return {players_.back(), std::nullopt};
}

std::optional<NameProblem> PlayerList::change(std::string_view id, std::string_view name,
                                              int colour) {
  const std::optional<std::string> clean = clean_player_name(name);
  if (!clean) {
    return NameProblem::empty;
  }
  // A player may keep their own name, to change just the colour; only another player's name counts
  // as taken.
  const Player* same = find_by_name(*clean);
  if (same != nullptr && same->id != id) {
    return NameProblem::taken;
  }
  // An unknown id matches nobody, and the result is then absent just as after a change. A colour
  // outside the table leaves the old one in place.
  for (Player& player : players_) {
    if (player.id == id) {
      player.name = *clean;
      if (colour >= 0 && colour < static_cast<int>(PLAYER_COLOURS.size())) {
        player.colour = colour;
      }
    }
  }
  return std::nullopt;
}

bool PlayerList::remove(std::string_view id) {
  // next_ stays as it is, so the removed id is not given to a later player.
  return std::erase_if(players_, [&](const Player& p) { return p.id == id; }) > 0;
}

void PlayerList::played(std::string_view id) {
  const auto found =
      std::find_if(players_.begin(), players_.end(), [&](const Player& p) { return p.id == id; });
  if (found != players_.end()) {
    // Rotating keeps the others in their order: with a, b, c, playing c gives c, a, b.
    std::rotate(players_.begin(), found, found + 1);
  }
}

}  // namespace seulgi
