#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace seulgi {

// JSON text in the one form the host page receives: one line, ", " and ": " separators, members
// in the order given, ASCII only (everything else as lower-case \uXXXX escapes).

struct JsonValue;
using JsonArray = std::vector<JsonValue>;
using JsonMember = std::pair<std::string, JsonValue>;
using JsonObject = std::vector<JsonMember>;

struct JsonValue {
  using Storage =
      std::variant<std::nullptr_t, bool, long long, double, std::string, JsonArray, JsonObject>;

  JsonValue() : value(nullptr) {}
  JsonValue(std::nullptr_t) : value(nullptr) {}
  JsonValue(bool b) : value(b) {}
  JsonValue(int i) : value(static_cast<long long>(i)) {}
  JsonValue(long long i) : value(i) {}
  JsonValue(double d) : value(d) {}
  JsonValue(const char* s) : value(std::string(s)) {}
  JsonValue(std::string_view s) : value(std::string(s)) {}
  JsonValue(std::string s) : value(std::move(s)) {}
  JsonValue(JsonArray a) : value(std::move(a)) {}
  JsonValue(JsonObject o) : value(std::move(o)) {}

  Storage value;
};

// The whole value as JSON text. Texts are read as UTF-8; each ill-formed sequence stands for one
// U+FFFD (the maximal-subpart rule). Numbers that are not finite have no JSON form: null.
std::string json_dumps(const JsonValue& value);

// How JavaScript's String() writes a number: "3", "0.5", "1e+21", "NaN", "-Infinity".
std::string js_number_text(double number);

// The character starting at `index` of UTF-8 text, or U+FFFD for an ill-formed sequence; moves
// `index` past what it read, never beyond the end.
char32_t decode_utf8(std::string_view text, std::size_t& index);

}  // namespace seulgi
