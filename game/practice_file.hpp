#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/practice_store.hpp"

namespace seulgi {

// The desktop's practice store: the state in a file of the user's data folder (practice.txt
// beside settings.txt), replaced whole at every save, and the answers file beside the session
// files. Either is read only as a regular file of at most the store's sizes, never through a link,
// so that a damaged or hostile file costs nothing but the state it should have held.
//
//   const fs::path data_dir = user_data_directory();
//   auto store = std::make_shared<PracticeFile>(data_dir / "practice.txt",
//                                               session_logger.log_dir() / "answers.csv");
class PracticeFile : public PracticeStore {
 public:
  // `state_file` empty: nothing is kept (an account without a data folder).
  PracticeFile(std::filesystem::path state_file, std::filesystem::path answers_file);

  std::optional<std::string> load() override;
  bool save(std::string_view text) override;
  std::optional<std::string> load_answers() override;

 private:
  std::filesystem::path state_file_;
  std::filesystem::path answers_file_;
};

}  // namespace seulgi
