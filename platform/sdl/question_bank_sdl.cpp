#include <memory>

#include "game/content_data.hpp"
#include "game/question_bank.hpp"

namespace seulgi {

namespace {

// Compiled into the program: always here.
class CompiledQuestionBank : public QuestionBank {
 public:
  Items ask() override { return Items::here; }
  std::span<const BankItem> items() const override { return BANK; }
};

}  // namespace

std::shared_ptr<QuestionBank> this_build_question_bank() {
  return std::make_shared<CompiledQuestionBank>();
}

}  // namespace seulgi
