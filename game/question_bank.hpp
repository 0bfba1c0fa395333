#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/content_types.hpp"

namespace seulgi {

// The practice's question bank as a build has it. The desktop's items are compiled into the
// program and always here; the browser's are a file of their own, which the module fetches the
// first time a practice starts, so that the page's first download does not carry them. Both know
// the bank's ids without its items, which is all the menu's "이어서 하기" needs.
class QuestionBank {
 public:
  enum class Items { here, coming, unavailable };

  virtual ~QuestionBank() = default;
  // Asks for the items when they are not here yet, and tells where they stand. Items that could
  // not be had are asked for again at the next call.
  virtual Items ask() = 0;
  // The items; empty until ask() has said they are here.
  virtual std::span<const BankItem> items() const = 0;
  // Whether the bank has an item of this id, known before its items are here.
  bool has(std::string_view id) const;
};

// This build's bank, defined in each build's platform layer.
std::shared_ptr<QuestionBank> this_build_question_bank();

// Far more than the bank's some tens of kilobytes; a longer text is no bank of ours.
inline constexpr std::size_t MOST_QUESTION_BANK_BYTES = std::size_t{1} << 20;

// The items of the browser's bank file, as scripts/make_content.py writes it: one item a line,
// each line ending in "\n", its ten fields split by tabs: the id, the domain, the grade (1, 2 or
// 3), the question, the answer, the three wrong answers, the reason and the source (empty where
// none is named). Every field else is a nonempty UTF-8 text without a control character, and the
// ids are the bank's, in its order. The items' views point into `text`. Absent when the text is
// anything else or longer than MOST_QUESTION_BANK_BYTES.
std::optional<std::vector<BankItem>> read_question_bank(std::string_view text);

}  // namespace seulgi
