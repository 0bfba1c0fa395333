#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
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

// The first candidate that is a file, if any.
std::optional<std::filesystem::path> first_existing_file(
    const std::vector<std::filesystem::path>& candidates);

// No session file comes near this; anything larger is not one.
constexpr std::size_t MAX_SESSION_FILE_BYTES = std::size_t{16} << 20;

struct FileText {
  std::optional<std::string> text;  // absent when the file could not be read
  std::string problem;              // why not, for the person running the report
};

// The file's bytes as they are, up to MAX_SESSION_FILE_BYTES.
FileText read_session_file(const std::filesystem::path& path);

// Writes `text` to `path` in full; false when it could not.
bool write_text_file(const std::filesystem::path& path, std::string_view text);

}  // namespace seulgi
