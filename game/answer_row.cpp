/*
 * Turns one answer into a CSV record and reads a whole text of such records back. Writing puts the
 * fields in the header's column order; reading splits a record with _record, then checks and
 * converts its fields with _row. The parsing helpers report bad input as an absent value, so that
 * parse_answers can count the record and go on. A change of columns has to reach HEADER, COLUMNS,
 * format_answer_row and the field indices in _row together.
 */
#include "game/answer_row.hpp"

#include <algorithm>
#include <charconv>

namespace seulgi {

namespace {

constexpr std::string_view HEADER =
    "answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,seconds\r\n";
constexpr std::size_t COLUMNS = 10;

std::string _seconds_text(std::chrono::milliseconds time) {
  // Rounds to the nearest tenth and takes negative times as 0: 1250 ms gives (1250 + 50) / 100 =
  // 13, written 1.3.
  const long long tenths = (std::max<long long>(time.count(), 0) + 50) / 100;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// One record's fields from `at`, which it moves past the record's line end; absent when the
// quoting is broken or the text ends before the line does.
std::optional<std::vector<std::string>> _record(std::string_view text, std::size_t& at) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  bool field_start = true;
  while (at < text.size()) {
    const char c = text[at++];
    if (quoted) {
      // Inside quotes, commas and line breaks are plain text, and a doubled quote stands for one.
      if (c != '"') {
        fields.back() += c;
      } else if (at < text.size() && text[at] == '"') {
        fields.back() += '"';
        ++at;
      } else {
        quoted = false;
        // Only a comma or a line end may follow a closing quote. One at the very end of the text
        // passes here but still fails below, as its record has no line end.
        if (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          return std::nullopt;
        }
      }
      continue;
    }
    if (c == ',') {
      fields.emplace_back();
      field_start = true;
      continue;
    }
    if (c == '\n' || (c == '\r' && at < text.size() && text[at] == '\n')) {
      at += c == '\r' ? 1 : 0;
      return fields;
    }
    if (c == '"' && field_start) {
      quoted = true;
    } else if (c == '"' || c == '\r') {
      return std::nullopt;
    } else {
      fields.back() += c;
    }
    field_start = false;
  }
  return std::nullopt;
}

std::optional<int> _number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops without an error at the first character after the number, so the end is
  // checked as well: 12x is refused, and so is a minus sign, even in -0.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      text.front() == '-') {
    return std::nullopt;
  }
  return value;
}

std::optional<std::chrono::milliseconds> _seconds(std::string_view text) {
  const std::size_t point = text.find('.');
  // Takes one digit after the point and at most six before it, so the whole seconds fit an int:
  // 12.3 becomes (12 * 10 + 3) * 100 = 12300 ms.
  if (point == std::string_view::npos || point + 2 != text.size() || point > 6) {
    return std::nullopt;
  }
  const auto whole = _number(text.substr(0, point));
  const auto tenth = _number(text.substr(point + 1));
  if (!whole || !tenth) {
    return std::nullopt;
  }
  return std::chrono::milliseconds{(*whole * 10LL + *tenth) * 100};
}

}  // namespace

bool is_item_id(std::string_view id) {
  const std::size_t dash = id.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == id.size()) {
    return false;
  }
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    const bool ok = i < dash ? (c >= 'a' && c <= 'z') : i == dash || (c >= '0' && c <= '9');
    if (!ok) {
      return false;
    }
  }
  return true;
}

namespace {

std::optional<AnswerRow> _row(const std::vector<std::string>& fields) {
  if (fields.size() != COLUMNS) {
    return std::nullopt;
  }
  AnswerRow row;
  const auto answered = parse_timestamp(fields[0]);
  const auto started = parse_timestamp(fields[1]);
  const auto options = _number(fields[6]);
  const auto seconds = _seconds(fields[9]);
  if (!answered || !started || !options || *options < 1 || *options > 9 || !seconds ||
      (fields[8] != "right" && fields[8] != "wrong")) {
    return std::nullopt;
  }
  row.answered_at = *answered;
  row.session_started_at = *started;
  row.item = fields[3];
  row.domain = fields[4];
  row.options = *options;
  row.chosen = fields[7];
  row.right = fields[8] == "right";
  row.time_to_answer = *seconds;
  if (fields[2] == "practice") {
    row.mode = AnswerMode::practice;
    row.grade = _number(fields[5]);
    // The domain column must repeat the id's prefix; a row whose two columns disagree is refused.
    if (!is_item_id(row.item) || row.domain != domain_of_item(row.item) || !row.grade ||
        *row.grade < 1 || *row.grade > 3) {
      return std::nullopt;
    }
  } else if (fields[2] == "game") {
    const auto number = _number(row.item);
    if (!number || *number < 1 || !row.domain.empty() || !fields[5].empty()) {
      return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  return row;
}

bool _is_header(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) {
    line += field;
    line += ',';
  }
  line.back() = '\r';
  return line + '\n' == HEADER;
}

}  // namespace

std::string_view answers_header() {
  return HEADER;
}

std::string format_answer_row(const AnswerRow& row) {
  std::string line;
  for (const std::string& field :
       {timestamp_text(row.answered_at), timestamp_text(row.session_started_at),
        std::string(row.mode == AnswerMode::practice ? "practice" : "game"), row.item, row.domain,
        row.grade ? std::to_string(*row.grade) : std::string(), std::to_string(row.options),
        row.chosen, std::string(row.right ? "right" : "wrong"),
        _seconds_text(row.time_to_answer)}) {
    line += csv_field(field);
    line += ',';
  }
  line.back() = '\r';
  line += '\n';
  return line;
}

ParsedAnswers parse_answers(std::string_view text) {
  ParsedAnswers parsed;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = at;
    const auto fields = _record(text, at);
    // An empty line reads as one empty field and is passed over without counting as unreadable.
    const bool blank = fields && fields->size() == 1 && (*fields)[0].empty();
    if (blank || (fields && _is_header(*fields))) {
      continue;
    }
    if (const auto row = fields ? _row(*fields) : std::nullopt) {
      parsed.rows.push_back(*row);
      continue;
    }
    ++parsed.unreadable;
    // Resumes after the first line of the bad record, not where _record stopped: an unclosed quote
    // may have swallowed the rest of the text, and the rows within it are still wanted.
    const std::size_t line_end = text.find('\n', start);
    at = line_end == std::string_view::npos ? text.size() : line_end + 1;
  }
  return parsed;
}

std::string_view domain_of_item(std::string_view id) {
  // Without a dash, find gives npos and the whole id comes back.
  return id.substr(0, id.find('-'));
}

}  // namespace seulgi
