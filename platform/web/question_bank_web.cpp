#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/question_bank.hpp"
#include "platform/web/media_web.hpp"

namespace seulgi {

// The fetch is JavaScript, in question_bank_web.js; it answers through seulgigotgan_question_bank.
extern "C" void seulgi_fetch_question_bank(int most_bytes);

namespace {

// The one fetch of the program: asked, and what came back.
struct Fetch {
  bool asked = false;
  bool answered = false;
  std::optional<std::string> bytes;  // absent: the file could not be had
};

Fetch& _fetch() {
  static Fetch fetch;
  return fetch;
}

// The bank file beside the module, fetched at the first ask and kept for the run.
class FetchedQuestionBank : public QuestionBank {
 public:
  Items ask() override {
    if (!items_.empty()) {
      return Items::here;
    }
    Fetch& fetch = _fetch();
    if (!fetch.answered) {
      if (!fetch.asked) {
        fetch.asked = true;
        seulgi_fetch_question_bank(static_cast<int>(MOST_QUESTION_BANK_BYTES));
      }
      return Items::coming;
    }
    // Answered: taken whole, or forgotten, so that the next ask fetches again.
    text_ = std::move(fetch.bytes).value_or(std::string());
    fetch = Fetch{};
    if (std::optional<std::vector<BankItem>> items = read_question_bank(text_);
        items && !text_.empty()) {
      items_ = std::move(*items);
      return Items::here;
    }
    text_.clear();
    return Items::unavailable;
  }

  std::span<const BankItem> items() const override { return items_; }

 private:
  std::string text_;  // the items' views point here; never changed once they are read
  std::vector<BankItem> items_;
};

}  // namespace

std::shared_ptr<QuestionBank> this_build_question_bank() {
  return std::make_shared<FetchedQuestionBank>();
}

}  // namespace seulgi

// The fetch's answer: `length` bytes in `bytes`, a buffer from malloc that is freed here, or a
// negative length for none.
extern "C" EMSCRIPTEN_KEEPALIVE void seulgigotgan_question_bank(char* bytes, int length) {
  seulgi::Fetch& fetch = seulgi::_fetch();
  if (bytes != nullptr && length >= 0) {
    fetch.bytes.emplace(bytes, static_cast<std::size_t>(length));
  }
  std::free(bytes);
  fetch.answered = true;
  seulgi::wake_frame_loop();
}
