/*
 * Makes text printable by walking it from the front, one code point at a time. _decode checks and
 * measures the next code point, _hidden picks those that need an escape, and shown_text copies or
 * escapes it and moves on, so each pass consumes at least one byte.
 */
#include "tools/shown_text.hpp"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace seulgi {

namespace {

// Line feed and tab are below 0x20 and so count as hidden, which keeps the output on one line.
bool _hidden(std::uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029 ||
         code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069) || code == 0xFEFF;
}

// The code point at the start of `text` and its length in bytes, when it is well-formed UTF-8.
std::optional<std::pair<std::uint32_t, std::size_t>> _decode(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return std::pair{std::uint32_t{lead}, std::size_t{1}};
  }
  std::size_t length = 0;
  std::uint32_t code = 0;
  // The smallest code point that needs this length; a smaller result means an overlong form.
  std::uint32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) {
      return std::nullopt;
    }
    // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0xE9.
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return std::nullopt;
  }
  return std::pair{code, length};
}

}  // namespace

std::string shown_text(std::string_view text) {
  std::string shown;
  char escape[16];
  while (!text.empty()) {
    const auto decoded = _decode(text);
    if (!decoded) {
      std::snprintf(escape, sizeof escape, "\\x{%02X}", static_cast<unsigned char>(text[0]));
      shown += escape;
      // Drops only the bad byte, so decoding restarts at the next one: E2 82 41 becomes
      // \x{E2}\x{82}A.
      text.remove_prefix(1);
      continue;
    }
    const auto [code, length] = *decoded;
    if (code == '\\') {
      // Doubled so that an escape spelled out in the text can't be taken for one written here.
      shown += "\\\\";
    } else if (_hidden(code)) {
      std::snprintf(escape, sizeof escape, "\\u{%04X}", static_cast<unsigned>(code));
      shown += escape;
    } else {
      shown.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace seulgi
