#include "web/json_text.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace seulgi {

namespace {

// Decimal digits d1 d2 ... and the exponent of the first: the number d1.d2... * 10^exponent.
struct ShortestDigits {
  std::string digits;
  int exponent = 0;
};

// A whole number of any size, in 32-bit limbs from the lowest: the exact arithmetic that finds
// a double's shortest digits. (std::to_chars would do this, but the browser build's library has
// no floating-point form, and printf's would bring long-double arithmetic into the module.)
class Natural {
 public:
  explicit Natural(std::uint64_t value) {
    limbs_ = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    _trim();
  }

  Natural& operator*=(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    _trim();
    return *this;
  }
  Natural& operator<<=(int bits) {
    for (; bits >= 32; bits -= 32) {
      limbs_.insert(limbs_.begin(), 0);
    }
    if (bits > 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - bits);
        limb = (limb << bits) | carry;
        carry = next;
      }
      if (carry != 0) {
        limbs_.push_back(carry);
      }
    }
    _trim();
    return *this;
  }
  Natural& operator+=(const Natural& other) {
    limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      carry += std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0);
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    _trim();
    return *this;
  }
  // Only for `other` not above this number.
  Natural& operator-=(const Natural& other) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      borrow += std::int64_t{limbs_[i]} - (i < other.limbs_.size() ? other.limbs_[i] : 0);
      limbs_[i] = static_cast<std::uint32_t>(borrow);
      borrow = borrow < 0 ? -1 : 0;
    }
    _trim();
    return *this;
  }
  friend int compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) {
      return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) {
        return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
      }
    }
    return 0;
  }
  friend Natural operator+(Natural a, const Natural& b) { return a += b; }

 private:
  void _trim() {
    while (!limbs_.empty() && limbs_.back() == 0) {
      limbs_.pop_back();
    }
  }
  std::vector<std::uint32_t> limbs_;
};

// The shortest digits that read back as `number` (finite, above 0), the nearer one when two of
// that length do, and the even one when both are as near. The number is r / s; the doubles next
// to it are half a gap away each side, m_minus / s below and m_plus / s above, and a decimal on
// such a boundary reads back as the number when its mantissa is even.
ShortestDigits _shortest_digits(double number) {
  if (number == 0) {
    return ShortestDigits{"0", 0};
  }
  std::uint64_t bits = 0;  // std::bit_cast, which the browser build's library lacks
  std::memcpy(&bits, &number, sizeof bits);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int exponent = (biased == 0 ? 1 : biased) - 1075;
  // The gap below is half the gap above at a power of two (but for the smallest normal).
  const bool narrow_below = fraction == 0 && biased > 1;
  const bool even = mantissa % 2 == 0;
  Natural r(mantissa);
  Natural s(1);
  Natural m_plus(1);
  Natural m_minus(1);
  r <<= narrow_below ? 2 : 1;
  s <<= narrow_below ? 2 : 1;
  if (narrow_below) {
    m_plus <<= 1;
  }
  if (exponent >= 0) {
    r <<= exponent;
    m_plus <<= exponent;
    m_minus <<= exponent;
  } else {
    s <<= -exponent;
  }
  // Scaled by a power of ten so that the number is below 1 and at least 1/10 (its boundary
  // counted in where it reads back): d1 d2 ... are then the digits of r / s times 10, 100, ...
  // First from the binary exponent, which never overestimates and is at most one short.
  const int top_bit = exponent + static_cast<int>(std::bit_width(mantissa)) - 1;
  int scale = static_cast<int>(std::ceil(top_bit * 0.30102999566398114 - 1e-10));
  for (int i = 0; i < scale; ++i) {
    s *= 10;
  }
  for (int i = 0; i > scale; --i) {
    r *= 10;
    m_plus *= 10;
    m_minus *= 10;
  }
  const auto reaches = [even](const Natural& sum, const Natural& limit) {
    const int order = compare(sum, limit);
    return even ? order >= 0 : order > 0;
  };
  while (reaches(r + m_plus, s)) {
    s *= 10;
    ++scale;
  }
  ShortestDigits result;
  result.exponent = scale - 1;
  while (true) {
    r *= 10;
    m_plus *= 10;
    m_minus *= 10;
    int digit = 0;
    while (compare(r, s) >= 0) {
      r -= s;
      ++digit;
    }
    const bool low = even ? compare(r, m_minus) <= 0 : compare(r, m_minus) < 0;
    bool high = reaches(r + m_plus, s);
    if (!low && !high) {
      result.digits.push_back(static_cast<char>('0' + digit));
      continue;
    }
    if (low && high) {
      Natural twice = r;
      twice <<= 1;
      const int order = compare(twice, s);
      high = order > 0 || (order == 0 && digit % 2 == 1);
    }
    result.digits.push_back(static_cast<char>('0' + digit + (high ? 1 : 0)));
    return result;
  }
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
