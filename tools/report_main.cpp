// seulgigotgan-report: writes the session file as one HTML file a carer can read and print, and
// opens it in the desktop's browser.
#include <SDL.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"
#include "game/platform_utils.hpp"
#include "tools/report_files.hpp"
#include "tools/report_html.hpp"

namespace seulgi {

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_NO_SESSION_FILE = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_WRITTEN = 3;

constexpr std::string_view REPORT_NAME = "seulgigotgan_records.html";

constexpr std::string_view USAGE =
    "사용법: seulgigotgan-report [--no-open] [--output 보고서.html] [기록파일.csv]\n"
    "usage: seulgigotgan-report [--no-open] [--output REPORT.html] [SESSION_FILE.csv]\n"
    "\n"
    "게임의 기록 파일을 읽어 보고서(HTML 파일 하나)를 만들고, 그 경로를 알린 뒤\n"
    "브라우저로 엽니다. 기록 파일을 주지 않으면 게임이 기록을 쓰는 곳(프로그램 폴더의\n"
    "session_logs, 없으면 사용자 데이터 폴더)에서 찾습니다. 보고서는 기록 파일 옆에,\n"
    "거기에 쓸 수 없으면 임시 폴더에 씁니다. 기록 파일이 없으면 아직 기록이 없다는 보고서를\n"
    "임시 폴더에 써서 엽니다 (--no-open이면 쓰지 않습니다).\n"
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

// Writes `html` to the first of `targets` that takes it, gives its path on standard output and
// opens it when asked; false when none took it.
bool _write_report(const std::string& html, const std::vector<fs::path>& targets, bool open) {
  for (const fs::path& target : targets) {
    if (!write_text_file(target, html)) {
      std::cerr << "보고서를 쓰지 못했습니다 (cannot write the report): " << target.string()
                << "\n";
      continue;
    }
    const fs::path written = _absolute(target);
    std::cout << written.string() << "\n" << std::flush;
    if (open && !_open_in_browser(written)) {
      std::cerr << "xdg-open으로 열지 못했습니다. 위의 파일을 브라우저로 여십시오.\n"
                   "Could not start xdg-open; open the file above in a browser.\n";
    }
    return true;
  }
  return false;
}

// The report's own name in the temporary folder, where there is one.
std::vector<fs::path> _temporary_target() {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    return {};
  }
  return {temp / REPORT_NAME};
}

int _run(const Options& options) {
  fs::path session_file;
  if (options.session_file) {
    session_file = *options.session_file;
  } else {
    const std::vector<fs::path> candidates = session_file_candidates(
        resource_base_directory(), _user_log_dir(), Game::SETTINGS.SESSION_NAME);
    const std::optional<fs::path> found = first_existing_file(candidates);
    if (!found) {
      std::cerr << "아직 기록 파일이 없습니다. 게임을 한 번 하고 나면 생깁니다.\n"
                   "No session file yet; one is written when a game has been played.\n"
                   "찾아본 곳 (looked in):\n";
      for (const fs::path& candidate : candidates) {
        std::cerr << "  " << candidate.string() << "\n";
      }
      // Started from the desktop's menu, a message on standard error reaches nobody: the
      // browser shows the empty records view instead, which says how records come about.
      if (options.open) {
        _write_report(report_html("", ""),
                      options.output ? std::vector{*options.output} : _temporary_target(), true);
      }
      return EXIT_NO_SESSION_FILE;
    }
    session_file = *found;
  }

  const FileText file = read_session_file(session_file);
  if (!file.text) {
    std::cerr << "기록 파일을 읽지 못했습니다 (cannot read the session file): "
              << session_file.string() << ": " << file.problem << "\n";
    return EXIT_NO_SESSION_FILE;
  }

  const fs::path source = _absolute(session_file);
  std::vector<fs::path> targets;
  if (options.output) {
    targets.push_back(*options.output);
  } else {
    targets.push_back(source.parent_path() / REPORT_NAME);
    const std::vector<fs::path> temporary = _temporary_target();
    targets.insert(targets.end(), temporary.begin(), temporary.end());
  }
  return _write_report(report_html(*file.text, source.string()), targets, options.open)
             ? 0
             : EXIT_NOT_WRITTEN;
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
