#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "game/constants.hpp"
#include "game/game.hpp"
#include "game/language.hpp"
#include "tests/game_fixture.hpp"
#include "tests/python_tool.hpp"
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

// "label|text" lines; lines that start with "#" and blank lines are left out.
Texts read_list(std::istream& in) {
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

Texts read_golden() {
  const std::string path = std::string(SEULGI_SOURCE_DIR) + "/tests/golden/texts.txt";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return read_list(in);
}

// The texts of the content script that the page and the records report load, labelled alike.
Texts script_texts() {
  const std::optional<std::string> listed =
      run_python_tool("content_script.py", {SEULGI_CONTENT_SCRIPT});
  EXPECT_TRUE(listed.has_value()) << SEULGI_CONTENT_SCRIPT;
  std::istringstream in(listed.value_or(""));
  return read_list(in);
}

// The headings the page shows for the dialogs' English kickers, and the page's own words: the
// page's alone.
bool page_only(const std::string& label) {
  return label.ends_with(" kicker on page") || label.starts_with("page ");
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
  put(texts, "caption", Game::SETTINGS.CAPTION);
  const LanguageManager lang;
  for (const auto& [key, text] : TRANSLATIONS) {
    put(texts, "catalogue " + std::string(key), text);
    EXPECT_EQ(lang.get_text(key), text) << key;
  }
  put(texts, "composed levelScore", LEVEL_SCORE_TEXT);
  put(texts, "composed totalScore", TOTAL_SCORE_TEXT);
  put(texts, "composed platform", BANNER_PLATFORM_TEXT);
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

// `found` against the hand-written list, both ways: nothing missing (but what `may_lack` allows),
// nothing extra, nothing changed.
void expect_the_list(const Texts& found, const std::string& where,
                     const std::function<bool(const std::string&)>& may_lack) {
  const Texts golden = read_golden();
  ASSERT_FALSE(golden.empty());
  for (const auto& [label, text] : golden) {
    const auto entry = found.find(label);
    if (entry == found.end()) {
      if (!may_lack(label)) {
        ADD_FAILURE() << "missing from " << where << ": " << label << "|" << text;
      }
    } else if (entry->second != text) {
      // Written out whole: gtest's own message would show the Korean as byte escapes.
      ADD_FAILURE() << label << " differs\n  " << where << ": " << entry->second
                    << "\n  list: " << text;
    }
  }
  for (const auto& [label, text] : found) {
    if (!golden.contains(label)) {
      ADD_FAILURE() << "not in the list: " << label << "|" << text << " (" << where << ")";
    }
  }
}

// Every text of the game byte for byte against the hand-written list.
TEST(GameTexts, MatchTheHandWrittenList) {
  expect_the_list(game_texts(), "the game", page_only);
}

// The content script holds the same texts, and the page's own headings.
TEST(GameTexts, ThePageScriptMatchesTheHandWrittenList) {
  expect_the_list(script_texts(), "content.js", [](const std::string&) { return false; });
}

}  // namespace

}  // namespace seulgi
