#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/language.hpp"

namespace seulgi {

// The practice's words, put together from the catalogue's patterns, whose "{name}" parts take
// the values given.

// `pattern` with each "{name}" of `values` replaced by its value; other braces stay as they are.
std::string fill_in(std::string_view pattern,
                    const std::vector<std::pair<std::string_view, std::string>>& values);

// "문제 수 12": the menu's length button.
std::string practice_length_label(const LanguageManager& lang, int length);
// "12문제 중 3번째".
std::string practice_progress(const LanguageManager& lang, int length, int position);
// "알맞은 방법: …", after a wrong answer.
std::string practice_right_way(const LanguageManager& lang, std::string_view answer);
// One of the short praises after a right answer, changing with `count` (the right answers
// before this one), so that the same words do not follow every right answer.
std::string practice_praise(const LanguageManager& lang, int count);
// Every praise, for a layout that must hold whichever is shown.
std::vector<std::string> practice_praises(const LanguageManager& lang);

// What the session's summary says, in this order: how many were right, which domains went well
// (or a word of encouragement when none did), and, when there is one, an item to remember with
// its right answer.
struct PracticeSummaryWords {
  int right = 0;
  int length = 0;
  std::vector<std::string> domains_well;  // the domains' names as the bank spells them
  std::string remember_question;          // empty: nothing to remember
  std::string remember_answer;
};
std::vector<std::string> practice_summary_lines(const LanguageManager& lang,
                                                const PracticeSummaryWords& words);

}  // namespace seulgi
