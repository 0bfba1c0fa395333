#include "records_log.hpp"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <utility>

#include "record_files.hpp"

namespace seulgi {

namespace fs = std::filesystem;

namespace {

// A temporary file of a writer killed while making the file is this old before it is removed.
constexpr std::chrono::seconds STRAY_AGE{60};

std::string _count_of(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " record" : " records");
}

}  // namespace

RecordsLog::RecordsLog(Setup setup)
    : file_name_(std::move(setup.file_name)),
      header_(std::move(setup.header)),
      label_(std::move(setup.label)),
      dir_(std::move(setup.dir)),
      fallback_dir_(std::move(setup.fallback_dir)),
      after_write_(std::move(setup.after_write)),
      errors_(std::move(setup.errors)),
      quiet_(setup.quiet) {
  if (dir_.empty()) {
    notice_ = RecordsNotice::no_folder;
    say("this account has no folder to keep the records in (no usable HOME or XDG_DATA_HOME), so "
        "its records cannot be kept");
    return;
  }
  for (const fs::path& dir : {dir_, fallback_dir_}) {
    if (!dir.empty()) {
      remove_stray_temporaries(dir / file_name_, STRAY_AGE);
    }
  }
}

RecordsLog::~RecordsLog() {
  try {
    if (!pending_.empty()) {
      write_pending(true);
    }
  } catch (...) {
    // The program is ending; there is nowhere left to keep the records.
  }
}

void RecordsLog::add(std::string record) {
  pending_.push_back(std::move(record));
}

std::optional<RecordsNotice> RecordsLog::take_notice() {
  return std::exchange(notice_, std::nullopt);
}

void RecordsLog::close() {
  if (!pending_.empty()) {
    write_pending(true);
    // Reported lost just now: the end of the program does not say so again.
    pending_.clear();
  }
}

void RecordsLog::write_pending(bool at_exit) {
  if (pending_.empty()) {
    return;
  }
  if (dir_.empty()) {
    // Said at the start; only their loss is left to tell.
    if (at_exit) {
      _report("no folder to keep them in", true);
    }
    return;
  }
  std::optional<std::string> failure = _append_into(dir_);
  if (failure && !pending_.empty() && !fallback_dir_.empty() && fallback_dir_ != dir_) {
    const fs::path from = file_path();
    if (std::optional<std::string> also = _append_into(fallback_dir_)) {
      *failure += "; " + *also;
    } else {
      // The folder that took the records takes the next ones too, so they stay together.
      dir_ = fallback_dir_;
      notice_ = RecordsNotice::moved_to_fallback;
      say(*failure + "; the records now go to " + file_path().string() + " instead of " +
          from.string());
      return;
    }
  }
  if (!failure) {
    return;
  }
  if (pending_.empty()) {
    say(*failure);
    return;
  }
  _report(*failure, at_exit);
}

std::optional<std::string> RecordsLog::_append_into(const fs::path& dir) {
  std::string records;
  for (const std::string& record : pending_) {
    records += record;
  }
  if (std::optional<std::string> failure = make_folders(dir)) {
    return dir.string() + ": " + *failure;
  }
  const fs::path path = dir / file_name_;
  const SessionFileAppend appended = append_to_session_file(path, header_, records);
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

void RecordsLog::say(const std::string& line) const {
  if (quiet_) {
    return;
  }
  const std::string text = label_ + ": " + line + "\n";
  // Standard error through stdio: std::cerr would bring iostreams' locales into the browser
  // module.
  if (!errors_) {
    std::fputs(text.c_str(), stderr);
    return;
  }
  errors_(text);
}

void RecordsLog::_report(const std::string& reasons, bool at_exit) const {
  const std::size_t count = pending_.size();
  // At the end of the program nothing is left to try again.
  say(reasons + "; " + _count_of(count) +
      (at_exit ? (count == 1 ? " could not be written and is lost"
                             : " could not be written and are lost")
               : " kept to write later"));
}

}  // namespace seulgi
