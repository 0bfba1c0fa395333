#pragma once

#include <filesystem>
#include <string_view>

namespace seulgi {

// Moves a removed player's folder `<session_folder>/<id>/` aside, whole, to
// `<session_folder>/removed/<id>/` (`<id>-2/`, `<id>-3/`, ... when that name is taken), so that
// nothing of the player's records is deleted. True when nothing of the player's is left in place:
// moved, or there was no such folder (nor a session folder). False, with nothing moved, for an id
// that is not a player's, for a link or anything but a folder in place of either folder, and when
// the move fails.
bool move_player_records_aside(const std::filesystem::path& session_folder, std::string_view id);

}  // namespace seulgi
