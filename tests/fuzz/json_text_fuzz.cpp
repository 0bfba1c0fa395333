// The JSON text encoder against a second encoder written here from the rules: Python's
// json.dumps(value) with its default separators and ASCII escapes, texts read as UTF-8 with one
// U+FFFD for each maximal ill-formed subpart, and null for numbers that are not finite.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"
#include "web/json_text.hpp"

namespace seulgi {

namespace {

// The code point at `i` and how many bytes it took, by the table of well-formed UTF-8.
std::pair<char32_t, std::size_t> _decode(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(s[at]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    return {b0, 1};
  }
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    low = b0 == 0xE0 ? 0xA0 : 0x80;
    high = b0 == 0xED ? 0x9F : 0xBF;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    low = b0 == 0xF0 ? 0x90 : 0x80;
    high = b0 == 0xF4 ? 0x8F : 0xBF;
  } else {
    return {0xFFFD, 1};
  }
  char32_t code = b0 & (0xFF >> (length + 1));
  for (std::size_t k = 1; k < length; ++k) {
    if (i + k >= s.size()) {
      return {0xFFFD, k};
    }
    const unsigned char b = byte(i + k);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
      return {0xFFFD, k};
    }
    code = (code << 6) | (b & 0x3F);
  }
  return {code, length};
}

void _escape_unit(std::string& out, unsigned unit) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", unit);
  out += text;
}

std::string _string(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const auto [code, used] = _decode(s, i);
    i += used;
    switch (code) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      default:
        break;
    }
    // Printable ASCII stays as it is; DEL is escaped like the controls, and everything above
    // ASCII as UTF-16 units.
    if (code >= 0x20 && code < 0x7F) {
      out += static_cast<char>(code);
    } else if (code < 0x10000) {
      _escape_unit(out, code);
    } else {
      const char32_t v = code - 0x10000;
      _escape_unit(out, 0xD800 + (v >> 10));
      _escape_unit(out, 0xDC00 + (v & 0x3FF));
    }
  }
  return out + "\"";
}

// Python's repr of a float, from the shortest round-trip digits.
std::string _double(double d) {
  if (!std::isfinite(d)) {
    return "null";
  }
  char text[64];
  auto* const end = std::to_chars(text, text + sizeof text, d, std::chars_format::scientific).ptr;
  std::string_view sci(text, static_cast<std::size_t>(end - text));
  std::string sign;
  if (sci.front() == '-') {
    sign = "-";
    sci.remove_prefix(1);
  }
  const std::size_t e = sci.find('e');
  std::string digits(sci.substr(0, e));
  if (digits.size() > 1) {
    digits.erase(1, 1);  // the point
  }
  const int exponent = std::stoi(std::string(sci.substr(e + 1)));
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() < whole) {
      digits.append(whole - digits.size(), '0');
    }
    const std::string fraction = digits.size() > whole ? digits.substr(whole) : "0";
    return sign + digits.substr(0, whole) + "." + fraction;
  }
  std::string mantissa = digits.substr(0, 1);
  if (digits.size() > 1) {
    mantissa += '.';
    mantissa += digits.substr(1);
  }
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return sign + mantissa + power;
}

// Builds a value from the input and, alongside, the text the rules give for it.
JsonValue _value(FuzzInput& input, int depth, std::string& expected) {
  switch (input.take_below(depth > 3 ? 6 : 8)) {
    case 0:
      expected += "null";
      return nullptr;
    case 1: {
      const bool b = input.take_bool();
      expected += b ? "true" : "false";
      return b;
    }
    case 2: {
      const auto i = input.take<long long>();
      expected += std::to_string(i);
      return i;
    }
    case 3: {
      const auto d = input.take<double>();
      expected += _double(d);
      return d;
    }
    case 4:
    case 5: {
      std::string s = input.take_string(40);
      expected += _string(s);
      return s;
    }
    case 6: {
      JsonArray items(input.take_below(5));
      expected += "[";
      for (std::size_t i = 0; i < items.size(); ++i) {
        expected += i == 0 ? "" : ", ";
        items[i] = _value(input, depth + 1, expected);
      }
      expected += "]";
      return items;
    }
    default: {
      JsonObject members(input.take_below(5));
      expected += "{";
      for (std::size_t i = 0; i < members.size(); ++i) {
        members[i].first = input.take_string(12);
        expected += (i == 0 ? "" : ", ") + _string(members[i].first) + ": ";
        members[i].second = _value(input, depth + 1, expected);
      }
      expected += "}";
      return members;
    }
  }
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  std::string expected;
  const JsonValue value = _value(input, 0, expected);
  const std::string text = json_dumps(value);
  if (text != expected) {
    std::fprintf(stderr, "json_dumps gave  %s\nthe rules give   %s\n", text.c_str(),
                 expected.c_str());
  }
  FUZZ_CHECK(text == expected);

  // The decoder moves on by at least one byte and never past the end, whatever it is given.
  const std::string bytes = input.take_string(64);
  for (std::size_t index = 0; index < bytes.size();) {
    const std::size_t before = index;
    const char32_t code = decode_utf8(bytes, index);
    FUZZ_CHECK(index > before && index <= bytes.size());
    FUZZ_CHECK(code == _decode(bytes, before).first &&
               index - before == _decode(bytes, before).second);
  }
  return 0;
}
