#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record_text.hpp"

namespace seulgi {

enum class AnswerMode { game, practice };

// One answer as a row of answers.csv. Times are whole seconds once read back.
struct AnswerRow {
  LocalTime answered_at;
  LocalTime session_started_at;  // the started_at of the session row the answer belongs to
  AnswerMode mode = AnswerMode::game;
  // practice: the bank item's id; game: the situation's 1-based number
  std::string item;
  // practice: the domain's key, the id's prefix, and the item's grade 1..3; game: empty, absent
  std::string domain;
  std::optional<int> grade;
  int options = 0;  // how many options were shown
  std::string chosen;
  bool right = false;
  // from the question appearing to the press; written to the tenth
  std::chrono::milliseconds time_to_answer{0};

  friend bool operator==(const AnswerRow&, const AnswerRow&) = default;
};

// The header line, CR LF included.
std::string_view answers_header();

// One record, CR LF included, in the session file's record form.
std::string format_answer_row(const AnswerRow& row);

struct ParsedAnswers {
  std::vector<AnswerRow> rows;
  int unreadable = 0;  // records skipped: malformed, cut short or with a value out of place
};

// The rows of an answers.csv text, header lines skipped wherever they stand. A damaged record
// costs only its first line: reading goes on at the line after it. Never throws.
ParsedAnswers parse_answers(std::string_view text);

// Whether `id` has the form of a bank item's id: lower-case letters, '-', digits.
bool is_item_id(std::string_view id);

// The domain key an item id names: what comes before its '-'.
std::string_view domain_of_item(std::string_view id);

}  // namespace seulgi
