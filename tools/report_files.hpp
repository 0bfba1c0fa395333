#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace seulgi {

// The places the game may have written its session file, the one it writes to now first: its
// program's folder when that can hold the log and is no install's, else the user's data folder
// (`user_log_dir`, empty when there is none).
std::vector<std::filesystem::path> session_file_candidates(
    const std::filesystem::path& program_dir, const std::filesystem::path& user_log_dir,
    std::string_view game_key);

// Every file a report reads, where each may be, in the report's order: the session files of
// `game_keys` (each key's candidates as above, in the keys' order), then the answers file named
// `answers_name` in each of their folders. Each path once.
std::vector<std::filesystem::path> records_file_candidates(
    const std::filesystem::path& program_dir, const std::filesystem::path& user_log_dir,
    std::span<const std::string_view> game_keys, std::string_view answers_name);

// The candidates where something other than a folder stands, in their order and each once. A
// link or a FIFO is among them, so that it is refused by name rather than passed over.
std::vector<std::filesystem::path> present_session_files(
    const std::vector<std::filesystem::path>& candidates);

// No session file comes near this; anything larger is not one.
constexpr std::size_t MAX_SESSION_FILE_BYTES = std::size_t{16} << 20;

struct FileText {
  std::optional<std::string> text;  // absent when the file could not be read
  std::string problem;              // why not, for the person running the report
  // Which file it was, so that one reached by two paths is read once.
  dev_t device = 0;
  ino_t inode = 0;
};

// The file's bytes as they are, up to `max_bytes`. Only a regular file is read: a symbolic link
// at `path` is not followed, and a FIFO or a device is not read from.
FileText read_session_file(const std::filesystem::path& path,
                           std::size_t max_bytes = MAX_SESSION_FILE_BYTES);

struct WriteResult {
  bool written = false;
  std::string problem;  // why not, for the person running the report
};

// Puts a file holding `text` at `target`: written in full to a new file of mode 0600 beside it,
// then renamed over it, so that a reader sees the old file or the new one whole. A link at
// `target` is replaced, never followed; a folder, FIFO, device or socket there is refused.
WriteResult replace_file(const std::filesystem::path& target, std::string_view text);

// Creates `name` in the open folder `dir_fd`, exclusively (nothing already there, no link
// followed) and with mode 0600, and writes `text` to it in full.
WriteResult write_new_file_at(int dir_fd, const std::string& name, std::string_view text);

// `dir` when it is a folder only this user can reach: a real folder (no link), owned by the
// effective user, with no access for group or others. What $XDG_RUNTIME_DIR must be to be used.
bool is_private_folder(const std::filesystem::path& dir);

// Makes a new folder of mode 0700 in the first of `bases` that takes one and creates `name` in
// it with `text`, exclusively and with mode 0600, so that no other user can have planted or read
// it. Gives the file's path, or absent (with the problems in `problem`) when none took it.
std::optional<std::filesystem::path> write_private_file(
    const std::vector<std::filesystem::path>& bases, std::string_view name, std::string_view text,
    std::string& problem);

}  // namespace seulgi
