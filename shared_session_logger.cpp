#include "shared_session_logger.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "record_text.hpp"
#include "session_file.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 6> COUNTERS{
    "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"};

constexpr std::string_view HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

constexpr std::string_view DEFAULT_LANGUAGE = "ko";

// A temporary file of a writer killed while making the file is this old before it is removed.
constexpr std::chrono::seconds STRAY_AGE{60};

std::string _count_of(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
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
      errors_(options.errors) {
  if (log_dir_.empty()) {
    notice_ = RecordsNotice::no_folder;
    _say(
        "session log: this account has no folder to keep the records in (no usable HOME or "
        "XDG_DATA_HOME), so its records cannot be kept");
    return;
  }
  for (const fs::path& dir : {log_dir_, fallback_dir_}) {
    if (!dir.empty()) {
      remove_stray_temporaries(dir / (game_key_ + "_sessions.csv"), STRAY_AGE);
    }
  }
}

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

std::optional<RecordsNotice> SessionLogger::take_notice() {
  return std::exchange(notice_, std::nullopt);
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
  if (_end_session(status)) {
    _write_pending();
  }
}

bool SessionLogger::_end_session(const std::string& status) {
  if (!active_ || !started_at_) {
    return false;
  }
  const LocalTime ended_at = clock_();
  const long long duration =
      std::chrono::duration_cast<std::chrono::seconds>(ended_at - *started_at_).count();

  const auto language = metadata_.find("language");
  std::string record = csv_field(game_key_);
  for (const std::string& field :
       {status, timestamp_text(*started_at_), timestamp_text(ended_at), std::to_string(duration),
        language == metadata_.end() ? std::string(DEFAULT_LANGUAGE) : language->second}) {
    record += ',';
    record += csv_field(field);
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
  return true;
}

void SessionLogger::flush_pending() {
  if (!pending_.empty()) {
    _write_pending();
  }
}

void SessionLogger::close(const std::string& status) {
  _end_session(status);
  if (!pending_.empty()) {
    _write_pending(true);
    // Reported lost just now: the end of the program does not say so again.
    pending_.clear();
  }
}

void SessionLogger::_write_pending(bool at_exit) {
  if (log_dir_.empty()) {
    // Said at the start; only their loss is left to tell.
    if (at_exit) {
      _report("no folder to keep them in", true);
    }
    return;
  }
  std::optional<std::string> failure = _append_into(log_dir_);
  if (failure && !pending_.empty() && !fallback_dir_.empty() && fallback_dir_ != log_dir_) {
    const fs::path from = file_path();
    if (std::optional<std::string> also = _append_into(fallback_dir_)) {
      *failure += "; " + *also;
    } else {
      // The folder that took the records takes the next ones too, so they stay together.
      log_dir_ = fallback_dir_;
      notice_ = RecordsNotice::moved_to_fallback;
      _say("session log: " + *failure + "; the records now go to " + file_path().string() +
           " instead of " + from.string());
      return;
    }
  }
  if (!failure) {
    return;
  }
  if (pending_.empty()) {
    _say("session log: " + *failure);
    return;
  }
  _report(*failure, at_exit);
}

std::optional<std::string> SessionLogger::_append_into(const fs::path& dir) {
  std::string records;
  for (const std::string& record : pending_) {
    records += record;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    return dir.string() + ": " + ec.message();
  }
  const fs::path path = dir / (game_key_ + "_sessions.csv");
  const SessionFileAppend appended = append_to_session_file(path, HEADER, records);
  // Only whole records count as written; a cut one is written again after a line end.
  std::size_t written = appended.records_written;
  while (!pending_.empty() && pending_.front().size() <= written) {
    written -= pending_.front().size();
    pending_.pop_front();
  }
  if (after_write_ && !appended.bytes.empty()) {
    try {
      const std::string_view bytes = appended.bytes;
      after_write_(WrittenRecords{
          .file = path,
          .header = bytes.substr(0, appended.header_size),
          .records = bytes.substr(appended.header_size),
      });
    } catch (...) {
      // The records are on disk; a failing hook must not cost the game.
    }
  }
  return appended.failure;
}

void SessionLogger::_say(const std::string& line) const {
  const std::string text = line + "\n";
  // Standard error through stdio: std::cerr would bring iostreams' locales into the browser
  // module.
  if (errors_ == nullptr) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  *errors_ << text;
  errors_->flush();
}

void SessionLogger::_report(const std::string& reasons, bool at_exit) const {
  const std::size_t count = pending_.size();
  // At the end of the program nothing is left to try again.
  _say("session log: " + reasons + "; " + _count_of(count) +
       (at_exit ? (count == 1 ? " could not be written and is lost"
                              : " could not be written and are lost")
                : " kept to write later"));
}

fs::path SessionLogger::choose_log_dir(const fs::path& preferred, const fs::path& fallback) {
  if (preferred.empty()) {
    return fallback;
  }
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

fs::path SessionLogger::resume_log_dir(const fs::path& preferred, const fs::path& fallback,
                                       std::string_view game_key) {
  fs::path chosen = choose_log_dir(preferred, fallback);
  if (fallback.empty() || chosen == fallback) {
    return chosen;
  }
  const std::string name = std::string(game_key) + "_sessions.csv";
  struct stat there {};
  if (::lstat((fallback / name).c_str(), &there) != 0 || !S_ISREG(there.st_mode) ||
      static_cast<std::size_t>(there.st_size) <= HEADER.size()) {
    return chosen;
  }
  struct stat here {};
  if (::lstat((chosen / name).c_str(), &here) != 0) {
    return fallback;
  }
  // The same moment keeps the usual folder.
  const bool older = here.st_mtim.tv_sec != there.st_mtim.tv_sec
                         ? here.st_mtim.tv_sec < there.st_mtim.tv_sec
                         : here.st_mtim.tv_nsec < there.st_mtim.tv_nsec;
  return older ? fallback : chosen;
}

}  // namespace seulgi
