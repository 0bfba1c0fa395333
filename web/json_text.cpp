#include "web/json_text.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace seulgi {

namespace {

// Decimal digits d1 d2 ... and the exponent of the first: the number d1.d2... * 10^exponent.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

// The digits of `number` correctly rounded to `precision` significant digits.
ShortestDigits _rounded_digits(double number, int precision) {
  std::array<char, 40> buffer{};
  std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, number);
  const std::string_view text(buffer.data());
  const std::size_t e = text.find('e');
  ShortestDigits result;
  for (char c : text.substr(0, e)) {
    if (c != '.') {
      result.digits.push_back(c);
    }
  }
  result.exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  return result;
}

double _value_of(const ShortestDigits& d) {
  const std::string text =
      d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
  return std::strtod(text.c_str(), nullptr);
}

// The decimal one unit in the last digit above (+1) or below (-1).
ShortestDigits _step(ShortestDigits d, int direction) {
  std::string& digits = d.digits;
  std::size_t i = digits.size();
  if (direction > 0) {
    while (i > 0 && digits[i - 1] == '9') {
      digits[--i] = '0';
    }
    if (i == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++d.exponent;
    } else {
      ++digits[i - 1];
    }
  } else {
    while (i > 0 && digits[i - 1] == '0') {
      digits[--i] = '9';
    }
    --digits[i - 1];
    if (digits.size() > 1 && digits.front() == '0') {
      digits.erase(digits.begin());
      --d.exponent;
    }
  }
  return d;
}

// The shortest digits that read back as `number` (finite, above 0), the nearer one when two of
// that length do. The nearest decimal of a length can miss where the gap to the next double below
// is half the gap above (at powers of two); then its neighbour on the other side is tried too.
// (std::to_chars would do this, but the browser build's library has no floating-point form.)
ShortestDigits _shortest_digits(double number) {
  if (number == 0) {
    return ShortestDigits{"0", 0};
  }
  ShortestDigits found = _rounded_digits(number, 17);
  for (int precision = 1; precision < 17; ++precision) {
    const ShortestDigits nearest = _rounded_digits(number, precision);
    if (_value_of(nearest) == number) {
      found = nearest;
      break;
    }
    const ShortestDigits other = _step(nearest, _value_of(nearest) > number ? -1 : 1);
    if (_value_of(other) == number) {
      found = other;
      break;
    }
  }
  while (found.digits.size() > 1 && found.digits.back() == '0') {
    found.digits.pop_back();
  }
  return found;
}

std::string _exponent_text(int exponent, int minimum_digits) {
  std::string digits = std::to_string(std::abs(exponent));
  while (static_cast<int>(digits.size()) < minimum_digits) {
    digits.insert(digits.begin(), '0');
  }
  return (exponent < 0 ? "-" : "+") + digits;
}

// Fixed notation below 1e16 and from 1e-4 up, with at least one digit after the point
// (1.0, 0.0001); scientific otherwise (1e+16, 1.5e-07).
std::string _json_double(double number) {
  if (!std::isfinite(number)) {
    return "null";
  }
  std::string sign = std::signbit(number) ? "-" : "";
  const ShortestDigits shortest = _shortest_digits(std::fabs(number));
  const std::string& digits = shortest.digits;
  const int exponent = shortest.exponent;
  if (exponent < -4 || exponent >= 16) {
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) {
      mantissa += '.';
      mantissa.append(digits, 1);
    }
    return sign + mantissa + "e" + _exponent_text(exponent, 2);
  }
  if (exponent < 0) {
    return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= integer_digits) {
    return sign + digits + std::string(integer_digits - digits.size(), '0') + ".0";
  }
  return sign + digits.substr(0, integer_digits) + "." + digits.substr(integer_digits);
}

constexpr std::string_view HEX_DIGITS = "0123456789abcdef";

void _append_unit_escape(std::string& out, unsigned unit) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out.push_back(HEX_DIGITS[(unit >> shift) & 0xF]);
  }
}

void _append_string(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t index = 0;
  while (index < text.size()) {
    const char32_t c = decode_utf8(text, index);
    switch (c) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\b':
        out += "\\b";
        break;
      case U'\f':
        out += "\\f";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      case U'\t':
        out += "\\t";
        break;
      default:
        if (c >= 0x20 && c <= 0x7E) {
          out.push_back(static_cast<char>(c));
        } else if (c > 0xFFFF) {
          const char32_t offset = c - 0x10000;
          _append_unit_escape(out, 0xD800 + (offset >> 10));
          _append_unit_escape(out, 0xDC00 + (offset & 0x3FF));
        } else {
          _append_unit_escape(out, c);
        }
    }
  }
  out.push_back('"');
}

void _append_value(std::string& out, const JsonValue& value);

// Writes each kind of JSON value.
struct ValueAppender {
  std::string& out;

  void operator()(std::nullptr_t) const { out += "null"; }
  void operator()(bool b) const { out += b ? "true" : "false"; }
  void operator()(long long i) const { out += std::to_string(i); }
  void operator()(double d) const { out += _json_double(d); }
  void operator()(const std::string& s) const { _append_string(out, s); }
  void operator()(const JsonArray& array) const {
    out.push_back('[');
    for (std::size_t i = 0; i < array.size(); ++i) {
      if (i > 0) {
        out += ", ";
      }
      _append_value(out, array[i]);
    }
    out.push_back(']');
  }
  void operator()(const JsonObject& object) const {
    out.push_back('{');
    for (std::size_t i = 0; i < object.size(); ++i) {
      if (i > 0) {
        out += ", ";
      }
      _append_string(out, object[i].first);
      out += ": ";
      _append_value(out, object[i].second);
    }
    out.push_back('}');
  }
};

void _append_value(std::string& out, const JsonValue& value) {
  std::visit(ValueAppender{out}, value.value);
}

bool _in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

char32_t decode_utf8(std::string_view text, std::size_t& index) {
  constexpr char32_t REPLACEMENT = 0xFFFD;
  const auto lead = static_cast<unsigned char>(text[index]);
  ++index;
  if (lead < 0x80) {
    return lead;
  }
  // The allowed range of the second byte depends on the lead (no overlong forms, no surrogates,
  // nothing above U+10FFFF); later bytes are plain continuation bytes.
  int length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  char32_t code = 0;
  if (_in(lead, 0xC2, 0xDF)) {
    length = 2;
    code = lead & 0x1F;
  } else if (_in(lead, 0xE0, 0xEF)) {
    length = 3;
    code = lead & 0x0F;
    second_low = lead == 0xE0 ? 0xA0 : 0x80;
    second_high = lead == 0xED ? 0x9F : 0xBF;
  } else if (_in(lead, 0xF0, 0xF4)) {
    length = 4;
    code = lead & 0x07;
    second_low = lead == 0xF0 ? 0x90 : 0x80;
    second_high = lead == 0xF4 ? 0x8F : 0xBF;
  } else {
    return REPLACEMENT;
  }
  for (int position = 1; position < length; ++position) {
    if (index >= text.size()) {
      return REPLACEMENT;
    }
    const auto byte = static_cast<unsigned char>(text[index]);
    const bool allowed = position == 1 ? _in(byte, second_low, second_high) : _in(byte, 0x80, 0xBF);
    if (!allowed) {
      return REPLACEMENT;
    }
    code = (code << 6) | (byte & 0x3F);
    ++index;
  }
  return code;
}

std::string json_dumps(const JsonValue& value) {
  std::string out;
  _append_value(out, value);
  return out;
}

std::string js_number_text(double number) {
  if (std::isnan(number)) {
    return "NaN";
  }
  if (std::isinf(number)) {
    return number < 0 ? "-Infinity" : "Infinity";
  }
  if (number == 0) {
    return "0";
  }
  std::string sign = number < 0 ? "-" : "";
  const ShortestDigits shortest = _shortest_digits(std::fabs(number));
  const std::string& digits = shortest.digits;
  const auto k = static_cast<int>(digits.size());
  const int n = shortest.exponent + 1;
  if (k <= n && n <= 21) {
    return sign + digits + std::string(static_cast<std::size_t>(n - k), '0');
  }
  if (0 < n && n <= 21) {
    return sign + digits.substr(0, static_cast<std::size_t>(n)) + "." +
           digits.substr(static_cast<std::size_t>(n));
  }
  if (-6 < n && n <= 0) {
    return sign + "0." + std::string(static_cast<std::size_t>(-n), '0') + digits;
  }
  std::string mantissa = digits.substr(0, 1);
  if (k > 1) {
    mantissa += '.';
    mantissa.append(digits, 1);
  }
  return sign + mantissa + "e" + _exponent_text(n - 1, 1);
}

}  // namespace seulgi
