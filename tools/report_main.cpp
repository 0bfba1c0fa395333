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
#include "game/players.hpp"
#include "game/practice_records.hpp"
#include "tools/report_export.hpp"
#include "tools/report_files.hpp"
#include "tools/report_html.hpp"
#include "tools/report_players.hpp"
#include "tools/shown_text.hpp"

namespace seulgi {

namespace {

namespace fs = std::filesystem;

constexpr int EXIT_NO_SESSION_FILE = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_WRITTEN = 3;

constexpr std::string_view REPORT_NAME = "seulgigotgan_records.html";
constexpr std::string_view ANSWERS_FILE_NAME = "answers.csv";

constexpr std::string_view USAGE =
    "사용법: seulgigotgan-report [--no-open] [--output 보고서.html] [--player 이름] "
    "[기록파일.csv]\n"
    "       seulgigotgan-report --export 새폴더\n"
    "usage: seulgigotgan-report [--no-open] [--output REPORT.html] [--player NAME]\n"
    "                           [SESSION_FILE.csv]\n"
    "       seulgigotgan-report --export NEW_FOLDER\n"
    "\n"
    "게임의 기록 파일을 읽어 보고서(HTML 파일 하나)를 만들고, 그 경로를 알린 뒤\n"
    "브라우저로 엽니다. 기록 파일을 주지 않으면 게임이 기록을 쓰는 두 곳(프로그램 폴더의\n"
    "session_logs와 사용자 데이터 폴더)을 모두 읽어 한 보고서로 보여 줍니다. 오늘의 연습의\n"
    "기록 파일과 그 옆의 답 기록(answers.csv)도 함께 읽습니다. 사람을 등록해 두었으면\n"
    "(players.txt) 사람마다의 폴더에 있는 기록도 모두 읽어, 사람마다 나누어 보여 줍니다.\n"
    "사람을 등록하기 전의 기록은 \"이전 기록\"으로 보입니다. 보고서는 기록\n"
    "파일 옆에, 거기에 쓸 수 없으면 이 보고서만 쓰는 새 폴더(XDG_RUNTIME_DIR이나 임시\n"
    "폴더 안, 나만 열 수 있음)에 씁니다. 기록 파일이 없으면 아직 기록이 없다는 보고서를\n"
    "그런 새 폴더에 써서 엽니다 (--no-open이면 쓰지 않습니다). 기호 링크이거나 파일이\n"
    "아닌 기록 파일은 읽지 않습니다.\n"
    "  --no-open       보고서를 열지 않고 경로만 알립니다 (do not start the browser)\n"
    "  --output 파일   보고서를 이 파일에 씁니다 (write the report here)\n"
    "  --player 이름   이 사람의 기록만 보여 줍니다 (only this player's records)\n"
    "  --export 폴더   보고서 대신, 모든 사람의 기록 파일을 새로 만드는 이 폴더에\n"
    "                  사람마다(번호 폴더) 나누어 복사하고, 쓴 파일을 알립니다\n"
    "                  (copy every player's files into this new folder instead)\n"
    "끝 상태 (exit status): 0 보고서를 만듦, 1 기록 파일이 없거나 읽을 수 없음,\n"
    "2 잘못된 사용 (없는 이름 포함), 3 보고서를 쓸 수 없음\n";

struct Options {
  bool help = false;
  bool open = true;
  std::optional<fs::path> output;
  std::optional<fs::path> session_file;
  std::optional<std::string> player;
  std::optional<fs::path> export_folder;
};

// The options that cannot go together; empty when these can.
std::string_view _conflict(const Options& options) {
  if (options.export_folder && (options.output || options.player || options.session_file)) {
    return "--export는 --output, --player, 기록 파일과 함께 쓸 수 없습니다 "
           "(--export goes alone)";
  }
  if (options.player && options.session_file) {
    return "--player는 기록 파일과 함께 쓸 수 없습니다 (--player reads the game's own files)";
  }
  return {};
}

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
    } else if (arg == "--player") {
      if (i + 1 == args.size()) {
        std::cerr << "--player 뒤에 사람의 이름이 있어야 합니다 (--player needs a name)\n";
        return std::nullopt;
      }
      options.player = std::string(args[++i]);
    } else if (arg == "--export") {
      if (i + 1 == args.size()) {
        std::cerr << "--export 뒤에 새 폴더 이름이 있어야 합니다 (--export needs a folder)\n";
        return std::nullopt;
      }
      options.export_folder = fs::path(args[++i]);
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg.starts_with("-")) {
      std::cerr << "알 수 없는 선택입니다 (unknown option): " << shown_text(arg) << "\n\n" << USAGE;
      return std::nullopt;
    } else if (options.session_file) {
      std::cerr << "기록 파일은 하나만 줄 수 있습니다 (one session file only)\n\n" << USAGE;
      return std::nullopt;
    } else {
      options.session_file = fs::path(arg);
    }
  }
  if (const std::string_view conflict = _conflict(options); !conflict.empty()) {
    std::cerr << conflict << "\n\n" << USAGE;
    return std::nullopt;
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

// A file read for the report.
struct ReadRecords {
  fs::path path;
  std::string source;  // its absolute path, as the report names it
  std::string player;
  std::string text;
};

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

// The files the report reads, with the players they belong to.
struct Gathered {
  std::vector<RecordsCandidate> candidates;
  std::vector<Player> players;
  std::string players_text;
};

// Every file the game may have written, the players' among them, or only `player`'s; absent
// after a usage error (already reported).
std::optional<Gathered> _gather(const Options& options) {
  if (options.session_file) {
    return Gathered{.candidates = {{.path = *options.session_file}}};
  }
  // The sessions of the game and of its practice, and the answers of both beside them.
  const std::string practice_key = practice_game_key();
  const std::array<std::string_view, 2> keys{Game::SETTINGS.SESSION_NAME, practice_key};
  FoundRecords found = find_player_records(
      records_file_candidates(resource_base_directory(), _user_log_dir(), keys, ANSWERS_FILE_NAME));
  for (const std::string& problem : found.problems) {
    std::cerr << problem << "\n";
  }
  Gathered gathered{.candidates = std::move(found.candidates),
                    .players = std::move(found.players),
                    .players_text = std::move(found.players_text)};
  if (!options.player) {
    return gathered;
  }
  const Player* chosen = player_named(gathered.players, *options.player);
  if (chosen == nullptr) {
    std::cerr << "그런 이름의 사람이 없습니다 (no player of that name): \""
              << shown_text(*options.player) << "\"\n";
    return std::nullopt;
  }
  const Player player = *chosen;
  std::erase_if(gathered.candidates,
                [&player](const RecordsCandidate& c) { return c.player != player.id; });
  gathered.players = {player};
  return gathered;
}

// Copies the files read into a new folder, saying each one written; the exit status.
int _export(const fs::path& folder, const Gathered& gathered,
            const std::vector<ReadRecords>& records) {
  std::vector<ExportedFile> files;
  files.reserve(records.size());
  for (const ReadRecords& read : records) {
    files.push_back({.player = read.player, .name = read.path.filename(), .bytes = read.text});
  }
  const ExportResult result = export_records(folder, gathered.players_text, files);
  for (const fs::path& written : result.files) {
    std::cout << _absolute(written).string() << "\n";
  }
  std::cout << std::flush;
  if (!result.written) {
    std::cerr << "기록을 내보내지 못했습니다 (cannot export the records): " << folder.string()
              << ": " << result.problem << "\n";
    return EXIT_NOT_WRITTEN;
  }
  return 0;
}

int _run(const Options& options) {
  const std::optional<Gathered> gathered = _gather(options);
  if (!gathered) {
    return EXIT_USAGE;
  }
  std::vector<fs::path> paths;
  for (const RecordsCandidate& candidate : gathered->candidates) {
    paths.push_back(candidate.path);
  }
  const std::vector<fs::path> present = options.session_file ? paths : present_session_files(paths);
  if (present.empty()) {
    std::cerr << "아직 기록 파일이 없습니다. 게임을 한 번 하고 나면 생깁니다.\n"
                 "No session file yet; one is written when a game has been played.\n"
                 "찾아본 곳 (looked in):\n";
    for (const fs::path& candidate : paths) {
      std::cerr << "  " << candidate.string() << "\n";
    }
    // Started from the desktop's menu, a message on standard error reaches nobody: the
    // browser shows the empty records view instead, which says how records come about.
    if (options.open && !options.export_folder) {
      _write_report(report_html({}, gathered->players), options, std::nullopt);
    }
    return EXIT_NO_SESSION_FILE;
  }

  // Every file the game may have written is one record; one that cannot be read is named and
  // left out, so that the others are still shown.
  std::vector<ReadRecords> records;
  std::vector<std::pair<dev_t, ino_t>> read;
  for (const RecordsCandidate& candidate : gathered->candidates) {
    if (std::find(present.begin(), present.end(), candidate.path) == present.end()) {
      continue;
    }
    FileText file = read_session_file(candidate.path);
    if (!file.text) {
      std::cerr << "기록 파일을 읽지 못했습니다 (cannot read the session file): "
                << candidate.path.string() << ": " << file.problem << "\n";
      continue;
    }
    // Both folders may be one, reached by a link: its sessions count once.
    const std::pair identity{file.device, file.inode};
    if (std::find(read.begin(), read.end(), identity) != read.end()) {
      continue;
    }
    read.push_back(identity);
    records.push_back({.path = candidate.path,
                       .source = _absolute(candidate.path).string(),
                       .player = candidate.player,
                       .text = std::move(*file.text)});
  }
  if (records.empty()) {
    return EXIT_NO_SESSION_FILE;
  }
  if (options.export_folder) {
    return _export(*options.export_folder, *gathered, records);
  }
  std::vector<RecordsFile> files;
  files.reserve(records.size());
  for (const ReadRecords& record : records) {
    files.push_back({.csv = record.text, .source = record.source, .player = record.player});
  }
  // In the game's folder of the file it writes to now, which comes first; never in a player's.
  const fs::path first = fs::path(records.front().source).parent_path();
  const fs::path beside =
      (records.front().player.empty() ? first : first.parent_path()) / REPORT_NAME;
  return _write_report(report_html(files, gathered->players), options, beside) ? 0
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
