// Any practice state text: read without a crash; a state it accepts writes a text that reads
// back as that state, and its run, resumed on its day against the real bank, plays to its end.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "game/content_data.hpp"
#include "game/practice_session.hpp"
#include "game/practice_state.hpp"
#include "tests/fuzz/fuzz_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto state = read_practice_state(text);
  if (!state) {
    return 0;
  }
  FUZZ_CHECK(read_practice_state(write_practice_state(*state)) == state);
  if (!state->run) {
    return 0;
  }
  const LocalTime day{state->run->date};
  auto session = PracticeSession::resume(*state, BANK, day + std::chrono::hours{23});
  if (!session) {
    return 0;
  }
  int answers = 0;
  while (!session->finished()) {
    FUZZ_CHECK(session->position() <= session->length());
    if (!session->answered()) {
      session->answer(answers++ % 2, day + std::chrono::hours{23}, std::chrono::seconds{1});
    }
    session->next();
  }
  FUZZ_CHECK(!session->state().run);
  return 0;
}
