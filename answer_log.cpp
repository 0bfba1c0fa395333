/*
 * Passes each call on to one RecordsLog, which owns the rows, folders and notices; append queues
 * its row before it writes, so rows held since an earlier failure go out in the same attempt.
 */
#include "answer_log.hpp"

#include <utility>

namespace seulgi {

AnswerLog::AnswerLog(std::string file_name, std::string_view header, SessionLoggerOptions options)
    : records_({
          .file_name = std::move(file_name),
          .header = std::string(header),
          .label = "answers log",
          .dir = std::move(options.log_dir),
          .fallback_dir = std::move(options.fallback_dir),
          .after_write = std::move(options.after_write),
          .errors = options.errors,
          .quiet = options.quiet,
      }) {}

void AnswerLog::append(std::string row) {
  records_.add(std::move(row));
  records_.write_pending();
}

void AnswerLog::flush_pending() {
  records_.write_pending();
}

void AnswerLog::close() {
  records_.close();
}

}  // namespace seulgi
