/*
 * Turns the bank's text into items and refuses the whole text at the first thing out of place, so
 * a caller gets the full bank or nothing. read_question_bank cuts the text into lines, _read_item
 * cuts a line into fields, and _plain_text checks a field's bytes. BANK_IDS, compiled in, fixes
 * both the number of items and their order, and also answers has() without any items.
 */
#include "game/question_bank.hpp"

#include <algorithm>
#include <array>

#include "game/content_data.hpp"

namespace seulgi {

namespace {

constexpr std::size_t FIELDS = 10;

// A lead byte of a sequence of several: the bits that mark it, the sequence's length, and the
// least code point it may carry (less is an overlong form).
struct Lead {
  unsigned char mask;
  unsigned char marks;
  std::size_t length;
  char32_t least;
};
// The byte 0xea, for example, masked with 0xf0 gives 0xe0, so it leads three bytes. A stray
// continuation byte such as 0x80 matches no row.
constexpr std::array<Lead, 3> LEADS{
    {{0xe0, 0xc0, 2, 0x80}, {0xf0, 0xe0, 3, 0x800}, {0xf8, 0xf0, 4, 0x10000}}};

bool _control(char32_t code) {
  return code < 0x20 || code == 0x7f || code == 0x2028 || code == 0x2029;
}

// Well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF) without a control
// character or a line or paragraph separator, as the content's texts are.
bool _plain_text(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    if (byte(i) < 0x80) {
      if (_control(byte(i))) {
        return false;
      }
      ++i;
      continue;
    }
    const auto* const lead = std::find_if(LEADS.begin(), LEADS.end(), [&](const Lead& candidate) {
      return (byte(i) & candidate.mask) == candidate.marks;
    });
    // The length is checked before the following bytes are read, so a sequence cut off at the end
    // is refused without reading past it.
    if (lead == LEADS.end() || text.size() - i < lead->length) {
      return false;
    }
    // The bits outside the mask start the code point, and six more come from each following byte:
    // ea b0 80 gives 0xa, then 0x2b0, then 0xac00.
    char32_t code = byte(i) & static_cast<unsigned char>(~lead->mask);
    for (std::size_t k = 1; k < lead->length; ++k) {
      if ((byte(i + k) & 0xc0) != 0x80) {
        return false;
      }
      code = (code << 6) | (byte(i + k) & 0x3f);
    }
    if (code < lead->least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) ||
        _control(code)) {
      return false;
    }
    i += lead->length;
  }
  return true;
}

std::optional<BankItem> _read_item(std::string_view line) {
  std::array<std::string_view, FIELDS> fields;
  std::size_t count = 0;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    // Stops an eleventh field before it would be written past the array.
    if (count == FIELDS) {
      return std::nullopt;
    }
    // Without a further tab the count is npos, which takes the rest of the line. After a tab at
    // the line's end that rest is empty, which is how an unnamed source arrives.
    fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
    if (tab == std::string_view::npos) {
      break;
    }
    start = tab + 1;
  }
  if (count != FIELDS) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < FIELDS; ++i) {
    const bool may_be_empty = i == FIELDS - 1;
    // A line ending in "\r\n" fails here, as the "\r" stays in the last field and counts as a
    // control character.
    if ((fields[i].empty() && !may_be_empty) || !_plain_text(fields[i])) {
      return std::nullopt;
    }
  }
  const std::string_view grade = fields[2];
  if (grade.size() != 1 || grade[0] < '1' || grade[0] > '3') {
    return std::nullopt;
  }
  return BankItem{
      .id = fields[0],
      .domain = fields[1],
      .grade = grade[0] - '0',
      .q = fields[3],
      .answer = fields[4],
      .wrong = {fields[5], fields[6], fields[7]},
      .reason = fields[8],
      .source = fields[9],
  };
}

}  // namespace

bool QuestionBank::has(std::string_view id) const {
  return std::find(BANK_IDS.begin(), BANK_IDS.end(), id) != BANK_IDS.end();
}

std::optional<std::vector<BankItem>> read_question_bank(std::string_view text) {
  // The required last "\n" means that the find below succeeds for every line, so `end` is never
  // npos.
  if (text.size() > MOST_QUESTION_BANK_BYTES || (!text.empty() && text.back() != '\n')) {
    return std::nullopt;
  }
  std::vector<BankItem> items;
  items.reserve(BANK_IDS.size());
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    // Must come before the id check, which would otherwise index past BANK_IDS.
    if (items.size() == BANK_IDS.size()) {
      return std::nullopt;
    }
    std::optional<BankItem> item = _read_item(text.substr(start, end - start));
    // Comparing with the id at the same position refuses unknown, repeated and reordered items at
    // once.
    if (!item || item->id != BANK_IDS[items.size()]) {
      return std::nullopt;
    }
    items.push_back(*item);
    start = end + 1;
  }
  // Catches a text that ends too early, the empty one included.
  if (items.size() != BANK_IDS.size()) {
    return std::nullopt;
  }
  return items;
}

}  // namespace seulgi
