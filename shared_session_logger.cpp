#include "shared_session_logger.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 6> COUNTERS{
    "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"};

constexpr std::string_view HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

constexpr std::string_view DEFAULT_LANGUAGE = "ko";

std::string _csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  quoted += '"';
  return quoted;
}

// YYYY-MM-DDTHH:MM:SS, the fraction of the second dropped.
std::string _timestamp(LocalTime time) {
  using namespace std::chrono;
  const local_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Takes back the last `length` bytes written through `fd`, so that no part of a record stays;
// a file this call created and left empty is removed so that the next attempt writes the header.
// False when the bytes could not be taken back.
bool _undo_append(int fd, off_t length, const fs::path& path, bool created) {
  bool undone = true;
  if (length > 0) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    undone = end >= length && ::ftruncate(fd, end - length) == 0;
  }
  struct stat info {};
  if (created && ::fstat(fd, &info) == 0 && info.st_size == 0) {
    ::unlink(path.c_str());
  }
  return undone;
}

bool _writable_directory(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

LocalTime local_now() {
  using namespace std::chrono;
  const auto now = floor<microseconds>(system_clock::now());
  const auto whole = floor<seconds>(now);
  const std::time_t since_epoch = static_cast<std::time_t>(whole.time_since_epoch().count());
  std::tm local{};
  if (::localtime_r(&since_epoch, &local) == nullptr) {
    // No zone to be had: universal time is the best guess left.
    return LocalTime{now.time_since_epoch()};
  }
  const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       local.tm_mday};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} + (now - whole);
}

SessionLogger::SessionLogger(std::string game_key, SessionLoggerOptions options)
    : game_key_(std::move(game_key)),
      log_dir_(std::move(options.log_dir)),
      fallback_dir_(std::move(options.fallback_dir)),
      clock_(options.clock ? std::move(options.clock) : LocalClock(local_now)),
      after_write_(std::move(options.after_write)),
      errors_(options.errors) {}

SessionLogger::~SessionLogger() {
  try {
    if (!pending_.empty()) {
      _write_pending(true);
    }
  } catch (...) {
    // The program is ending; there is nowhere left to keep the records.
  }
}

fs::path SessionLogger::file_path() const {
  return log_dir_ / (game_key_ + "_sessions.csv");
}

void SessionLogger::start(const std::string& language) {
  std::error_code ec;
  // A folder that cannot be made is noticed when the record is written, and kept until then.
  fs::create_directories(log_dir_, ec);
  active_ = true;
  started_at_ = clock_();
  metrics_.clear();
  for (const std::string_view counter : COUNTERS) {
    metrics_.emplace(counter, 0);
  }
  metadata_ = {{"language", language}};
}

void SessionLogger::increment(const std::string& key, long long amount) {
  if (active_) {
    // A count saturates at the limits of its type rather than wrapping round.
    constexpr long long MAX = std::numeric_limits<long long>::max();
    constexpr long long MIN = std::numeric_limits<long long>::min();
    long long& value = metrics_[key];
    if (amount > 0 && value > MAX - amount) {
      value = MAX;
    } else if (amount < 0 && value < MIN - amount) {
      value = MIN;
    } else {
      value += amount;
    }
  }
}

void SessionLogger::set_metric(const std::string& key, long long value) {
  if (active_) {
    metrics_[key] = value;
  }
}

void SessionLogger::set_metadata(const std::string& key, const std::string& value) {
  if (active_) {
    metadata_[key] = value;
  }
}

void SessionLogger::finish(const std::string& status) {
  if (!active_ || !started_at_) {
    return;
  }
  const LocalTime ended_at = clock_();
  const long long duration =
      std::chrono::duration_cast<std::chrono::seconds>(ended_at - *started_at_).count();

  const auto language = metadata_.find("language");
  std::string record = _csv_field(game_key_);
  for (const std::string& field :
       {status, _timestamp(*started_at_), _timestamp(ended_at), std::to_string(duration),
        language == metadata_.end() ? std::string(DEFAULT_LANGUAGE) : language->second}) {
    record += ',';
    record += _csv_field(field);
  }
  for (const std::string_view counter : COUNTERS) {
    const auto value = metrics_.find(std::string(counter));
    record += ',';
    record += std::to_string(value == metrics_.end() ? 0 : value->second);
  }
  record += "\r\n";
  pending_.push_back(std::move(record));

  active_ = false;
  started_at_.reset();
  metrics_.clear();
  metadata_.clear();
  _write_pending();
}

void SessionLogger::flush_pending() {
  if (!pending_.empty()) {
    _write_pending();
  }
}

void SessionLogger::_write_pending(bool at_exit) {
  std::string records;
  for (const std::string& record : pending_) {
    records += record;
  }
  WriteOutcome outcome = _write_into(log_dir_, records);
  if (outcome.failure && !fallback_dir_.empty() && fallback_dir_ != log_dir_) {
    WriteOutcome also = _write_into(fallback_dir_, records);
    if (!also.failure) {
      // The folder that took the records takes the next ones too, so they stay together.
      log_dir_ = fallback_dir_;
      outcome = std::move(also);
    } else {
      *outcome.failure += "; " + *also.failure;
    }
  }
  if (outcome.failure) {
    _report(*outcome.failure, at_exit);
    return;
  }
  pending_.clear();
  if (after_write_) {
    try {
      after_write_(WrittenRecords{
          .file = file_path(),
          .header = outcome.made_file ? HEADER : std::string_view{},
          .records = records,
      });
    } catch (...) {
      // The records are on disk; a failing hook must not cost the game.
    }
  }
}

namespace {

enum class Created { whole, exists, unsupported };

// A new file is made whole: written to a temporary file in the same folder and linked into
// place only if no file is there yet, so that no one ever sees it without its header, not even
// after the process is killed half-way. Absent when the folder cannot take the temporary file.
std::optional<Created> _create_whole(const fs::path& path, const std::string& data,
                                     std::string& reason) {
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  std::string pattern = (path.parent_path() / name).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  const FileDescriptor file(fd);
  struct TemporaryName {
    const std::string& name;
    ~TemporaryName() { ::unlink(name.c_str()); }
  } const temporary{pattern};
  const ssize_t written = ::write(file.get(), data.data(), data.size());
  if (written < 0 || static_cast<std::size_t>(written) != data.size()) {
    reason = written < 0 ? std::strerror(errno)
                         : "only " + std::to_string(written) + " of " +
                               std::to_string(data.size()) + " bytes written";
    return std::nullopt;
  }
  if (::fchmod(file.get(), 0644) != 0 ||
      (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS)) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  if (::link(pattern.c_str(), path.c_str()) == 0) {
    return Created::whole;
  }
  if (errno == EEXIST) {
    return Created::exists;
  }
  // No hard links here (the browser's file system says EMLINK, some network and FAT mounts
  // EPERM): the file is created and written in place instead, which reports its own failure.
  return Created::unsupported;
}

}  // namespace

SessionLogger::WriteOutcome SessionLogger::_write_into(const fs::path& dir,
                                                       const std::string& records) {
  const fs::path path = dir / (game_key_ + "_sessions.csv");
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      return {.failure = dir.string() + ": " + ec.message()};
    }
  }
  bool created = false;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    std::string reason;
    const std::optional<Created> made = _create_whole(path, std::string(HEADER) + records, reason);
    if (!made) {
      return {.failure = path.string() + ": " + reason};
    }
    if (*made == Created::whole) {
      return {.made_file = true};
    }
    if (*made == Created::unsupported) {
      // O_EXCL tells atomically whether this call made the file, and so whether it needs a header.
      fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      created = fd >= 0;
    }
    if (fd < 0) {
      fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    }
  }
  if (fd < 0) {
    return {.failure = path.string() + ": " + std::strerror(errno)};
  }
  const FileDescriptor file(fd);

  // One write(2) for everything: appends of another running copy never land inside a record.
  const std::string data = created ? std::string(HEADER) + records : records;
  const ssize_t written = ::write(file.get(), data.data(), data.size());
  if (written < 0 || static_cast<std::size_t>(written) != data.size()) {
    std::string reason = written < 0 ? std::strerror(errno)
                                     : "only " + std::to_string(written) + " of " +
                                           std::to_string(data.size()) + " bytes written";
    if (!_undo_append(file.get(), written < 0 ? 0 : static_cast<off_t>(written), path, created)) {
      reason += ", and the partial record could not be removed";
    }
    return {.failure = path.string() + ": " + reason};
  }
  // Files that cannot be synced (EINVAL, EROFS) have nothing more to wait for.
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) {
    std::string reason = std::strerror(errno);
    if (!_undo_append(file.get(), static_cast<off_t>(data.size()), path, created)) {
      reason += ", and the unsynced records could not be removed";
    }
    return {.failure = path.string() + ": " + reason};
  }
  return {.made_file = created};
}

void SessionLogger::_report(const std::string& reasons, bool at_exit) const {
  const std::size_t count = pending_.size();
  std::string notice = "session log: " + reasons + "; " + std::to_string(count) +
                       (count == 1 ? " record" : " records");
  // At the end of the program nothing is left to try again.
  notice += at_exit ? (count == 1 ? " could not be written and is lost"
                                  : " could not be written and are lost")
                    : " kept to write later";
  notice += '\n';
  // Standard error through stdio: std::cerr would bring iostreams' locales into the browser
  // module.
  if (errors_ == nullptr) {
    std::fputs(notice.c_str(), stderr);
    return;
  }
  *errors_ << notice;
  errors_->flush();
}

fs::path SessionLogger::choose_log_dir(const fs::path& preferred, const fs::path& fallback) {
  // The nearest part of `preferred` that exists decides whether the folder can be had.
  fs::path probe = preferred;
  for (;;) {
    std::error_code ec;
    if (fs::status(probe, ec).type() != fs::file_type::not_found) {
      break;
    }
    fs::path parent = probe.parent_path();
    if (parent.empty()) {
      probe = ".";
      break;
    }
    if (parent == probe) {
      break;
    }
    probe = std::move(parent);
  }
  if (_writable_directory(probe)) {
    return preferred;
  }
  return fallback.empty() ? preferred : fallback;
}

}  // namespace seulgi
