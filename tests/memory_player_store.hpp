#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/player_store.hpp"

namespace seulgi {

// A player store in memory, which can be made to refuse what it is given.
class MemoryPlayerStore : public PlayerStore {
 public:
  std::optional<std::string> load() override { return text; }
  bool save(std::string_view saved) override {
    if (refuse) {
      return false;
    }
    text = std::string(saved);
    ++saves;
    return true;
  }

  std::optional<std::string> text;
  bool refuse = false;
  int saves = 0;
};

}  // namespace seulgi
