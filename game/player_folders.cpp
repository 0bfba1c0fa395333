#include "game/player_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "file_descriptor.hpp"
#include "game/players.hpp"

namespace seulgi {

namespace {

// A removed player's folders with the same id: one for each time an id came back (a restored
// list) and was removed again.
constexpr int MOST_ASIDE = 1000;

// A folder opened by name inside `parent`, never through a link.
int open_folder(int parent, const char* name) {
  return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

bool move_player_records_aside(const std::filesystem::path& session_folder, std::string_view id) {
  if (!is_player_id(id)) {
    return false;
  }
  if (session_folder.empty()) {
    return true;
  }
  const FileDescriptor session(::open(session_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (session.get() < 0) {
    return errno == ENOENT;
  }
  const std::string name(id);
  struct stat found {};
  if (::fstatat(session.get(), name.c_str(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT;
  }
  if (!S_ISDIR(found.st_mode)) {
    return false;
  }
  if (::mkdirat(session.get(), "removed", 0755) != 0 && errno != EEXIST) {
    return false;
  }
  const FileDescriptor removed(open_folder(session.get(), "removed"));
  if (removed.get() < 0) {
    return false;
  }
  for (int n = 1; n <= MOST_ASIDE; ++n) {
    const std::string aside = n == 1 ? name : name + "-" + std::to_string(n);
    // Made empty first, so that the rename, which would replace an empty folder of that name,
    // only ever replaces the one just made.
    if (::mkdirat(removed.get(), aside.c_str(), 0755) != 0) {
      if (errno == EEXIST) {
        continue;
      }
      return false;
    }
    if (::renameat(session.get(), name.c_str(), removed.get(), aside.c_str()) != 0) {
      ::unlinkat(removed.get(), aside.c_str(), AT_REMOVEDIR);
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace seulgi
