/*
 * Scans the catalogue in order, so the first entry with the key wins.
 */
#include "game/language.hpp"

namespace seulgi {

std::string LanguageManager::get_text(std::string_view key) const {
  for (const auto& [entry_key, text] : TRANSLATIONS) {
    if (entry_key == key) {
      return std::string(text);
    }
  }
  return std::string(key);
}

}  // namespace seulgi
