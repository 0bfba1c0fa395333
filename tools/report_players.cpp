/*
 * Gathers the files a report may read: the given candidates first, then files of the same names in
 * the subfolder of each listed player. find_player_records works out the distinct folders and the
 * names wanted in each, and _add_folder reads one folder's list and appends to the shared
 * FoundRecords, so folder order decides which list text and which entry of a repeated player is
 * kept. A list or player's folder that can't be used becomes a line in `problems` and the search
 * goes on.
 */
#include "tools/report_players.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include "tools/report_files.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

// The list in `folder`, its players' files added to `found`; nothing when there is none.
void _add_folder(const fs::path& folder, const std::vector<fs::path>& names, FoundRecords& found) {
  const fs::path list_path = folder / PLAYERS_FILE_NAME;
  std::error_code ec;
  // symlink_status doesn't follow links, so a dangling link counts as present and goes on to the
  // read instead of passing for a missing list.
  if (!fs::exists(fs::symlink_status(list_path, ec))) {
    return;
  }
  const FileText file = read_session_file(list_path, MAX_PLAYERS_FILE_BYTES);
  if (!file.text) {
    found.problems.push_back("사람 목록을 읽지 못했습니다 (cannot read the list of players): " +
                             list_path.string() + ": " + file.problem);
    return;
  }
  const std::optional<PlayerList> list = PlayerList::parse(*file.text);
  if (!list) {
    found.problems.push_back(
        "사람 목록의 형식이 아니어서 아무도 읽지 않았습니다 (not a list of players): " +
        list_path.string());
    return;
  }
  if (found.players_text.empty()) {
    found.players_text = *file.text;
  }
  for (const Player& player : list->players()) {
    // Only an id's form may become a part of a path, whatever the list says.
    if (!is_player_id(player.id)) {
      continue;
    }
    // A player already met in an earlier list keeps that first entry, but the files in this folder
    // are still added below.
    const auto same_id = [&player](const Player& p) { return p.id == player.id; };
    if (std::none_of(found.players.begin(), found.players.end(), same_id)) {
      found.players.push_back(player);
    }
    const fs::path player_folder = folder / player.id;
    struct stat status {};
    // lstat looks at the link itself, so a link to a real folder fails the S_ISDIR test below.
    if (::lstat(player_folder.c_str(), &status) != 0) {
      continue;  // no records yet
    }
    if (!S_ISDIR(status.st_mode)) {
      found.problems.push_back(
          "사람의 기록 폴더가 폴더가 아니거나 기호 링크여서 읽지 않았습니다 "
          "(a player's folder that is no folder or a link, not read): " +
          player_folder.string());
      continue;
    }
    for (const fs::path& name : names) {
      found.candidates.push_back({.path = player_folder / name, .player = player.id});
    }
  }
}

}  // namespace

FoundRecords find_player_records(const std::vector<fs::path>& candidates) {
  FoundRecords found;
  std::vector<fs::path> folders;
  for (const fs::path& candidate : candidates) {
    found.candidates.push_back({.path = candidate});
    // Keeps the folders in order of first appearance, so a/x, b/y, a/z gives a, b and each list is
    // read once.
    if (std::find(folders.begin(), folders.end(), candidate.parent_path()) == folders.end()) {
      folders.push_back(candidate.parent_path());
    }
  }
  for (const fs::path& folder : folders) {
    std::vector<fs::path> names;
    for (const fs::path& candidate : candidates) {
      if (candidate.parent_path() == folder) {
        names.push_back(candidate.filename());
      }
    }
    _add_folder(folder, names, found);
  }
  return found;
}

const Player* player_named(const std::vector<Player>& players, std::string_view name) {
  const std::optional<std::string> wanted = clean_player_name(name);
  if (!wanted) {
    return nullptr;
  }
  // A list keeps its names cleaned: it reads no other.
  const auto found = std::find_if(players.begin(), players.end(),
                                  [&wanted](const Player& p) { return p.name == *wanted; });
  // The pointer leads into `players` and holds only while that vector is alive and unchanged.
  return found == players.end() ? nullptr : &*found;
}

}  // namespace seulgi
