/*
 * Reads and writes the settings as one of a few exact texts. Reading compares the content with the
 * lines that writing would produce, so no number is parsed and any stray byte gives the defaults.
 * The functions for a single setting go through read_settings and write_settings, which keeps the
 * format in one place.
 */
#include "game/settings_file.hpp"

#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace seulgi {

namespace {

constexpr std::string_view NORMAL_LINE = "text_size=normal\n";
constexpr std::string_view LARGE_LINE = "text_size=large\n";
constexpr std::string_view LENGTH_KEY = "practice_length=";
// Far more than the lines: a larger file is no settings file of ours.
constexpr std::streamsize MOST_BYTES = 256;

// Used for both writing and reading, so the two cannot drift apart. As whole lines are compared, a
// leading zero or a missing "\n" makes a length unknown.
std::string length_line(int length) {
  return std::string(LENGTH_KEY) + std::to_string(length) + "\n";
}

// The length that `line` keeps, if it is a length line of a known length.
std::optional<int> read_length_line(std::string_view line) {
  for (const int length : PRACTICE_LENGTHS) {
    if (line == length_line(length)) {
      return length;
    }
  }
  return std::nullopt;
}

}  // namespace

PlayerSettings read_settings(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return {};
  }
  std::ifstream in(file, std::ios::binary);
  // One byte over the limit is enough to tell a file that is too long, without reading all of it.
  std::string text(MOST_BYTES + 1, '\0');
  in.read(text.data(), MOST_BYTES + 1);
  // A shorter file ends the read early, and gcount tells how much came. It is 0 when the file
  // could not be opened, which leads to the defaults.
  text.resize(static_cast<std::size_t>(in.gcount()));
  const std::string_view all = text;
  for (const TextSize size : {TextSize::NORMAL, TextSize::LARGE}) {
    const std::string_view first = size == TextSize::LARGE ? LARGE_LINE : NORMAL_LINE;
    if (!all.starts_with(first)) {
      continue;
    }
    const std::string_view rest = all.substr(first.size());
    if (rest.empty()) {
      return {size, std::nullopt};
    }
    // A good size line followed by anything unknown is not kept by itself: the loop runs out and
    // the size falls back to the default too.
    if (const std::optional<int> length = read_length_line(rest)) {
      return {size, length};
    }
  }
  return {};
}

TextSize read_text_size(const std::filesystem::path& file) {
  return read_settings(file).text_size;
}

int read_practice_length(const std::filesystem::path& file) {
  return read_settings(file).practice_length.value_or(DEFAULT_PRACTICE_LENGTH);
}

bool write_settings(const std::filesystem::path& file, const PlayerSettings& settings) {
  std::error_code error;
  // The error is not looked at here: if the folder is missing after this, opening the temporary
  // file fails and the check of `out` reports it.
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    std::string text(settings.text_size == TextSize::LARGE ? LARGE_LINE : NORMAL_LINE);
    // A length that is_practice_length refuses is left out, and the size line is still written.
    if (settings.practice_length && is_practice_length(*settings.practice_length)) {
      text += length_line(*settings.practice_length);
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Pushes the buffered bytes out before the check, as a full disk may show only then. The
    // block's end closes the file before the rename.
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

bool write_text_size(const std::filesystem::path& file, TextSize size) {
  // Reads first because write_settings replaces the whole file: the practice length would be lost
  // otherwise.
  PlayerSettings settings = read_settings(file);
  settings.text_size = size;
  return write_settings(file, settings);
}

bool write_practice_length(const std::filesystem::path& file, int length) {
  PlayerSettings settings = read_settings(file);
  settings.practice_length = length;
  return write_settings(file, settings);
}

}  // namespace seulgi
