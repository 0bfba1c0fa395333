/*
 * Tests the rules for player names and ids, and the list that holds the players. A name is cleaned
 * first, and the cleaned form is what the list stores, compares and looks up. The list goes to
 * text and back through format and parse, and that text carries the counter for new ids beside the
 * players in their order.
 */
#include "game/players.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

// Turns two hex digits at a time into one byte, so "4a6f" gives "Jo"; a lone digit at the end is
// dropped.
std::string _from_hex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// The name cases the page's script is tested on too, so that both builds keep the same names.
TEST(PlayerName, KeepsWhatThePageKeeps) {
  const std::optional<std::string> lines =
      run_python_tool("json_pairs.py", {SEULGI_SOURCE_DIR "/tests/fixtures/player_names.json"});
  ASSERT_TRUE(lines);
  std::istringstream in(*lines);
  int cases = 0;
  for (std::string line; std::getline(in, line); ++cases) {
    const std::size_t tab = line.find('\t');
    const std::string typed = _from_hex(line.substr(0, tab));
    const std::string kept = line.substr(tab + 1);
    // A line is the typed name, a tab and the kept name; a lone "-" stands for a refused name and
    // cannot be mistaken for hex.
    EXPECT_EQ(clean_player_name(typed),
              kept == "-" ? std::nullopt : std::optional<std::string>(_from_hex(kept)))
        << typed;
  }
  // Without this, a tool that printed nothing would let the test pass.
  EXPECT_GT(cases, 0);
}

TEST(PlayerName, IllFormedBytesAreReplacementCharacters) {
  // C3 opens a two-byte character but "(" cannot continue it, so only C3 is replaced and "("
  // stays.
  EXPECT_EQ(clean_player_name("a\xC3(b"), "a\xEF\xBF\xBD(b");
  // These bytes would encode a surrogate, which UTF-8 does not allow, so each of the three is
  // replaced separately.
  EXPECT_EQ(clean_player_name("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  // The first three bytes of a four-byte character, cut short, become one replacement together.
  EXPECT_EQ(clean_player_name("\xF0\x9F\x91"), "\xEF\xBF\xBD");
}

TEST(PlayerId, OnlyThePlayersForm) {
  for (const char* id : {"p1", "p2", "p10", "p99999999"}) {
    EXPECT_TRUE(is_player_id(id)) << id;
  }
  for (const char* id : {"", "p", "p0", "p01", "P1", "p-1", "p1/", "../p1", "p1 ", "q1",
                         "p12345678901", "removed"}) {
    EXPECT_FALSE(is_player_id(id)) << id;
  }
}

// The players stand in the list's own order, not sorted by id, and next is above both ids.
const std::string TWO =
    "seulgi-players 1\n"
    "next 3\n"
    "player p2 0 박철수\n"
    "player p1 2 김영희\n"
    "end\n";

TEST(PlayerList, ReadsWhatItWrites) {
  const std::optional<PlayerList> list = PlayerList::parse(TWO);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->players().size(), 2u);
  EXPECT_EQ(list->players()[0], (Player{"p2", "박철수", 0}));
  EXPECT_EQ(list->players()[1], (Player{"p1", "김영희", 2}));
  EXPECT_EQ(list->format(), TWO);
  EXPECT_EQ(PlayerList::parse(PlayerList{}.format()), PlayerList{});
}

TEST(PlayerList, RefusesAnyDamagedText) {
  const std::vector<std::string> damaged{
      "",
      "seulgi-players 2\nnext 1\nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 0 김영희\nend",  // no last line end
      "seulgi-players 1\nnext 3\nplayer p1 0 김영희\n",     // no end
      "seulgi-players 1\nnext 3\nend\nplayer p1 0 김영희\n",
      "seulgi-players 1\nplayer p1 0 김영희\nnext 3\nend\n",
      "seulgi-players 1\nnext 0\nend\n",
      "seulgi-players 1\nnext 3\nnext 4\nend\n",
      "seulgi-players 1\nnext 2\nplayer p2 0 김영희\nend\n",  // an id the counter has not given
      "seulgi-players 1\nnext 3\nplayer p1 6 김영희\nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 -1 김영희\nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 0 \nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 0  김영희\nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 0 김영희\nplayer p1 1 박철수\nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 0 김영희\nplayer p2 1 김영희\nend\n",
      "seulgi-players 1\nnext 3\nplayer ../p1 0 김영희\nend\n",
      "seulgi-players 1\nnext 3\nplayer p1 0 줄\r바꿈\nend\n",
      "seulgi-players 1\r\nnext 3\r\nend\r\n",
      "seulgi-players 1\nnext 3\nplayer p1 0 " + std::string(21, 'a') + "\nend\n",
      "seulgi-players 1\nnext 100000000\nend\n",
  };
  for (const std::string& text : damaged) {
    EXPECT_FALSE(PlayerList::parse(text)) << text;
  }
}

TEST(PlayerList, AddsRenamesAndRemoves) {
  PlayerList list;
  const PlayerList::Added first = list.add("  김영희 ", list.free_colour());
  ASSERT_TRUE(first.player);
  EXPECT_EQ(*first.player, (Player{"p1", "김영희", 0}));
  EXPECT_EQ(list.add("김영희\u3000", 1).problem, NameProblem::taken);
  EXPECT_EQ(list.add(" \t", 1).problem, NameProblem::empty);
  // The two refused names used up neither a colour nor an id: the free colour is still 1, and the
  // next player is p2.
  EXPECT_EQ(list.free_colour(), 1);
  const PlayerList::Added second = list.add("박철수", list.free_colour());
  ASSERT_TRUE(second.player);
  EXPECT_EQ(second.player->id, "p2");

  EXPECT_EQ(list.change("p2", "김영희", 3), NameProblem::taken);
  EXPECT_EQ(list.change("p2", "", 3), NameProblem::empty);
  EXPECT_EQ(list.change("p1", "김영희", 4), std::nullopt);  // the own name again, a new colour
  EXPECT_EQ(list.find("p1")->colour, 4);
  EXPECT_EQ(list.change("p2", "박 철수", 3), std::nullopt);
  // The name looked up is cleaned too: the space in front goes, the one inside counts.
  EXPECT_EQ(list.find_by_name(" 박 철수")->id, "p2");

  // New players go to the back, so the order was p1, p2; playing moves p2 to the front.
  list.played("p2");
  EXPECT_EQ(list.players().front().id, "p2");
  EXPECT_TRUE(list.remove("p2"));
  EXPECT_FALSE(list.remove("p2"));
  // An id is never given twice, so a removed player's kept folder is never another's.
  EXPECT_EQ(list.add("이순자", 0).player->id, "p3");
  EXPECT_EQ(PlayerList::parse(list.format()), list);
}

TEST(PlayerList, FreeColourIsTheLeastUsed) {
  PlayerList list;
  for (int i = 0; i < 7; ++i) {
    list.add("사람 " + std::to_string(i), list.free_colour());
  }
  std::vector<int> colours;
  for (const Player& player : list.players()) {
    colours.push_back(player.colour);
  }
  // The first six players take colours 0 to 5 once each; the seventh finds them all used equally
  // and gets the lowest, 0.
  EXPECT_EQ(colours, (std::vector<int>{0, 1, 2, 3, 4, 5, 0}));
}

}  // namespace

}  // namespace seulgi
