#include "game/settings_file.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace seulgi {

namespace {

constexpr std::string_view NORMAL_LINE = "text_size=normal\n";
constexpr std::string_view LARGE_LINE = "text_size=large\n";
// Far more than the line: a larger file is no settings file of ours.
constexpr std::streamsize MOST_BYTES = 256;

}  // namespace

TextSize read_text_size(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return TextSize::NORMAL;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(MOST_BYTES + 1, '\0');
  in.read(text.data(), MOST_BYTES + 1);
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text == LARGE_LINE ? TextSize::LARGE : TextSize::NORMAL;
}

bool write_text_size(const std::filesystem::path& file, TextSize size) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    const std::string_view line = size == TextSize::LARGE ? LARGE_LINE : NORMAL_LINE;
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.flush();
    if (!out) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace seulgi
