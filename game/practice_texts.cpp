/*
 * Builds the practice's sentences by looking up a pattern in the language's texts and putting
 * numbers and words into it. The line makers hand the pattern and named values to fill_in; the
 * praises take no values and come straight from the lookup. Nothing is kept between calls.
 */
#include "game/practice_texts.hpp"

namespace seulgi {

namespace {

constexpr std::string_view PRAISE_KEYS[] = {"practice_praise_1", "practice_praise_2",
                                            "practice_praise_3", "practice_praise_4"};

}  // namespace

// Goes through the pattern once, left to right. A value goes straight to the output and is not
// scanned again, so braces inside an answer or a question stay as text.
std::string fill_in(std::string_view pattern,
                    const std::vector<std::pair<std::string_view, std::string>>& values) {
  std::string text;
  std::size_t at = 0;
  while (at < pattern.size()) {
    bool replaced = false;
    if (pattern[at] == '{') {
      for (const auto& [name, value] : values) {
        // The closing brace must follow the name at once, so "{counter}" is not taken for "count".
        // The first test also keeps the second substr within the pattern, as it would throw past
        // the end.
        if (pattern.substr(at + 1).starts_with(name) &&
            pattern.substr(at + 1 + name.size()).starts_with('}')) {
          text += value;
          // Skips the name and its two braces: 7 characters for "{count}".
          at += name.size() + 2;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) {
      text += pattern[at];
      ++at;
    }
  }
  return text;
}

std::string practice_length_label(const LanguageManager& lang, int length) {
  return fill_in(lang.get_text("practice_length"), {{"count", std::to_string(length)}});
}

std::string practice_progress(const LanguageManager& lang, int length, int position) {
  return fill_in(lang.get_text("practice_progress"),
                 {{"length", std::to_string(length)}, {"position", std::to_string(position)}});
}

std::string practice_right_way(const LanguageManager& lang, std::string_view answer) {
  return fill_in(lang.get_text("practice_right_way"), {{"answer", std::string(answer)}});
}

std::string practice_praise(const LanguageManager& lang, int count) {
  const auto kinds = static_cast<int>(std::size(PRAISE_KEYS));
  // A negative count has a negative remainder in C++, so kinds is added before the second one:
  // with four praises, 5 gives index 1 and -1 gives index 3.
  return lang.get_text(PRAISE_KEYS[((count % kinds) + kinds) % kinds]);
}

std::vector<std::string> practice_praises(const LanguageManager& lang) {
  std::vector<std::string> praises;
  for (const std::string_view key : PRAISE_KEYS) {
    praises.push_back(lang.get_text(key));
  }
  return praises;
}

std::vector<std::string> practice_summary_lines(const LanguageManager& lang,
                                                const PracticeSummaryWords& words) {
  std::vector<std::string> lines{
      fill_in(lang.get_text("practice_score"),
              {{"length", std::to_string(words.length)}, {"right", std::to_string(words.right)}})};
  if (words.domains_well.empty()) {
    lines.push_back(lang.get_text("practice_keep_going"));
  } else {
    std::string domains;
    for (const std::string& domain : words.domains_well) {
      domains += (domains.empty() ? "" : ", ") + domain;
    }
    lines.push_back(fill_in(lang.get_text("practice_went_well"), {{"domains", domains}}));
  }
  // The question alone decides: without one, remember_answer is not looked at.
  if (!words.remember_question.empty()) {
    lines.push_back(
        fill_in(lang.get_text("practice_remember"), {{"question", words.remember_question}}));
    lines.push_back(practice_right_way(lang, words.remember_answer));
  }
  return lines;
}

}  // namespace seulgi
