/*
 * Keeps the practice state up to date from answer rows, and turns it into text and back. Live
 * answers and a rebuild both go through record_answer(), so replaying the same rows leads to the
 * same staircase and histories. The text is a first line, a staircase line, the item lines, a run
 * line with its ask lines if there is a run, and an end line. The reader takes them in just that
 * order and gives up at the first one that doesn't fit, so the writer and the reader must change
 * together.
 */
#include "game/practice_state.hpp"

#include <algorithm>
#include <charconv>
#include <set>

namespace seulgi {

namespace {

constexpr std::string_view FIRST_LINE = "seulgi-practice 1";
// Tells a whole text from one cut short at a line's end.
constexpr std::string_view LAST_LINE = "end";
constexpr int MAX_LENGTH = 100;

LocalTime _whole_seconds(LocalTime time) {
  return std::chrono::floor<std::chrono::seconds>(time);
}

std::string _time_or_dash(const std::optional<LocalTime>& time) {
  return time ? timestamp_text(*time) : "-";
}

// Keeps the ten characters of the date; _read_run() adds a midnight time to parse it again.
std::string _date_text(std::chrono::local_days day) {
  return timestamp_text(LocalTime{day}).substr(0, 10);
}

// Two spaces in a row give an empty word, which upsets the word counts the readers check. An empty
// line gives one empty word, so a line's first word can be read without a test.
std::vector<std::string_view> _words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (true) {
    const std::size_t space = line.find(' ', at);
    // With no space left the length runs past the end, and substr() cuts it to what remains.
    words.push_back(line.substr(at, space - at));
    if (space == std::string_view::npos) {
      return words;
    }
    at = space + 1;
  }
}

template <typename Number>
std::optional<Number> _number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars() stops at the first character that doesn't belong, so "12x" is caught by end
  // falling short. It accepts a minus sign, so signs are refused apart, "-0" among them. A number
  // too large for the type sets error.
  if (text.empty() || text.front() == '-' || text.front() == '+' || error != std::errc{} ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A time or "-"; the outer absent when the text is neither.
std::optional<std::optional<LocalTime>> _time_or_none(std::string_view text) {
  if (text == "-") {
    // The outer optional is present and holds an empty one; nullopt here would mean unreadable
    // text.
    return std::optional<LocalTime>{};
  }
  if (const auto time = parse_timestamp(text)) {
    return std::optional<LocalTime>{*time};
  }
  return std::nullopt;
}

std::optional<bool> _flag(std::string_view text) {
  if (text == "0" || text == "1") {
    return text == "1";
  }
  return std::nullopt;
}

// Takes 3 or 4 different digits from 0 to 3, with 0 among them because the right answer must be
// shown. "302" passes, with the right answer last; "123" and "011" don't.
std::optional<std::vector<int>> _order(std::string_view text) {
  if (text.size() < 3 || text.size() > 4) {
    return std::nullopt;
  }
  std::vector<int> order;
  std::set<int> seen;
  for (const char c : text) {
    if (c < '0' || c > '3' || !seen.insert(c - '0').second) {
      return std::nullopt;
    }
    order.push_back(c - '0');
  }
  if (!seen.contains(0)) {
    return std::nullopt;
  }
  return order;
}

bool _read_item(const std::vector<std::string_view>& words, PracticeState& state) {
  if (words.size() != 5 || !is_item_id(words[1]) || state.items.contains(words[1])) {
    return false;
  }
  const auto seen = _time_or_none(words[2]);
  const auto missed = _time_or_none(words[3]);
  const auto rights = _number<int>(words[4]);
  // An item never missed must have 0 rights, as record_answer() counts them only after a miss. The
  // first tests guard the dereferences after them.
  if (!seen || !missed || !rights || *rights > ItemHistory::RIGHTS_TO_LEARN ||
      (!*missed && *rights != 0)) {
    return false;
  }
  state.items.emplace(std::string(words[1]), ItemHistory{*seen, *missed, *rights});
  return true;
}

std::optional<PracticeRun> _read_run(const std::vector<std::string_view>& words) {
  if (words.size() != 5) {
    return std::nullopt;
  }
  const auto date = parse_timestamp(std::string(words[1]) + "T00:00:00");
  const auto started = parse_timestamp(words[2]);
  const auto length = _number<int>(words[3]);
  const auto seed = _number<std::uint64_t>(words[4]);
  if (!date || !started || !length || *length < 1 || *length > MAX_LENGTH || !seed) {
    return std::nullopt;
  }
  return PracticeRun{std::chrono::floor<std::chrono::days>(*date), *started, *length, *seed, {}};
}

std::optional<AskedQuestion> _read_asked(const std::vector<std::string_view>& words) {
  if (words.size() != 5 || !is_item_id(words[1])) {
    return std::nullopt;
  }
  auto order = _order(words[2]);
  const auto retry = _flag(words[4]);
  std::optional<int> chosen;
  if (words[3] != "-") {
    chosen = _number<int>(words[3]);
    if (!chosen) {
      return std::nullopt;
    }
  }
  // chosen is a shown index, so an order of three options allows 0 to 2.
  if (!order || !retry || (chosen && *chosen >= static_cast<int>(order->size()))) {
    return std::nullopt;
  }
  return AskedQuestion{std::string(words[1]), std::move(*order), chosen, *retry};
}

// A run is whole when it asked something, no more than its length, and all but the last answered.
bool _whole(const PracticeRun& run) {
  if (run.asked.empty() || static_cast<int>(run.asked.size()) > run.length) {
    return false;
  }
  // The last question is left out, as it may still be waiting for its answer.
  for (std::size_t i = 0; i + 1 < run.asked.size(); ++i) {
    if (!run.asked[i].chosen) {
      return false;
    }
  }
  return true;
}

}  // namespace

void record_answer(PracticeState& state, const AnswerRow& row) {
  if (row.mode != AnswerMode::practice) {
    return;
  }
  state.staircase.record(row.right);
  // An item answered for the first time gets an empty history here.
  ItemHistory& history = state.items[row.item];
  const LocalTime answered = _whole_seconds(row.answered_at);
  history.last_seen = answered;
  if (!row.right) {
    history.last_missed = answered;
    history.rights_since_missed = 0;
  } else if (history.last_missed) {
    // After a miss, right answers count 1, 2 and then stay at 2; the reader refuses anything
    // higher.
    history.rights_since_missed =
        std::min(history.rights_since_missed + 1, ItemHistory::RIGHTS_TO_LEARN);
  }
}

PracticeState rebuild_practice_state(const std::vector<AnswerRow>& rows) {
  PracticeState state;
  for (const AnswerRow& row : rows) {
    record_answer(state, row);
  }
  return state;
}

std::string write_practice_state(const PracticeState& state) {
  std::string text(FIRST_LINE);
  text += "\nstaircase " + std::to_string(state.staircase.difficulty.grade) + ' ' +
          std::to_string(state.staircase.difficulty.options) + ' ' +
          std::to_string(state.staircase.right_in_a_row) + '\n';
  for (const auto& [id, history] : state.items) {
    text += "item " + id + ' ' + _time_or_dash(history.last_seen) + ' ' +
            _time_or_dash(history.last_missed) + ' ' + std::to_string(history.rights_since_missed) +
            '\n';
  }
  if (state.run) {
    const PracticeRun& run = *state.run;
    text += "run " + _date_text(run.date) + ' ' + timestamp_text(run.started_at) + ' ' +
            std::to_string(run.length) + ' ' + std::to_string(run.seed) + '\n';
    for (const AskedQuestion& asked : run.asked) {
      std::string order;
      for (const int option : asked.order) {
        // One digit per option, which holds while options stay below 10; _order() reads 0 to 3.
        order += static_cast<char>('0' + option);
      }
      text += "ask " + asked.id + ' ' + order + ' ' +
              (asked.chosen ? std::to_string(*asked.chosen) : "-") + ' ' +
              (asked.retry ? "1" : "0") + '\n';
    }
  }
  text += LAST_LINE;
  text += '\n';
  return text;
}

std::optional<PracticeState> read_practice_state(std::string_view text) {
  // With a newline at the very end, each find() below meets one, so no line runs off the text.
  if (!text.ends_with('\n')) {
    return std::nullopt;
  }
  std::vector<std::vector<std::string_view>> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(_words(text.substr(at, end - at)));
    at = end + 1;
  }
  // Three lines are the least: first, staircase and end. This also makes lines[1] exist.
  if (lines.size() < 3 || lines.front() != _words(FIRST_LINE) ||
      lines.back() != std::vector<std::string_view>{LAST_LINE}) {
    return std::nullopt;
  }
  PracticeState state;
  const auto& stair = lines[1];
  if (stair.size() != 4 || stair[0] != "staircase") {
    return std::nullopt;
  }
  const auto grade = _number<int>(stair[1]);
  const auto options = _number<int>(stair[2]);
  const auto in_a_row = _number<int>(stair[3]);
  if (!grade || !options || !in_a_row) {
    return std::nullopt;
  }
  state.staircase = Staircase{{*grade, *options}, *in_a_row};
  if (!state.staircase.valid()) {
    return std::nullopt;
  }
  std::size_t line = 2;
  // line + 1 keeps the end line out of the items, and out of the asks below.
  for (; line + 1 < lines.size() && lines[line][0] == "item"; ++line) {
    if (!_read_item(lines[line], state)) {
      return std::nullopt;
    }
  }
  // Whatever follows the items must be a run; a misplaced or unknown line makes the whole text
  // absent.
  if (line + 1 < lines.size()) {
    auto run = lines[line][0] == "run" ? _read_run(lines[line]) : std::nullopt;
    if (!run) {
      return std::nullopt;
    }
    for (++line; line + 1 < lines.size(); ++line) {
      auto asked = lines[line][0] == "ask" ? _read_asked(lines[line]) : std::nullopt;
      if (!asked) {
        return std::nullopt;
      }
      run->asked.push_back(std::move(*asked));
    }
    if (!_whole(*run)) {
      return std::nullopt;
    }
    state.run = std::move(run);
  }
  return state;
}

}  // namespace seulgi
