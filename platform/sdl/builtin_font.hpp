#pragma once

#include <span>

namespace seulgi {

// The built-in Korean face compiled into the program (a subset of an OFL-licensed face holding
// ASCII and every Hangul syllable the game's texts use), the last resort of the font search.
std::span<const unsigned char> builtin_font_bytes();

}  // namespace seulgi
