#include "tools/report_files.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "game/platform_utils.hpp"
#include "shared_session_logger.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }
  // Closes it now; false when closing reported a failure (a write that did not reach the file).
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

std::string _error_text(int error) {
  return std::strerror(error);
}

// Writes all of `text`; 0, or the error that stopped it.
int _write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t wrote = ::write(fd, text.data(), text.size());
    if (wrote < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    text.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return 0;
}

// `text` written in full to the open new file `fd`, on disk before it is closed.
WriteResult _fill(Descriptor& fd, std::string_view text) {
  if (const int error = _write_all(fd.get(), text); error != 0) {
    return {.problem = "끝까지 쓰지 못했습니다 (write error): " + _error_text(error)};
  }
  if (::fsync(fd.get()) != 0 || !fd.close()) {
    return {.problem = "끝까지 쓰지 못했습니다 (write error): " + _error_text(errno)};
  }
  return {.written = true};
}

}  // namespace

std::vector<fs::path> session_file_candidates(const fs::path& program_dir,
                                              const fs::path& user_log_dir,
                                              std::string_view game_key) {
  const std::string name = std::string(game_key) + "_sessions.csv";
  const fs::path beside = preferred_log_directory(program_dir, user_log_dir);
  // The folder the game's next start writes to comes first; an earlier run may have used the
  // other one. An empty folder is no place (an installed program without a user's folder).
  const fs::path chosen = SessionLogger::resume_log_dir(beside, user_log_dir, game_key);
  std::vector<fs::path> candidates;
  for (const fs::path& dir : {chosen, beside, user_log_dir}) {
    if (!dir.empty() &&
        std::find(candidates.begin(), candidates.end(), dir / name) == candidates.end()) {
      candidates.push_back(dir / name);
    }
  }
  return candidates;
}

std::vector<fs::path> records_file_candidates(const fs::path& program_dir,
                                              const fs::path& user_log_dir,
                                              std::span<const std::string_view> game_keys,
                                              std::string_view answers_name) {
  std::vector<fs::path> candidates;
  std::vector<fs::path> folders;
  const auto add = [](std::vector<fs::path>& list, const fs::path& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) {
      list.push_back(path);
    }
  };
  for (const std::string_view key : game_keys) {
    for (const fs::path& session_file : session_file_candidates(program_dir, user_log_dir, key)) {
      add(candidates, session_file);
      add(folders, session_file.parent_path());
    }
  }
  // The answers lie beside the session files, written by the same game in the same folder.
  for (const fs::path& folder : folders) {
    add(candidates, folder / answers_name);
  }
  return candidates;
}

std::vector<fs::path> present_session_files(const std::vector<fs::path>& candidates) {
  std::vector<fs::path> present;
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(candidate, ec);
    if (fs::exists(status) && !fs::is_directory(status) &&
        std::find(present.begin(), present.end(), candidate) == present.end()) {
      present.push_back(candidate);
    }
  }
  return present;
}

FileText read_session_file(const fs::path& path, std::size_t max_bytes) {
  // Not blocking, so that opening a FIFO returns at once; fstat then refuses it.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) {
      return {.problem = "파일이 없습니다 (no such file)"};
    }
    if (errno == ELOOP) {
      return {.problem = "기호 링크는 따라가지 않습니다 (a symbolic link, not followed)"};
    }
    return {.problem = "파일을 열 수 없습니다 (cannot open the file): " + _error_text(errno)};
  }
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return {.problem = "파일이 아닙니다 (not a file)"};
  }
  const std::string too_large =
      "기록 파일로 보기에는 너무 큽니다 (larger than " +
      (max_bytes % (1 << 20) == 0 ? std::to_string(max_bytes >> 20) + " MiB)"
                                  : std::to_string(max_bytes >> 10) + " KiB)");
  if (static_cast<std::size_t>(status.st_size) > max_bytes) {
    return {.problem = too_large};
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got == 0) {
      break;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return {.problem = "파일을 읽는 중에 문제가 생겼습니다 (read error): " + _error_text(errno)};
    }
    text.append(buffer, static_cast<std::size_t>(got));
    // The file may grow while it is read.
    if (text.size() > max_bytes) {
      return {.problem = too_large};
    }
  }
  return {.text = std::move(text), .device = status.st_dev, .inode = status.st_ino};
}

WriteResult replace_file(const fs::path& target, std::string_view text) {
  struct stat status {};
  if (::lstat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
      !S_ISLNK(status.st_mode)) {
    return {.problem =
                "그 자리에 파일이 아닌 것(폴더, FIFO, 장치)이 있습니다 "
                "(a folder, FIFO or device is in the way)"};
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // A hidden name of its own beside the target, which mkostemp fills in.
  std::string leaf = ".";
  leaf += target.filename().string();
  leaf += ".XXXXXX";
  std::string temporary = (folder / leaf).string();
  // mkostemp creates the name exclusively (O_CREAT | O_EXCL, so no link there is followed),
  // with mode 0600.
  Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.get() < 0) {
    return {.problem = "보고서를 만들 수 없습니다 (cannot create the file): " + _error_text(errno)};
  }
  WriteResult result = _fill(fd, text);
  // rename replaces a link at the target itself, never what it points to.
  if (result.written && ::rename(temporary.c_str(), target.c_str()) != 0) {
    result = {.problem =
                  "보고서를 그 자리에 두지 못했습니다 (cannot rename): " + _error_text(errno)};
  }
  if (!result.written) {
    ::unlink(temporary.c_str());
  }
  return result;
}

WriteResult write_new_file_at(int dir_fd, const std::string& name, std::string_view text) {
  Descriptor fd(
      ::openat(dir_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    return {.problem = "파일을 만들 수 없습니다 (cannot create the file): " + _error_text(errno)};
  }
  return _fill(fd, text);
}

bool is_private_folder(const fs::path& dir) {
  struct stat status {};
  return dir.is_absolute() && ::lstat(dir.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<fs::path> write_private_file(const std::vector<fs::path>& bases,
                                           std::string_view name, std::string_view text,
                                           std::string& problem) {
  const auto tell = [&problem](const fs::path& where, std::string_view what) {
    problem += (problem.empty() ? "" : "; ") + where.string() + ": " + std::string(what);
  };
  for (const fs::path& base : bases) {
    std::string folder = (base / "seulgigotgan-report-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
      tell(base, _error_text(errno));
      continue;
    }
    const fs::path file = fs::path(folder) / name;
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
      tell(file, _error_text(errno));
      ::rmdir(folder.c_str());
      continue;
    }
    const WriteResult result = _fill(fd, text);
    if (result.written) {
      return file;
    }
    tell(file, result.problem);
    ::unlink(file.c_str());
    ::rmdir(folder.c_str());
  }
  return std::nullopt;
}

}  // namespace seulgi
