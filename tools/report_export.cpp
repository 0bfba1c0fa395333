#include "tools/report_export.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "file_descriptor.hpp"
#include "game/players.hpp"
#include "tools/report_files.hpp"
#include "tools/report_players.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string _because(std::string_view what, int error) {
  return std::string(what) + ": " + std::strerror(error);
}

// Opens the folder `name` in `parent_fd`, making it (mode 0700) when it is not there yet; a link
// or anything but a folder there is refused.
int _open_folder_at(int parent_fd, const std::string& name) {
  if (::mkdirat(parent_fd, name.c_str(), 0700) != 0 && errno != EEXIST) {
    return -1;
  }
  return ::openat(parent_fd, name.c_str(), FOLDER_FLAGS);
}

}  // namespace

ExportResult export_records(const fs::path& folder, std::string_view players_text,
                            std::span<const ExportedFile> files) {
  ExportResult result;
  if (::mkdir(folder.c_str(), 0700) != 0) {
    result.problem = errno == EEXIST
                         ? "이미 있습니다. 새 폴더 이름을 주십시오 (already exists)"
                         : _because("폴더를 만들 수 없습니다 (cannot create it)", errno);
    return result;
  }
  FileDescriptor top(::open(folder.c_str(), FOLDER_FLAGS));
  // Made just now; the mode is set again, as the user's umask may have taken from it.
  if (top.get() < 0 || ::fchmod(top.get(), 0700) != 0) {
    result.problem = _because("만든 폴더를 열 수 없습니다 (cannot open it)", errno);
    return result;
  }
  const auto write = [&result](int dir_fd, const fs::path& shown, const std::string& name,
                               std::string_view bytes) {
    const WriteResult wrote = write_new_file_at(dir_fd, name, bytes);
    if (!wrote.written) {
      result.problem = shown.string() + ": " + wrote.problem;
      return false;
    }
    result.files.push_back(shown);
    return true;
  };
  if (!players_text.empty() &&
      !write(top.get(), folder / PLAYERS_FILE_NAME, std::string(PLAYERS_FILE_NAME), players_text)) {
    return result;
  }
  // How many files of each name each folder has been given, to put a second one below it.
  std::map<std::pair<std::string, std::string>, int> taken;
  for (const ExportedFile& file : files) {
    if (!file.player.empty() && !is_player_id(file.player)) {
      result.problem = "사람의 번호가 아닙니다 (not a player's id): " + file.player;
      return result;
    }
    const std::string part =
        file.player.empty() ? std::string(EARLIER_RECORDS_FOLDER) : file.player;
    FileDescriptor part_fd(_open_folder_at(top.get(), part));
    if (part_fd.get() < 0) {
      result.problem = _because((folder / part).string(), errno);
      return result;
    }
    const int copy = ++taken[{part, file.name}];
    if (copy == 1) {
      if (!write(part_fd.get(), folder / part / file.name, file.name, file.bytes)) {
        return result;
      }
      continue;
    }
    const std::string below = std::to_string(copy);
    FileDescriptor below_fd(_open_folder_at(part_fd.get(), below));
    if (below_fd.get() < 0) {
      result.problem = _because((folder / part / below).string(), errno);
      return result;
    }
    if (!write(below_fd.get(), folder / part / below / file.name, file.name, file.bytes)) {
      return result;
    }
  }
  result.written = true;
  return result;
}

}  // namespace seulgi
