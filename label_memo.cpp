/*
 * Keeps label settings in a map of texts, each with a map of box sizes, and empties it all when a
 * new text would pass the limit.
 */
#include "label_memo.hpp"

namespace seulgi {

const LabelSetting* LabelMemo::find(std::string_view text, int width, int height) const {
  const auto texts = settings_.find(text);
  if (texts == settings_.end()) {
    return nullptr;
  }
  const auto boxes = texts->second.find({width, height});
  // The pointer leads into the map itself, so a later keep may overwrite the setting or clear it
  // away.
  return boxes == texts->second.end() ? nullptr : &boxes->second;
}

void LabelMemo::keep(std::string_view text, int width, int height, LabelSetting setting) {
  // A game's labels are few; a memo asked to keep many more starts afresh.
  constexpr std::size_t MOST_TEXTS = 512;
  auto texts = settings_.find(text);
  if (texts == settings_.end()) {
    if (settings_.size() >= MOST_TEXTS) {
      settings_.clear();
    }
    texts =
        settings_.emplace(std::string(text), std::map<std::pair<int, int>, LabelSetting>{}).first;
  }
  texts->second.insert_or_assign({width, height}, std::move(setting));
}

}  // namespace seulgi
