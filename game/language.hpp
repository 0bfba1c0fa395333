#pragma once

#include <string>
#include <string_view>

#include "game/content_data.hpp"

namespace seulgi {

// GAME_TITLE, GAME_SUBTITLE, the guide text LICENSE_TEXT and the catalogue TRANSLATIONS come
// from game/content/texts.json, through game/content_data.hpp.

class LanguageManager {
 public:
  // The catalogue's text, or the key itself when the catalogue has none.
  std::string get_text(std::string_view key) const;
  std::string get_current_language() const { return "ko"; }
  std::string get_title() const { return std::string(GAME_TITLE); }
  std::string get_subtitle() const { return std::string(GAME_SUBTITLE); }
  std::string get_license_text() const { return std::string(LICENSE_TEXT); }
};

}  // namespace seulgi
