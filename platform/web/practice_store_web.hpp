#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/practice_store.hpp"

namespace seulgi {

// The browser's practice store: the state in the page's localStorage (one key, written at once,
// so a closed tab loses nothing saved), and the answers file from the session folder in memory,
// where mount_session_storage put back what IndexedDB holds of it. Every failure of the browser
// (storage forbidden, full, or gone) is absorbed: the state then lives as long as the page.
//
//   auto store = std::make_shared<WebPracticeStore>(session_folder / "answers.csv");
class WebPracticeStore : public PracticeStore {
 public:
  explicit WebPracticeStore(std::filesystem::path answers_file);

  std::optional<std::string> load() override;
  bool save(std::string_view text) override;
  std::optional<std::string> load_answers() override;

 private:
  std::filesystem::path answers_file_;
};

}  // namespace seulgi
