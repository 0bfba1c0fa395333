#include "record_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <system_error>

#include "file_descriptor.hpp"
#include "record_text.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

// The names mkstemp would give, so that its leftovers and ours are told apart from other files.
constexpr std::string_view NAME_CHARACTERS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t NAME_SUFFIX_LENGTH = 6;

// Built step by step: GCC 12 warns wrongly of overlapping copies in "." + name + ".".
std::string _temporary_prefix(const fs::path& path) {
  std::string prefix = ".";
  prefix += path.filename().string();
  prefix += '.';
  return prefix;
}

bool _is_temporary_name(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + NAME_SUFFIX_LENGTH && name.starts_with(prefix) &&
         name.find_first_not_of(NAME_CHARACTERS, prefix.size()) == std::string::npos;
}

fs::path _folder_of(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// What stands at `path` instead of a file, for the notice.
std::string _not_a_file(mode_t mode) {
  if (S_ISLNK(mode)) {
    return "a symbolic link, not followed";
  }
  if (S_ISDIR(mode)) {
    return std::strerror(EISDIR);
  }
  if (S_ISFIFO(mode)) {
    return "a named pipe, not a file";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device, not a file";
  }
  return "not a regular file";
}

std::string _open_failure(const fs::path& path, int error) {
  // O_NOFOLLOW says ELOOP for a link, O_NONBLOCK ENXIO for a pipe nobody reads.
  struct stat info {};
  if ((error == ELOOP || error == ENXIO) && ::lstat(path.c_str(), &info) == 0) {
    return _not_a_file(info.st_mode);
  }
  return std::strerror(error);
}

// Never through a link, and never waiting on a pipe: what is there is looked at before use.
int _open_existing(const fs::path& path) {
  return ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
}

// Writes all of `data`, going on after a short write; how many bytes reached the file, and in
// `error` why the rest did not.
std::size_t _write_all(int fd, std::string_view data, int& error) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      error = written < 0 ? errno : EIO;
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  return done;
}

// Files that cannot be synced (EINVAL, EROFS) have nothing more to wait for.
bool _synced(int fd) {
  return ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
}

// A new file beside `path` under a name of its own; its mode is 0644 narrowed by the umask.
int _open_temporary(const fs::path& path, std::string& name) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, NAME_CHARACTERS.size() - 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = _temporary_prefix(path);
    for (std::size_t i = 0; i < NAME_SUFFIX_LENGTH; ++i) {
      candidate += NAME_CHARACTERS[pick(random)];
    }
    name = (path.parent_path() / candidate).string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// Waits for the lock of `fd`, held until it is closed; false where none can be had.
bool _lock(int fd) {
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// Holds the lock of a folder for as long as it lives.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    locked_ = folder_.get() >= 0 && _lock(folder_.get());
  }
  bool locked() const { return locked_; }

 private:
  FileDescriptor folder_;
  bool locked_ = false;
};

enum class Created { made, already_there };

// A new file is made whole: written under a temporary name in the same folder and put in place
// only if no file is there yet, so that no one ever sees it without its header, not even after
// the process is killed half-way. Absent, with `reason`, when it could not be made.
std::optional<Created> _create_whole(const fs::path& path, std::string_view data,
                                     std::string& reason) {
  std::string temporary;
  const int fd = _open_temporary(path, temporary);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  const FileDescriptor file(fd);
  struct TemporaryName {
    const std::string& name;
    bool placed = false;
    ~TemporaryName() {
      if (!placed) {
        ::unlink(name.c_str());
      }
    }
  } temporary_name{temporary};
  int error = 0;
  const std::size_t written = _write_all(file.get(), data, error);
  if (written != data.size()) {
    reason = "only " + std::to_string(written) + " of " + std::to_string(data.size()) +
             " bytes written: " + std::strerror(error);
    return std::nullopt;
  }
  if (!_synced(file.get())) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  if (::link(temporary.c_str(), path.c_str()) == 0) {
    return Created::made;
  }
  if (errno == EEXIST) {
    return Created::already_there;
  }
  // No hard links here (some file systems say EMLINK, some network and FAT mounts EPERM): the
  // copies that create the file take turns on the folder, and the one that finds no file renames
  // its own into place.
  const FolderLock lock(_folder_of(path));
  if (!lock.locked()) {
    reason = "the folder cannot be locked: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    return Created::already_there;
  }
  if (errno != ENOENT || ::rename(temporary.c_str(), path.c_str()) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  temporary_name.placed = true;
  return Created::made;
}

// What goes before the records so that they start on a line of their own (line_end_after);
// absent when the end cannot be read.
std::optional<std::string_view> _line_end_needed(int fd, off_t size) {
  char tail[2] = {};
  const off_t from = size >= 2 ? size - 2 : 0;
  const ssize_t got = ::pread(fd, tail, size >= 2 ? 2 : 1, from);
  if (got <= 0) {
    return std::nullopt;
  }
  return line_end_after(tail[got - 1]);
}

}  // namespace

SessionFileAppend append_to_session_file(const fs::path& path, std::string_view header,
                                         std::string_view records) {
  SessionFileAppend result;
  const auto failed = [&](const std::string& reason) {
    result.failure = path.string() + ": " + reason;
    return result;
  };
  int fd = _open_existing(path);
  if (fd < 0 && errno == ENOENT) {
    std::string whole(header);
    whole += records;
    std::string reason;
    const std::optional<Created> created = _create_whole(path, whole, reason);
    if (!created) {
      return failed(reason);
    }
    if (*created == Created::made) {
      result.bytes = std::move(whole);
      result.header_size = header.size();
      result.records_written = records.size();
      return result;
    }
    fd = _open_existing(path);
  }
  if (fd < 0) {
    return failed(_open_failure(path, errno));
  }
  const FileDescriptor file(fd);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    return failed(std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return failed(_not_a_file(info.st_mode));
  }
  // Where the file system has no locks, each append is still one write, as before locks.
  if (_lock(file.get()) && ::fstat(file.get(), &info) != 0) {
    return failed(std::strerror(errno));
  }

  std::string data;
  if (info.st_size > 0) {
    const std::optional<std::string_view> line_end = _line_end_needed(file.get(), info.st_size);
    if (!line_end) {
      return failed("its last line cannot be read: " + std::string(std::strerror(errno)));
    }
    data = *line_end;
  }
  const std::size_t before_records = data.size();
  data += records;
  int error = 0;
  const std::size_t written = _write_all(file.get(), data, error);
  result.bytes = data.substr(0, written);
  result.records_written = written > before_records ? written - before_records : 0;
  if (written != data.size()) {
    // Taking the bytes back could cut records that other copies appended meanwhile.
    return failed("only " + std::to_string(written) + " of " + std::to_string(data.size()) +
                  " bytes written (" + std::strerror(error) + "); the cut line is left as it is");
  }
  if (!_synced(file.get())) {
    return failed(std::string(std::strerror(errno)) + " while syncing the records written");
  }
  return result;
}

void remove_stray_temporaries(const fs::path& path, std::chrono::seconds age) {
  const std::string prefix = _temporary_prefix(path);
  const std::time_t now = std::time(nullptr);
  std::error_code ec;
  for (fs::directory_iterator entry(_folder_of(path), ec), end; !ec && entry != end;
       entry.increment(ec)) {
    if (!_is_temporary_name(entry->path().filename().string(), prefix)) {
      continue;
    }
    struct stat info {};
    if (::lstat(entry->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        now - info.st_mtime > age.count()) {
      ::unlink(entry->path().c_str());
    }
  }
}

std::optional<std::string> make_folders(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    return ec.message();
  }
  return std::nullopt;
}

}  // namespace seulgi
