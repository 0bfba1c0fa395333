#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "records_log.hpp"
#include "shared_session_logger.hpp"

namespace seulgi {

// The file of every answer given, a row each, beside the session files and kept with the same
// care: each row is appended at once, whole, after the header that a new file gets first; rows
// that cannot be written yet wait in memory and go first at the next write; a folder that fails
// sends them, and every later one, to the fallback folder, said once (take_notice, and a line on
// the error stream); close() at the end of the program says once what was lost.
//
// It knows nothing of the columns: the rows come formatted. For example, the game keeps one beside
// its session logger, with the logger's folder and options:
//
//   SessionLoggerOptions options = setup.logger;
//   options.log_dir = session_logger.log_dir();
//   AnswerLog answers("answers.csv", answers_header(), options);
//   answers.append(format_answer_row(row));  // after every answer
//   answers.close();                         // when the program ends
//
// `options.clock` is not used. In the browser `options.after_write` is persist_session_storage,
// which keeps the rows in IndexedDB as it keeps the session files'.
class AnswerLog {
 public:
  // `file_name` in `options.log_dir` (fallback `options.fallback_dir`); `header` is the first line
  // of a new file, with its CR LF.
  AnswerLog(std::string file_name, std::string_view header, SessionLoggerOptions options);

  // Appends one row (one whole record ending in CR LF), with every row still held before it.
  void append(std::string row);
  // Tries again to write the rows held.
  void flush_pending();
  // The program is ending: every row held is written or reported lost, once.
  void close();

  // The notice not yet taken, if any; each is given once.
  std::optional<RecordsNotice> take_notice() { return records_.take_notice(); }
  const std::filesystem::path& log_dir() const { return records_.dir(); }
  std::filesystem::path file_path() const { return records_.file_path(); }
  std::size_t pending_count() const { return records_.pending_count(); }

 private:
  RecordsLog records_;
};

}  // namespace seulgi
