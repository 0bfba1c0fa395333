/*
 * Keeps the whole list as one localStorage text, under the same size limit both ways.
 */
#include "platform/web/player_store_web.hpp"

#include "platform/web/local_storage_web.hpp"

namespace seulgi {

namespace {
const std::string PLAYERS_KEY = "seulgigotganPlayers";
}  // namespace

std::optional<std::string> WebPlayerStore::load() {
  return local_storage_load(PLAYERS_KEY, MOST_BYTES);
}

bool WebPlayerStore::save(std::string_view text) {
  // Checked first, so an oversized text leaves the stored one alone.
  return text.size() <= MOST_BYTES && local_storage_save(PLAYERS_KEY, text);
}

}  // namespace seulgi
