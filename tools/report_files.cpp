#include "tools/report_files.hpp"

#include <fstream>
#include <system_error>

#include "game/platform_utils.hpp"
#include "shared_session_logger.hpp"

namespace seulgi {

namespace fs = std::filesystem;

std::vector<fs::path> session_file_candidates(const fs::path& program_dir,
                                              const fs::path& user_log_dir,
                                              std::string_view game_key) {
  const std::string name = std::string(game_key) + "_sessions.csv";
  const fs::path beside = preferred_log_directory(program_dir, user_log_dir);
  // The game decides its folder anew at each start; an earlier run may have used the other one.
  const fs::path chosen = SessionLogger::choose_log_dir(beside, user_log_dir);
  std::vector<fs::path> candidates{chosen / name};
  for (const fs::path& dir : {beside, user_log_dir}) {
    if (!dir.empty() && dir != chosen) {
      candidates.push_back(dir / name);
    }
  }
  return candidates;
}

std::optional<fs::path> first_existing_file(const std::vector<fs::path>& candidates) {
  for (const fs::path& candidate : candidates) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) {
      return candidate;
    }
  }
  return std::nullopt;
}

FileText read_session_file(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (!fs::exists(status)) {
    return {.problem = "파일이 없습니다 (no such file)"};
  }
  if (!fs::is_regular_file(status)) {
    return {.problem = "파일이 아닙니다 (not a file)"};
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    return {.problem = "파일을 열 수 없습니다 (cannot open the file)"};
  }
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > MAX_SESSION_FILE_BYTES) {
      return {.problem = "기록 파일로 보기에는 너무 큽니다 (larger than 16 MiB)"};
    }
  }
  if (in.bad()) {
    return {.problem = "파일을 읽는 중에 문제가 생겼습니다 (read error)"};
  }
  return {.text = std::move(text)};
}

bool write_text_file(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();
}

}  // namespace seulgi
