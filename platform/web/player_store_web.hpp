#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/player_store.hpp"

namespace seulgi {

// The browser's list of players: the page's localStorage key `seulgigotganPlayers`, which the
// page's "사람 관리" dialog writes too, so it is read afresh at each load. A browser that refuses
// localStorage, or a text past PlayerStore::MOST_BYTES, is a list that cannot be kept.
class WebPlayerStore : public PlayerStore {
 public:
  std::optional<std::string> load() override;
  bool save(std::string_view text) override;
};

}  // namespace seulgi
