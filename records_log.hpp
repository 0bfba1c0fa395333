#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// What one write added to a records file, byte for byte: the header when that write created the
// file (empty otherwise), then the records.
struct WrittenRecords {
  std::filesystem::path file;
  std::string_view header;
  std::string_view records;
};

// Takes each line a log says, with its line end. A function rather than a stream: any use of a
// stream would bring iostreams' error reporting, and printf with it, into the browser's module.
using RecordsErrors = std::function<void(std::string_view line)>;

// What the player should hear of once about where the records go.
enum class RecordsNotice {
  moved_to_fallback,  // the usual folder failed, so the records now go to the fallback folder
  no_folder,          // this account has no folder for them: they cannot be kept
};

// One CSV file of whole records, appended through append_to_session_file (header first, never
// through a link, locked against other copies of the program). Records that cannot be written yet
// are kept in memory, oldest first, and written before the next ones; when the folder fails and a
// fallback folder takes them, that folder takes every later record too. Each change of place and
// each failure is said once on the error stream, every line beginning with the file's label.
class RecordsLog {
 public:
  struct Setup {
    std::string file_name;  // e.g. "answers.csv"
    std::string header;     // the header line with its CR LF, written first in a new file
    std::string label;      // how its lines on the error stream begin, e.g. "session log"
    // Empty when this account has no folder that may hold the file: records are then kept in
    // memory only, and the notice says so.
    std::filesystem::path dir;
    std::filesystem::path fallback_dir;  // may be empty
    std::function<void(const WrittenRecords&)> after_write;
    RecordsErrors errors;  // standard error when empty
    bool quiet = false;    // says nothing, where another log says it for both
  };

  explicit RecordsLog(Setup setup);
  // Writes every record still held, as the end of the program does.
  ~RecordsLog();
  RecordsLog(const RecordsLog&) = delete;
  RecordsLog& operator=(const RecordsLog&) = delete;

  // Keeps `record` (one whole line with its CR LF) to be written by the next write_pending().
  void add(std::string record);
  // Appends the records held to the file; those that cannot be written stay held. `at_exit`: the
  // program is ending, so a failure is reported as their loss.
  void write_pending(bool at_exit = false);
  // The program is ending: every record held is written, or reported lost once and let go.
  void close();

  // One line on the error stream, after the label.
  void say(const std::string& line) const;
  std::optional<RecordsNotice> take_notice();

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path file_path() const { return dir_ / file_name_; }
  std::size_t pending_count() const { return pending_.size(); }

 private:
  // Appends the records held to the file in `dir` and lets go of those that reached it; why not
  // all of them did, if they did not.
  std::optional<std::string> _append_into(const std::filesystem::path& dir);
  void _report(const std::string& reasons, bool at_exit) const;

  std::string file_name_;
  std::string header_;
  std::string label_;
  std::filesystem::path dir_;
  std::filesystem::path fallback_dir_;
  std::function<void(const WrittenRecords&)> after_write_;
  RecordsErrors errors_;
  bool quiet_;
  std::deque<std::string> pending_;
  std::optional<RecordsNotice> notice_;
};

}  // namespace seulgi
