#include "tools/shown_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace seulgi {

namespace {

TEST(ShownText, NothingThatMovesTheCursorOrTurnsTheLineIsPrintedAsItIs) {
  const struct {
    // The input is a `std::string` because one case holds a zero byte, at which a plain C string
    // would end.
    std::string text;
    std::string shown;
  } cases[] = {
      {"김영희 <b>'\"../../etc", "김영희 <b>'\"../../etc"},
      {"a\nb\rc\td\x1b[2Jz", "a\\u{000A}b\\u{000D}c\\u{0009}d\\u{001B}[2Jz"},
      {std::string("nul\0!", 5), "nul\\u{0000}!"},
      {"\x7f\xc2\x85\xc2\x9f\xc2\xa0", "\\u{007F}\\u{0085}\\u{009F}\xc2\xa0"},
      {"\xe2\x80\xa8\xe2\x80\xa9", "\\u{2028}\\u{2029}"},
      {"\xe2\x80\xae\xe2\x80\x8e\xe2\x81\xa6\xef\xbb\xbf", "\\u{202E}\\u{200E}\\u{2066}\\u{FEFF}"},
      {"\\u{0041}", "\\\\u{0041}"},
      // Bytes that are no UTF-8: a lone continuation, an overlong form, a surrogate, one cut.
      {"\x80\xc0\xaf\xed\xa0\x80\xe2\x80",
       "\\x{80}\\x{C0}\\x{AF}\\x{ED}\\x{A0}\\x{80}\\x{E2}\\x{80}"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
      {"", ""},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(shown_text(text), shown) << text;
  }
}

}  // namespace

}  // namespace seulgi
