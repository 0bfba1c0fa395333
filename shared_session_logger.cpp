/*
 * Keeps one game session in memory and turns it into a single CSV row when it ends. start() opens
 * the session, counters and metadata change only while it is open, and finish() or close() builds
 * the row and hands it to records_, which holds rows until they are written. The static functions
 * pick the folder for the file by probing the file system, without creating anything.
 */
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

#include "record_files.hpp"
#include "record_text.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

// The row's last six columns are written by walking this array, so its order must match the end of
// HEADER. A metric under any other key is kept in metrics_ but never reaches the row.
constexpr std::array<std::string_view, 6> COUNTERS{
    "levels_cleared", "correct_actions", "wrong_actions", "hints_used", "restarts", "score"};

constexpr std::string_view HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

constexpr std::string_view DEFAULT_LANGUAGE = "ko";

// Adding a file to a directory takes search permission as well as write permission, hence both
// bits.
bool _writable_directory(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

LocalTime local_now() {
  using namespace std::chrono;
  // The system clock as system_clock::now() reads it, without the exception it may throw, whose
  // message would bring printf into the browser's module.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::time_t since_epoch = now.tv_sec;
  const microseconds part{now.tv_nsec / 1000};
  std::tm local{};
  if (::localtime_r(&since_epoch, &local) == nullptr) {
    // No zone to be had: universal time is the best guess left.
    return LocalTime{seconds{since_epoch} + part};
  }
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 give January 2024.
  const local_days day{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                       local.tm_mday};
  return day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} + part;
}

// The file name is built from game_key_, not the parameter, which has been moved from by then;
// this relies on game_key_ being declared before records_. An empty clock is replaced by
// local_now.
SessionLogger::SessionLogger(std::string game_key, SessionLoggerOptions options)
    : game_key_(std::move(game_key)),
      clock_(options.clock ? std::move(options.clock) : LocalClock(local_now)),
      records_({
          .file_name = game_key_ + "_sessions.csv",
          .header = std::string(HEADER),
          .label = "session log",
          .dir = std::move(options.log_dir),
          .fallback_dir = std::move(options.fallback_dir),
          .after_write = std::move(options.after_write),
          .errors = options.errors,
          .quiet = options.quiet,
      }) {}

std::optional<RecordsNotice> SessionLogger::take_notice() {
  return records_.take_notice();
}

void SessionLogger::start(const std::string& language) {
  // A folder that cannot be made is noticed when the record is written, and kept until then.
  make_folders(records_.dir());
  // Starting while a session is open replaces it, and the earlier one leaves no row.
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
    // A key not seen before is created at 0.
    long long& value = metrics_[key];
    // The test subtracts from the limit because value + amount could itself overflow: with value
    // at MAX - 5 and amount 10, value exceeds MAX - 10 and becomes MAX.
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
  // Without an open session nothing happens, not even a new try at the pending records;
  // flush_pending() does that.
  if (_end_session(status)) {
    records_.write_pending();
  }
}

bool SessionLogger::_end_session(const std::string& status) {
  if (!active_ || !started_at_) {
    return false;
  }
  const LocalTime ended_at = clock_();
  // Fractions are cut off, so 59.9 seconds count as 59.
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
  records_.add(std::move(record));

  // Clearing the state makes a second finish() or close() find no session, so each session gives
  // at most one row.
  active_ = false;
  started_at_.reset();
  metrics_.clear();
  metadata_.clear();
  return true;
}

void SessionLogger::flush_pending() {
  records_.write_pending();
}

void SessionLogger::close(const std::string& status) {
  // The result is ignored because records held from earlier sessions must be dealt with even when
  // no session is open.
  _end_session(status);
  records_.close();
}

fs::path SessionLogger::choose_log_dir(const fs::path& preferred, const fs::path& fallback) {
  if (preferred.empty()) {
    return fallback;
  }
  // The nearest part of `preferred` that exists decides whether the folder can be had.
  fs::path probe = preferred;
  // With only `a` existing, `a/b/logs` is probed as `a/b/logs`, `a/b`, then `a`, where the walk
  // stops.
  for (;;) {
    std::error_code ec;
    if (fs::status(probe, ec).type() != fs::file_type::not_found) {
      break;
    }
    fs::path parent = probe.parent_path();
    // A relative path has run out of parents, so the current directory decides.
    if (parent.empty()) {
      probe = ".";
      break;
    }
    // The root is its own parent; without this check the loop might not end.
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
  // lstat does not follow links, so a symbolic link fails the regular file test. A file no longer
  // than the header holds no rows worth resuming.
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
