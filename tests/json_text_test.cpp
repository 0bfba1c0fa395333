/*
 * Pins the two number and text writers of the web layer, json_dumps and js_number_text, and the
 * decode_utf8 step for text that is cut short. Tables of hand-picked cases fix the exact output
 * for member order, escapes, ill-formed bytes and number forms. The last test widens this with
 * random values: RandomValues builds a value and, in the same pass, a plain description of it,
 * json_reference.py turns the descriptions into Python's own JSON text, and the two outputs are
 * compared line by line. The description and the value must therefore stay in step at every draw.
 */
#include "web/json_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/python_tool.hpp"

namespace seulgi {

namespace {

TEST(JsonDumps, WritesOneLineWithBlankAfterCommaAndColonKeepingMemberOrder) {
  // The keys are deliberately out of alphabetical order, "zeta" before "alpha" and "b" before "a",
  // so a writer that sorted members would fail. Empty arrays and objects are included because they
  // must come out as [] and {} with no blank inside.
  const JsonValue value = JsonObject{
      {"zeta", true},         {"alpha", JsonArray{1, -2, false, nullptr}},
      {"empty", JsonArray{}}, {"nested", JsonObject{{"b", "x"}, {"a", JsonObject{}}}},
      {"text", ""},
  };
  EXPECT_EQ(json_dumps(value), R"({"zeta": true, "alpha": [1, -2, false, null], "empty": [], )"
                               R"("nested": {"b": "x", "a": {}}, "text": ""})");
}

TEST(JsonDumps, EscapesTextsToAsciiOnly) {
  struct Case {
    std::string text;
    std::string json;
  };
  // The control-character case passes its length, 4, because a string built from the literal alone
  // would end at the leading zero byte. 0x7f is escaped although it is ASCII, while "/" and "~"
  // stay as they are. Characters above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is
  // 0xF600, whose upper ten bits give d83d and lower ten bits de00.
  const std::vector<Case> cases = {
      {"plain / text ~", R"("plain / text ~")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1f\x7f", 4), R"("\u0000\u0001\u001f\u007f")"},
      {"단계", R"("\ub2e8\uacc4")"},
      {"é€", R"("\u00e9\u20ac")"},
      {"\U0001F600\U0010FFFF", R"("\ud83d\ude00\udbff\udfff")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_dumps(c.text), c.json) << c.json;
  }
}

TEST(JsonDumps, ReplacesEachIllFormedSequenceOnce) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  const std::string fffd = R"(\ufffd)";
  // One replacement stands for the longest prefix that could still have begun a valid character.
  // E2 82 is such a prefix, so it yields one mark and the "z" after it survives. ED may only be
  // followed by 80 to 9F, so in ED A0 80 the lead fails alone and the two leftover continuation
  // bytes each get a mark, three in all.
  const std::vector<Case> cases = {
      {"a\x80z", "\"a" + fffd + "z\""},                    // lone continuation byte
      {"\xC0\xAF", "\"" + fffd + fffd + "\""},             // overlong lead: each byte alone
      {"\xE0\x80\x80", "\"" + fffd + fffd + fffd + "\""},  // overlong three-byte form
      {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},  // encoded surrogate
      {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},  // above U+10FFFF
      {"\xE2\x82z", "\"" + fffd + "z\""},    // truncated: one for the prefix
      {"\xF0\x9F\x98", "\"" + fffd + "\""},  // truncated at the very end
      {"\xF5\xFF", "\"" + fffd + fffd + "\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_dumps(c.bytes), c.json) << c.json;
  }
}

TEST(JsonDumps, DecodingStopsAtTheEndOfTheText) {
  // Exactly sized buffers, so reading one byte too far is caught by the address sanitizer.
  for (const std::string bytes : {"\xE2", "\xE2\x82", "\xF0", "\xF0\x9F\x98", "\xDF"}) {
    // A std::string keeps a zero byte after its text, which would hide a read one past the end, so
    // the bytes are copied to a heap block with no terminator.
    auto buffer = std::make_unique<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    const std::string_view text(buffer.get(), bytes.size());
    std::size_t index = 0;
    // The index is both input and output: decode_utf8 starts reading there and moves it past what
    // it consumed. For F0 9F 98 it must go from 0 to 3 in one call, giving a single U+FFFD for the
    // whole cut-off sequence.
    EXPECT_EQ(decode_utf8(text, index), U'\uFFFD');
    EXPECT_EQ(index, bytes.size());
  }
}

TEST(JsonDumps, WritesNumbersInShortestRoundTripForm) {
  struct Case {
    JsonValue value;
    std::string json;
  };
  // The type of the value decides the form: the integer 0 is "0", but the double 1.0 keeps its
  // ".0". Fixed notation holds from 0.0001 up to below 1e16, and outside that range the exponent
  // has a sign and at least two digits, as in 1e-05. NaN and the infinities become null, since
  // JSON has no number for them.
  const std::vector<Case> cases = {
      {0, "0"},
      {std::numeric_limits<long long>::min(), "-9223372036854775808"},
      {1.25, "1.25"},
      {1.15, "1.15"},
      {1.0, "1.0"},
      {-0.0, "-0.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5e-324"},
      // Where the nearest decimal of a length is not the one that reads back: 1e23 lies nearly
      // halfway between two doubles, and the gap below a power of two is half the gap above.
      {1e23, "1e+23"},
      {0x1p60, "1.152921504606847e+18"},
      {0x1p-1022, "2.2250738585072014e-308"},
      {std::nan(""), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_dumps(c.value), c.json) << c.json;
  }
}

TEST(JsNumberText, WritesNumbersAsJavaScriptDoes) {
  struct Case {
    double number;
    std::string text;
  };
  // These rules differ from json_dumps: whole doubles carry no ".0", negative zero loses its sign,
  // and non-finite numbers are written as words. The switch to an exponent comes at 1e21 and below
  // 0.000001, and the exponent is not padded, so 1e-7 here is "1e-7" and not "1e-07".
  const std::vector<Case> cases = {
      {3, "3"},
      {-3, "-3"},
      {0.5, "0.5"},
      {-0.0, "0"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {1.5e300, "1.5e+300"},
      {0.000001, "0.000001"},
      {1e-7, "1e-7"},
      {123.456, "123.456"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(js_number_text(c.number), c.text) << c.text;
  }
}

// Random values, each written once for Python (in a prefix form that carries raw bytes and exact
// doubles) and once as our JSON text; Python's json.dumps must give the same text.
class RandomValues {
 public:
  explicit RandomValues(std::uint64_t seed) : rng_(seed) {}

  // Appends the description to prefix in the order the value is built, parent before children. At
  // depth 0 only kinds 0 to 5 can be drawn, all of them scalars, so the recursion ends; kinds 4
  // and 5 both mean text, which makes text twice as likely as any other kind.
  JsonValue value(int depth, std::string& prefix) {
    const int kind = pick(depth > 0 ? 8 : 6);
    switch (kind) {
      case 0:
        prefix += "N ";
        return nullptr;
      case 1: {
        const bool b = pick(2) == 1;
        prefix += b ? "T " : "F ";
        return b;
      }
      case 2: {
        const auto i = static_cast<long long>(rng_());
        // Half of the integers are reduced to -999 to 999, because raw 64-bit draws would almost
        // never be short.
        const long long small = pick(2) == 0 ? i % 1000 : i;
        prefix += "I" + std::to_string(small) + " ";
        return small;
      }
      case 3: {
        const double d = random_double();
        char hex[64];
        // %a writes the double in hexadecimal, which is exact, so no decimal rounding can creep in
        // before Python reads it.
        std::snprintf(hex, sizeof hex, "%a", d);
        prefix += std::string("D") + hex + " ";
        return d;
      }
      case 4:
      case 5: {
        std::string text = random_text();
        prefix += hex_token(text);
        return text;
      }
      case 6: {
        const int count = pick(4);
        // The count goes before the elements, which lets a reader of the description know where
        // the array ends without a closing mark. An array [true, null] is "A2 T N ".
        prefix += "A" + std::to_string(count) + " ";
        JsonArray array;
        for (int i = 0; i < count; ++i) {
          array.push_back(value(depth - 1, prefix));
        }
        return array;
      }
      default: {
        const int count = pick(4);
        prefix += "O" + std::to_string(count) + " ";
        JsonObject object;
        for (int i = 0; i < count; ++i) {
          // A distinct ASCII start keeps the keys distinct after decoding too.
          std::string key = "k" + std::to_string(i) + random_text();
          // The key's token must be appended before the call to value, which adds the member's own
          // tokens to the same string.
          prefix += hex_token(key);
          object.emplace_back(key, value(depth - 1, prefix));
        }
        return object;
      }
    }
  }

 private:
  // Both bounds of the distribution are inclusive, so the result is 0 to n - 1 and n must be at
  // least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  double random_double() {
    // Values at the edges of notation and range. 9007199254740993 is 2^53 + 1, which no double can
    // hold, so the literal itself already rounds to 9007199254740992.
    static const std::vector<double> specials = {0.0,
                                                 -0.0,
                                                 1.25,
                                                 1.15,
                                                 1e16,
                                                 1e15,
                                                 1e-4,
                                                 1e-5,
                                                 9007199254740993.0,
                                                 std::numeric_limits<double>::max(),
                                                 std::numeric_limits<double>::min(),
                                                 std::numeric_limits<double>::denorm_min()};
    switch (pick(4)) {
      case 0:
        return specials[static_cast<std::size_t>(pick(static_cast<int>(specials.size())))];
      case 1:
        return pick(100000) / 100.0 - 500;
      case 2: {
        // Powers of two, where the gap to the double below is half the gap above.
        const double power = std::ldexp(1.0, pick(2098) - 1074);
        // The exponent runs from -1074 to 1023, that is from the smallest subnormal to the largest
        // finite power of two. Stepping towards zero keeps the result finite; from 2^-1074 it
        // gives 0.
        return pick(2) == 0 ? power : std::nextafter(power, 0.0);
      }
      default: {
        double d = 0;
        // Any bit pattern may come up, so NaN and infinities are drawn again: json_dumps writes
        // null for them, whereas Python's module by default writes NaN and Infinity.
        do {
          d = std::bit_cast<double>(static_cast<std::uint64_t>(rng_()));
        } while (!std::isfinite(d));
        return d;
      }
    }
  }

  std::string random_text() {
    // A mix of valid characters, overlong forms, surrogates and cut-off sequences. Joined at
    // random they can also complete each other: E2 82 followed by 80 is the valid U+2080. The zero
    // byte needs the count constructor, as the literal "\0" would give an empty string.
    static const std::vector<std::string> fragments = {"a",
                                                       "Z",
                                                       " ",
                                                       "\"",
                                                       "\\",
                                                       "/",
                                                       "~",
                                                       "\x7f",
                                                       std::string(1, '\0'),
                                                       "\x1f",
                                                       "\n",
                                                       "\t",
                                                       "\b",
                                                       "\f",
                                                       "\r",
                                                       "é",
                                                       "단계",
                                                       "\u20ac",
                                                       "\U0001F600",
                                                       "\U0010FFFF",
                                                       "\x80",
                                                       "\xBF",
                                                       "\xC0\x80",
                                                       "\xC1\xBF",
                                                       "\xE0\x80\x80",
                                                       "\xE0\xA0",
                                                       "\xED\xA0\x80",
                                                       "\xED\x9F\xBF",
                                                       "\xEF\xBF\xBF",
                                                       "\xF0\x8F\xBF\xBF",
                                                       "\xF0\x90\x80",
                                                       "\xF4\x8F\xBF\xBF",
                                                       "\xF4\x90\x80\x80",
                                                       "\xF5",
                                                       "\xFE",
                                                       "\xFF",
                                                       "\xE2\x82",
                                                       "\xF0\x9F\x98"};
    std::string text;
    const int count = pick(12);
    for (int i = 0; i < count; ++i) {
      if (pick(5) == 0) {
        text.push_back(static_cast<char>(pick(256)));
      } else {
        text += fragments[static_cast<std::size_t>(pick(static_cast<int>(fragments.size())))];
      }
    }
    return text;
  }

  static std::string hex_token(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string token = "S";
    // The loop variable is unsigned because a negative char from 0x80 up would index outside
    // DIGITS. Hex keeps blanks, line breaks and zero bytes out of the description: "a\n" becomes
    // "S610a " and an empty text "S ".
    for (unsigned char c : bytes) {
      token.push_back(DIGITS[c >> 4]);
      token.push_back(DIGITS[c & 0xF]);
    }
    return token + " ";
  }

  // Shared by all draws, so adding, removing or reordering one changes every value after it.
  std::mt19937_64 rng_;
};

TEST(JsonDumps, AgreesWithPythonsJsonModuleOnRandomValues) {
  // The random suffix keeps test runs at the same time from writing into each other's files.
  const auto directory = std::filesystem::temp_directory_path() /
                         ("json_text_test_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(directory);
  const auto described = directory / "values.txt";
  const auto expected = directory / "python.txt";

  RandomValues random(20240611);
  std::vector<std::string> ours;
  {
    // The stream lives in its own block so that it is flushed and closed before Python opens the
    // file.
    std::ofstream out(described);
    for (int i = 0; i < 3000; ++i) {
      std::string prefix;
      ours.push_back(json_dumps(random.value(3, prefix)));
      out << prefix << "\n";
    }
  }
  ASSERT_TRUE(run_python_tool("json_reference.py", {described.string(), expected.string()}));

  std::ifstream in(expected);
  std::string line;
  std::size_t index = 0;
  // Reading by lines works because JSON text escapes line breaks, leaving one line per value.
  while (std::getline(in, line) && index < ours.size()) {
    EXPECT_EQ(ours[index], line) << "value " << index;
    ++index;
  }
  // The loop also ends when Python's output runs short, so the count has to be checked separately.
  EXPECT_EQ(index, ours.size());
  std::filesystem::remove_all(directory);
}

}  // namespace

}  // namespace seulgi
