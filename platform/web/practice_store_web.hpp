#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/practice_store.hpp"

namespace seulgi {

// The browser's practice store: the state in the page's localStorage (one key per player, written
// at once, so a closed tab loses nothing saved), and the answers file from the session folder in
// memory, where mount_session_storage put back what IndexedDB holds of it. Every failure of the
// browser (storage forbidden, full, or gone) is absorbed: the state then lives as long as the page.
//
//   auto store = std::make_shared<WebPracticeStore>(session_folder / "answers.csv",
//                                                   practice_state_key(player_id));
class WebPracticeStore : public PracticeStore {
 public:
  WebPracticeStore(std::filesystem::path answers_file, std::string state_key);

  std::optional<std::string> load() override;
  bool save(std::string_view text) override;
  std::optional<std::string> load_answers() override;

 private:
  std::filesystem::path answers_file_;
  std::string state_key_;
};

// The localStorage key of a player's practice state; the id '' is the state kept before there
// were players.
std::string practice_state_key(std::string_view player_id);

}  // namespace seulgi
