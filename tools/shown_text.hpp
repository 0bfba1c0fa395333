#pragma once

#include <string>
#include <string_view>

namespace seulgi {

// `text` as it may be printed on a terminal: every control character (C0, DEL, C1, the line and
// paragraph separators), bidi control and byte order mark written as \u{XXXX}, every byte that
// is no part of well-formed UTF-8 as \x{HH}, and '\' as "\\", so that nothing in it moves the
// cursor, reorders the line or hides what follows.
std::string shown_text(std::string_view text);

}  // namespace seulgi
