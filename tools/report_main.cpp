// seulgigotgan-report: writes the session file as one HTML file a carer can read and print, and
// opens it in the desktop's browser.
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/game.hpp"
#include "game/platform_utils.hpp"
#include "game/practice_records.hpp"
#include "tools/report_files.hpp"
#include "tools/report_html.hpp"

namespace seulgi {

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_NO_SESSION_FILE = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_WRITTEN = 3;

constexpr std::string_view REPORT_NAME = "seulgigotgan_records.html";
constexpr std::string_view ANSWERS_FILE_NAME = "answers.csv";

constexpr std::string_view USAGE =
    "사용법: seulgigotgan-report [--no-open] [--output 보고서.html] [기록파일.csv]\n"
    "usage: seulgigotgan-report [--no-open] [--output REPORT.html] [SESSION_FILE.csv]\n"
    "\n"
    "게임의 기록 파일을 읽어 보고서(HTML 파일 하나)를 만들고, 그 경로를 알린 뒤\n"
    "브라우저로 엽니다. 기록 파일을 주지 않으면 게임이 기록을 쓰는 두 곳(프로그램 폴더의\n"
    "session_logs와 사용자 데이터 폴더)을 모두 읽어 한 보고서로 보여 줍니다. 오늘의 연습의\n"
    "기록 파일과 그 옆의 답 기록(answers.csv)도 함께 읽습니다. 보고서는 기록\n"
    "파일 옆에, 거기에 쓸 수 없으면 이 보고서만 쓰는 새 폴더(XDG_RUNTIME_DIR이나 임시\n"
    "폴더 안, 나만 열 수 있음)에 씁니다. 기록 파일이 없으면 아직 기록이 없다는 보고서를\n"
    "그런 새 폴더에 써서 엽니다 (--no-open이면 쓰지 않습니다). 기호 링크이거나 파일이\n"
    "아닌 기록 파일은 읽지 않습니다.\n"
    "  --no-open       보고서를 열지 않고 경로만 알립니다 (do not start the browser)\n"
    "  --output 파일   보고서를 이 파일에 씁니다 (write the report here)\n"
    "끝 상태 (exit status): 0 보고서를 만듦, 1 기록 파일이 없거나 읽을 수 없음,\n"
    "2 잘못된 사용, 3 보고서를 쓸 수 없음\n";

struct Options {
  bool help = false;
  bool open = true;
  std::optional<fs::path> output;
  std::optional<fs::path> session_file;
};

// The options, or absent after a usage error (already reported).
std::optional<Options> _parse_arguments(const std::vector<std::string_view>& args) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--no-open") {
      options.open = false;
    } else if (arg == "--output") {
      if (i + 1 == args.size()) {
        std::cerr << "--output 뒤에 보고서 파일 이름이 있어야 합니다 (--output needs a file)\n";
        return std::nullopt;
      }
      options.output = fs::path(args[++i]);
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg.starts_with("-")) {
      std::cerr << "알 수 없는 선택입니다 (unknown option): " << arg << "\n\n" << USAGE;
      return std::nullopt;
    } else if (options.session_file) {
      std::cerr << "기록 파일은 하나만 줄 수 있습니다 (one session file only)\n\n" << USAGE;
      return std::nullopt;
    } else {
      options.session_file = fs::path(arg);
    }
  }
  return options;
}

// Where the desktop game keeps its log when its own folder cannot: as the game asks SDL for it.
fs::path _user_log_dir() {
  char* pref = SDL_GetPrefPath("seulgigotgan", "seulgigotgan");
  if (pref == nullptr) {
    return {};
  }
  fs::path dir = fs::path(pref) / SESSION_FOLDER;
  SDL_free(pref);
  return dir;
}

// `path` made absolute, or as it is when that cannot be done.
fs::path _absolute(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  return ec ? path : absolute;
}

// Starts xdg-open on the report, with no shell between; false when it could not be started.
bool _open_in_browser(const fs::path& report) {
  std::string program = "xdg-open";
  std::string target = report.string();
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0;
}

// Gives the written report's path on standard output and opens it when asked.
void _announce(const fs::path& report, bool open) {
  const fs::path written = _absolute(report);
  std::cout << written.string() << "\n" << std::flush;
  if (open && !_open_in_browser(written)) {
    std::cerr << "xdg-open으로 열지 못했습니다. 위의 파일을 브라우저로 여십시오.\n"
                 "Could not start xdg-open; open the file above in a browser.\n";
  }
}

void _tell_not_written(const fs::path& target, std::string_view problem) {
  std::cerr << "보고서를 쓰지 못했습니다 (cannot write the report): " << target.string() << ": "
            << problem << "\n";
}

// The folders a private folder of the report's own may be made in: the user's runtime folder
// when it is private, then the temporary folder.
std::vector<fs::path> _private_bases() {
  std::vector<fs::path> bases;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && is_private_folder(runtime)) {
    bases.emplace_back(runtime);
  }
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (!ec) {
    bases.push_back(temp);
  }
  return bases;
}

// Writes `html` where it was asked to go, else beside the session file (`beside`, when there is
// one), else in a new private folder; announces it. False when it could not be written.
bool _write_report(const std::string& html, const Options& options,
                   const std::optional<fs::path>& beside) {
  if (options.output) {
    const WriteResult result = replace_file(*options.output, html);
    if (!result.written) {
      _tell_not_written(*options.output, result.problem);
      return false;
    }
    _announce(*options.output, options.open);
    return true;
  }
  if (beside) {
    const WriteResult result = replace_file(*beside, html);
    if (result.written) {
      _announce(*beside, options.open);
      return true;
    }
    _tell_not_written(*beside, result.problem);
  }
  std::string problem;
  const std::optional<fs::path> written =
      write_private_file(_private_bases(), REPORT_NAME, html, problem);
  if (!written) {
    _tell_not_written(fs::path(REPORT_NAME), problem);
    return false;
  }
  _announce(*written, options.open);
  return true;
}

int _run(const Options& options) {
  std::vector<fs::path> session_files;
  if (options.session_file) {
    session_files.push_back(*options.session_file);
  } else {
    // The sessions of the game and of its practice, and the answers of both beside them.
    const std::string practice_key = practice_game_key();
    const std::array<std::string_view, 2> keys{Game::SETTINGS.SESSION_NAME, practice_key};
    const std::vector<fs::path> candidates = records_file_candidates(
        resource_base_directory(), _user_log_dir(), keys, ANSWERS_FILE_NAME);
    session_files = present_session_files(candidates);
    if (session_files.empty()) {
      std::cerr << "아직 기록 파일이 없습니다. 게임을 한 번 하고 나면 생깁니다.\n"
                   "No session file yet; one is written when a game has been played.\n"
                   "찾아본 곳 (looked in):\n";
      for (const fs::path& candidate : candidates) {
        std::cerr << "  " << candidate.string() << "\n";
      }
      // Started from the desktop's menu, a message on standard error reaches nobody: the
      // browser shows the empty records view instead, which says how records come about.
      if (options.open) {
        _write_report(report_html({}), options, std::nullopt);
      }
      return EXIT_NO_SESSION_FILE;
    }
  }

  // Every file the game may have written is one record; one that cannot be read is named and
  // left out, so that the others are still shown.
  std::vector<std::string> texts;
  std::vector<std::string> sources;
  std::vector<std::pair<dev_t, ino_t>> read;
  for (const fs::path& session_file : session_files) {
    FileText file = read_session_file(session_file);
    if (!file.text) {
      std::cerr << "기록 파일을 읽지 못했습니다 (cannot read the session file): "
                << session_file.string() << ": " << file.problem << "\n";
      continue;
    }
    // Both folders may be one, reached by a link: its sessions count once.
    const std::pair identity{file.device, file.inode};
    if (std::find(read.begin(), read.end(), identity) != read.end()) {
      continue;
    }
    read.push_back(identity);
    texts.push_back(std::move(*file.text));
    sources.push_back(_absolute(session_file).string());
  }
  if (texts.empty()) {
    return EXIT_NO_SESSION_FILE;
  }
  std::vector<RecordsFile> files;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    files.push_back({.csv = texts[i], .source = sources[i]});
  }
  // Beside the file the game writes to now, which comes first.
  const fs::path beside = fs::path(sources.front()).parent_path() / REPORT_NAME;
  return _write_report(report_html(files), options, beside) ? 0 : EXIT_NOT_WRITTEN;
}

}  // namespace

}  // namespace seulgi

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  using namespace seulgi;
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const std::optional<Options> options = _parse_arguments(args);
  if (!options) {
    return EXIT_USAGE;
  }
  if (options->help) {
    std::cout << USAGE;
    return 0;
  }
  return _run(*options);
}
