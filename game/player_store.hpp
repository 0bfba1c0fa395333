#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// Where the list of players is kept: the desktop's players.txt in the session folder, the
// browser's local storage. No call throws.
class PlayerStore {
 public:
  // A list holds a few lines per player; far larger is none of ours.
  static constexpr std::size_t MOST_BYTES = std::size_t{64} << 10;

  virtual ~PlayerStore() = default;
  // The text last saved; absent when there is none or it cannot be read.
  virtual std::optional<std::string> load() = 0;
  // Keeps `text` in place of what was saved; false when it could not be kept.
  virtual bool save(std::string_view text) = 0;
};

}  // namespace seulgi
