// The browser's bank file read back: the build's own text gives the compiled items, and any
// damage gives no bank at all rather than part of one.
#include "game/question_bank.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/content_data.hpp"

namespace seulgi {

namespace {

// The file the build ships beside the browser's module.
std::string shipped_text() {
  // Opened as binary so that the bytes arrive unchanged, with no line breaks translated on the
  // way. A file that cannot be opened gives an empty text, which the reader refuses.
  std::ifstream in(SEULGI_BANK_FILE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // EXPECT and not ASSERT, because a fatal assertion can stand only in a function returning void.
  // A text without `from` is reported and handed back unchanged; otherwise just the first
  // occurrence is replaced.
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(QuestionBankFile, TheShippedFileHoldsTheCompiledItems) {
  const std::string text = shipped_text();
  const std::optional<std::vector<BankItem>> items = read_question_bank(text);
  ASSERT_TRUE(items);
  // The sizes must agree before the loop uses one index for both lists. Going by index also checks
  // that the file keeps the compiled order.
  ASSERT_EQ(items->size(), BANK.size());
  for (std::size_t i = 0; i < BANK.size(); ++i) {
    const BankItem& read = (*items)[i];
    const BankItem& built = BANK[i];
    EXPECT_EQ(read.id, built.id);
    EXPECT_EQ(read.domain, built.domain);
    EXPECT_EQ(read.grade, built.grade);
    EXPECT_EQ(read.q, built.q);
    EXPECT_EQ(read.answer, built.answer);
    EXPECT_EQ(read.wrong, built.wrong);
    EXPECT_EQ(read.reason, built.reason);
    EXPECT_EQ(read.source, built.source) << built.id;
  }
}

TEST(QuestionBankFile, DamageGivesNoBank) {
  const std::string text = shipped_text();
  // Includes its line break, so that `rest` begins at the second line and the pieces can be joined
  // again in another order.
  const std::string first_line = text.substr(0, text.find('\n') + 1);
  const std::string rest = text.substr(first_line.size());
  const std::string first_id = std::string(BANK[0].id);
  const std::string first_q = std::string(BANK[0].q);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"nothing at all", ""},
      {"cut in the middle of a line", text.substr(0, text.size() / 2)},
      {"cut inside a Korean character", text.substr(0, text.find(first_q) + 1)},
      {"its last line without its line break", text.substr(0, text.size() - 1)},
      {"a line missing", rest},
      {"a line given twice", first_line + text},
      {"two lines in another order",
       rest.substr(0, rest.find('\n') + 1) + first_line + rest.substr(rest.find('\n') + 1)},
      {"an id the module does not know", replaced(text, first_id + "\t", "kitchen-999\t")},
      {"a grade of 4", replaced(text, "\t1\t", "\t4\t")},
      {"a grade that is no digit", replaced(text, "\t1\t", "\tx\t")},
      {"a field fewer", replaced(text, "\t" + first_q, "")},
      {"a field more", replaced(text, "\t" + first_q, "\t" + first_q + "\textra")},
      {"an empty question", replaced(text, first_q, "")},
      {"a carriage return", replaced(text, first_q, first_q + "\r")},
      {"a control character", replaced(text, first_q, first_q + '\x01')},
      {"a line separator", replaced(text, first_q, first_q + "\u2028")},
      {"a byte that is no UTF-8", replaced(text, first_q, first_q + '\xff')},
      {"an overlong form", replaced(text, first_q, first_q + "\xc0\xaf")},
      {"a surrogate", replaced(text, first_q, first_q + "\xed\xa0\x80")},
      {"a blank line", text + "\n"},
      {"longer than any bank of ours", text + std::string(MOST_QUESTION_BANK_BYTES, 'x') + "\n"},
  };
  // Each text differs from the shipped one in a single way, so the label of a failing case names
  // the check that let it through. The last one adds as many bytes as the limit itself, which puts
  // it over whatever the size of the shipped text.
  for (const auto& [what, damaged] : cases) {
    EXPECT_FALSE(read_question_bank(damaged)) << what;
  }
}

// Both builds know the bank's ids before its items.
TEST(QuestionBankFile, TheIdsAreKnownWithoutTheItems) {
  // Asks for ids first and calls `ask()` before `items()`; `here` means the items can be used at
  // once, with no waiting.
  const std::shared_ptr<QuestionBank> bank = this_build_question_bank();
  for (const BankItem& item : BANK) {
    EXPECT_TRUE(bank->has(item.id));
  }
  // The same unknown id as in the damage cases: its form is that of a real one, so it has to be
  // looked up to be refused.
  EXPECT_FALSE(bank->has("kitchen-999"));
  EXPECT_FALSE(bank->has(""));
  EXPECT_EQ(bank->ask(), QuestionBank::Items::here) << "the desktop's are compiled in";
  EXPECT_EQ(bank->items().size(), BANK.size());
}

}  // namespace

}  // namespace seulgi
