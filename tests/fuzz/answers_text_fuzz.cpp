// Any answers.csv text: read without a crash; every row read is written again as one record
// that reads back as that row, and no record is read or skipped without a line of its own.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "game/answer_row.hpp"
#include "tests/fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedAnswers parsed = parse_answers(text);
  const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
  FUZZ_CHECK(static_cast<long>(parsed.rows.size()) + parsed.unreadable <= lines);
  for (const AnswerRow& row : parsed.rows) {
    const ParsedAnswers again = parse_answers(format_answer_row(row));
    FUZZ_CHECK(again.unreadable == 0 && again.rows.size() == 1 && again.rows[0] == row);
  }
  return 0;
}
