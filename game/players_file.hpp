#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/player_store.hpp"

namespace seulgi {

// The desktop's list of players: players.txt in the session folder, replaced whole at every
// save and read only as a regular file of at most the store's size, never through a link or a
// pipe, so that a damaged or hostile file reads as no list at all.
class PlayersFile : public PlayerStore {
 public:
  // `file` empty: there is no list and none is kept (an account without a session folder).
  explicit PlayersFile(std::filesystem::path file);

  std::optional<std::string> load() override;
  bool save(std::string_view text) override;

 private:
  std::filesystem::path file_;
};

}  // namespace seulgi
