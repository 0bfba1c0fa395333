#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/player_store.hpp"

namespace seulgi {

// The desktop's player store: players.txt in the session folder, read only as a regular file of
// at most the store's size (never through a link) and replaced whole at every save.
class PlayersFile : public PlayerStore {
 public:
  explicit PlayersFile(std::filesystem::path file) : file_(std::move(file)) {}

  std::optional<std::string> load() override;
  bool save(std::string_view text) override;

 private:
  std::filesystem::path file_;
};

}  // namespace seulgi
