#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/practice_store.hpp"
#include "shared_session_logger.hpp"

namespace seulgi {

// Where one player's records go: the folder of their session files and answers, and their
// practice state.
struct PlayerRecords {
  SessionLoggerOptions logger;
  std::shared_ptr<PracticeStore> practice_store;  // null: the practice's state in memory only
};

// The records of the player of that id; the id "" asks for the records kept without players.
using PlayerRecordsFor = std::function<PlayerRecords(const std::string& id)>;

}  // namespace seulgi
