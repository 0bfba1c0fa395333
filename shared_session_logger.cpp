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
#include <iostream>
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
      clock_(options.clock ? std::move(options.clock) : LocalClock(local_now)),
      after_write_(std::move(options.after_write)),
      errors_(options.errors) {}

SessionLogger::~SessionLogger() {
  try {
    flush_pending();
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
    metrics_[key] += amount;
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

void SessionLogger::_write_pending() {
  const fs::path path = file_path();
  if (!log_dir_.empty()) {
    std::error_code ec;
    fs::create_directories(log_dir_, ec);
    if (ec) {
      _report(log_dir_, ec.message());
      return;
    }
  }

  // O_EXCL tells atomically whether this call made the file, and so whether it needs a header.
  bool created = true;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) {
    _report(path, std::strerror(errno));
    return;
  }
  const FileDescriptor file(fd);

  // One write(2) for everything: appends of another running copy never land inside a record.
  std::string data = created ? std::string(HEADER) : std::string();
  for (const std::string& record : pending_) {
    data += record;
  }
  const ssize_t written = ::write(file.get(), data.data(), data.size());
  if (written < 0 || static_cast<std::size_t>(written) != data.size()) {
    std::string reason = written < 0 ? std::strerror(errno)
                                     : "only " + std::to_string(written) + " of " +
                                           std::to_string(data.size()) + " bytes written";
    if (!_undo_append(file.get(), written < 0 ? 0 : static_cast<off_t>(written), path, created)) {
      reason += ", and the partial record could not be removed";
    }
    _report(path, reason);
    return;
  }
  // Files that cannot be synced (EINVAL, EROFS) have nothing more to wait for.
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) {
    std::string reason = std::strerror(errno);
    if (!_undo_append(file.get(), static_cast<off_t>(data.size()), path, created)) {
      reason += ", and the unsynced records could not be removed";
    }
    _report(path, reason);
    return;
  }

  pending_.clear();
  if (after_write_) {
    try {
      after_write_();
    } catch (...) {
      // The records are on disk; a failing hook must not cost the game.
    }
  }
}

void SessionLogger::_report(const fs::path& path, const std::string& reason) const {
  std::ostream& out = errors_ != nullptr ? *errors_ : std::cerr;
  out << "session log: " << path.string() << ": " << reason << "; " << pending_.size()
      << (pending_.size() == 1 ? " record" : " records") << " kept to write later\n";
  out.flush();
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
