/*
 * Keeps the state as one localStorage text, and reads the answers, which it never writes, from
 * their file, each under its own size limit.
 */
#include "platform/web/practice_store_web.hpp"

#include <utility>

#include "platform/web/local_storage_web.hpp"
#include "record_files.hpp"

namespace seulgi {

WebPracticeStore::WebPracticeStore(std::filesystem::path answers_file, std::string state_key)
    : answers_file_(std::move(answers_file)), state_key_(std::move(state_key)) {}

// The id "p1" gives "seulgigotganPracticeState:p1"; an empty id adds no colon.
std::string practice_state_key(std::string_view player_id) {
  std::string key = "seulgigotganPracticeState";
  if (!player_id.empty()) {
    key.append(":").append(player_id);
  }
  return key;
}

std::optional<std::string> WebPracticeStore::load() {
  return local_storage_load(state_key_, MOST_STATE_BYTES);
}

bool WebPracticeStore::save(std::string_view text) {
  // Too long a text is refused before it can replace the stored state.
  return text.size() <= MOST_STATE_BYTES && local_storage_save(state_key_, text);
}

std::optional<std::string> WebPracticeStore::load_answers() {
  return read_regular_file(answers_file_, MOST_ANSWERS_BYTES);
}

}  // namespace seulgi
