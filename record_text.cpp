/*
 * Writes and reads the small pieces of text that records are made of: CSV fields, local times and
 * line ends. timestamp_text and parse_timestamp share one form, exact to the second, so a fraction
 * of a second is lost on the way through.
 */
#include "record_text.hpp"

#include <string>

namespace seulgi {

namespace {

// `value` in at least `width` characters, zeros after its sign, as printf's %0*d writes it:
// without printf, whose floating-point half would go into the browser's module too.
void _append_padded(std::string& out, long long value, int width) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  // The sign takes one place of the width: -7 in width 4 becomes "-007".
  if (value < 0) {
    out.push_back('-');
    --width;
  }
  if (static_cast<int>(digits.size()) < width) {
    out.append(static_cast<std::size_t>(width) - digits.size(), '0');
  }
  out += digits;
}

// The number the `count` digits at `text[at]` spell; absent if any is not a digit.
std::optional<int> _digits(std::string_view text, std::size_t at, std::size_t count) {
  // No bounds are checked here: the caller makes sure that `text` reaches to at + count.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::string csv_field(std::string_view text) {
  // Only a comma, a quote or a line break calls for quoting; other text, empty included, stays as
  // it is.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (const char c : text) {
    quoted += c;
    // A quote inside is doubled: a"b becomes "a""b".
    if (c == '"') {
      quoted += '"';
    }
  }
  quoted += '"';
  return quoted;
}

std::string timestamp_text(LocalTime time) {
  using namespace std::chrono;
  // Rounded down, not toward zero, so that one second before 1970 falls on 1969-12-31 at 23:59:59
  // and the time of day is never negative.
  const local_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  std::string text;
  _append_padded(text, static_cast<int>(date.year()), 4);
  text.push_back('-');
  _append_padded(text, static_cast<unsigned>(date.month()), 2);
  text.push_back('-');
  _append_padded(text, static_cast<unsigned>(date.day()), 2);
  text.push_back('T');
  _append_padded(text, clock.hours().count(), 2);
  text.push_back(':');
  _append_padded(text, clock.minutes().count(), 2);
  text.push_back(':');
  _append_padded(text, clock.seconds().count(), 2);
  return text;
}

std::optional<LocalTime> parse_timestamp(std::string_view text) {
  using namespace std::chrono;
  constexpr std::string_view FORM = "0000-00-00T00:00:00";
  if (text.size() != FORM.size()) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < FORM.size(); ++i) {
    // A 0 in the form stands for a digit, checked later by _digits; the other characters must
    // match exactly.
    if (FORM[i] != '0' && text[i] != FORM[i]) {
      return std::nullopt;
    }
  }
  const auto y = _digits(text, 0, 4);
  const auto mo = _digits(text, 5, 2);
  const auto d = _digits(text, 8, 2);
  const auto h = _digits(text, 11, 2);
  const auto mi = _digits(text, 14, 2);
  const auto s = _digits(text, 17, 2);
  // Tested before any value is used below; a leap second such as 23:59:60 is refused.
  if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) {
    return std::nullopt;
  }
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                            day{static_cast<unsigned>(*d)}};
  // Refuses days the calendar lacks, such as 2023-02-29 or month 13.
  if (!date.ok()) {
    return std::nullopt;
  }
  return LocalTime{local_days{date}} + hours{*h} + minutes{*mi} + seconds{*s};
}

std::string_view line_end_after(char last) {
  if (last == '\n') {
    return {};
  }
  // After a lone '\r' only the '\n' is missing; after any other character the whole line end is.
  return last == '\r' ? std::string_view{"\n"} : std::string_view{"\r\n"};
}

}  // namespace seulgi
