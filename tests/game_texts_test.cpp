#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <string_view>

#include "game/constants.hpp"
#include "game/language.hpp"
#include "tests/game_fixture.hpp"
#include "web/web_dom_overlay.hpp"

namespace seulgi {

namespace {

// Label -> text, in the labels of tests/golden/texts.txt.
using Texts = std::map<std::string, std::string>;

void put(Texts& texts, const std::string& label, std::string_view text) {
  if (!texts.emplace(label, std::string(text)).second) {
    ADD_FAILURE() << "the game has " << label << " twice";
  }
}

Texts read_golden() {
  const std::string path = std::string(SEULGI_SOURCE_DIR) + "/tests/golden/texts.txt";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  Texts texts;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.starts_with('#')) {
      continue;
    }
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) {
      ADD_FAILURE() << "no '|' in the list's line: " << line;
      continue;
    }
    if (!texts.emplace(line.substr(0, bar), line.substr(bar + 1)).second) {
      ADD_FAILURE() << "the list has " << line.substr(0, bar) << " twice";
    }
  }
  return texts;
}

// The guide's lines as the guide screen splits them; a last line without its line break is
// labelled apart so that it cannot pass for a whole one.
void put_guide(Texts& texts, std::string_view guide) {
  int number = 0;
  while (!guide.empty()) {
    const std::size_t end = guide.find('\n');
    if (end == std::string_view::npos) {
      put(texts, "guide " + std::to_string(++number) + " (no line break)", guide);
      return;
    }
    put(texts, "guide " + std::to_string(++number), guide.substr(0, end));
    guide.remove_prefix(end + 1);
  }
}

// The texts of one of the browser page's dialogs; an empty label means the dialog has no such
// button.
void put_dialog(Texts& texts, const std::string& label, const ModalRecord& dialog) {
  put(texts, label + " kicker", dialog.modalKicker);
  put(texts, label + " title", dialog.modalTitle);
  put(texts, label + " body", dialog.modalBody);
  put(texts, label + " primary", dialog.primaryLabel);
  if (!dialog.secondaryLabel.empty()) {
    put(texts, label + " secondary", dialog.secondaryLabel);
  }
}

Texts game_texts() {
  Texts texts;
  put(texts, "title", GAME_TITLE);
  put(texts, "subtitle", GAME_SUBTITLE);
  const LanguageManager lang;
  for (const auto& [key, text] : TRANSLATIONS) {
    put(texts, "catalogue " + std::string(key), text);
    EXPECT_EQ(lang.get_text(key), text) << key;
  }
  for (std::size_t s = 0; s < SITUATIONS.size(); ++s) {
    const std::string label = "situation " + std::to_string(s + 1);
    put(texts, label + " q", SITUATIONS[s].q);
    put(texts, label + " answer", SITUATIONS[s].answer);
    for (std::size_t w = 0; w < SITUATIONS[s].wrong.size(); ++w) {
      put(texts, label + " wrong " + std::to_string(w + 1), SITUATIONS[s].wrong[w]);
    }
  }
  put_guide(texts, LICENSE_TEXT);
  const GameFixture fixture("emscripten");
  put_dialog(texts, "dialog level_complete", _capture_level_complete(*fixture.game));
  put_dialog(texts, "dialog game_complete", _capture_game_complete());
  put_dialog(texts, "dialog guide", _capture_license());
  return texts;
}

// Every text byte for byte against the hand-written list, both ways: nothing missing, nothing
// extra, nothing changed.
TEST(GameTexts, MatchTheHandWrittenList) {
  const Texts golden = read_golden();
  const Texts game = game_texts();
  ASSERT_FALSE(golden.empty());
  for (const auto& [label, text] : golden) {
    const auto found = game.find(label);
    if (found == game.end()) {
      ADD_FAILURE() << "missing from the game: " << label << "|" << text;
    } else if (found->second != text) {
      // Written out whole: gtest's own message would show the Korean as byte escapes.
      ADD_FAILURE() << label << " differs\n  game: " << found->second << "\n  list: " << text;
    }
  }
  for (const auto& [label, text] : game) {
    if (!golden.contains(label)) {
      ADD_FAILURE() << "not in the list: " << label << "|" << text;
    }
  }
}

}  // namespace

}  // namespace seulgi
