#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "record_text.hpp"
#include "records_log.hpp"

namespace seulgi {

using LocalClock = std::function<LocalTime()>;

// The machine's local wall clock.
LocalTime local_now();

struct SessionLoggerOptions {
  // Where the CSV file lies; the game passes `session_logs` in the program's directory. Empty
  // when this account has no folder that may hold it.
  std::filesystem::path log_dir = "session_logs";
  // Where the records go when `log_dir` cannot take them (the user's data folder); may be empty.
  std::filesystem::path fallback_dir;
  LocalClock clock = local_now;
  // Called after records reached the disk, with what was written (the browser build's storage
  // appends exactly those bytes to what IndexedDB holds).
  std::function<void(const WrittenRecords&)> after_write;
  // Where the one-line failure notices go; standard error when empty.
  RecordsErrors errors;
  // Nothing said at all: another log says it for both.
  bool quiet = false;
};

// One game's session file, `<game key>_sessions.csv`: a row per session. Its end writes every
// record still held in memory, as close() does.
class SessionLogger {
 public:
  explicit SessionLogger(std::string game_key, SessionLoggerOptions options = {});
  SessionLogger(const SessionLogger&) = delete;
  SessionLogger& operator=(const SessionLogger&) = delete;

  void start(const std::string& language = "ko");
  void increment(const std::string& key, long long amount = 1);
  void set_metric(const std::string& key, long long value);
  void set_metadata(const std::string& key, const std::string& value);
  void finish(const std::string& status);

  // Tries again to write the records that could not be written yet.
  void flush_pending();
  // The program is ending: finishes an open session with `status` and writes every record still
  // held; those that cannot be written now are reported lost, once.
  void close(const std::string& status);

  // The notice not yet taken, if any; each is given once.
  std::optional<RecordsNotice> take_notice();

  // The program's folder when it can hold the log, else the user's data folder (an installed
  // copy cannot write beside itself); `fallback` may be empty.
  static std::filesystem::path choose_log_dir(const std::filesystem::path& preferred,
                                              const std::filesystem::path& fallback);
  // Where a new run writes: choose_log_dir(), except that the records stay where an earlier run
  // fell back to. When the file in `fallback` holds records and the one in the chosen folder is
  // absent or was last written before it, `fallback` goes on taking them.
  static std::filesystem::path resume_log_dir(const std::filesystem::path& preferred,
                                              const std::filesystem::path& fallback,
                                              std::string_view game_key);

  const std::string& game_key() const { return game_key_; }
  const std::filesystem::path& log_dir() const { return records_.dir(); }
  std::filesystem::path file_path() const { return records_.file_path(); }
  bool active() const { return active_; }
  const std::optional<LocalTime>& started_at() const { return started_at_; }
  const std::map<std::string, long long>& metrics() const { return metrics_; }
  const std::map<std::string, std::string>& metadata() const { return metadata_; }
  std::size_t pending_count() const { return records_.pending_count(); }

 private:
  // Moves the open session's record, if any, to the pending ones; true when there was one.
  bool _end_session(const std::string& status);

  std::string game_key_;
  bool active_ = false;
  std::optional<LocalTime> started_at_;
  std::map<std::string, long long> metrics_;
  std::map<std::string, std::string> metadata_;
  LocalClock clock_;
  RecordsLog records_;  // finished records, written or held until they can be
};

}  // namespace seulgi
