/*
 * Turns rows of text fields into compact JSON text, an array of arrays of strings without spaces;
 * no rows give [], and an empty row gives [] inside the outer array.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace seulgi {

using Rows = std::vector<std::vector<std::string>>;

// The JSON text that Python's json.dumps(rows, ensure_ascii=False, separators=(",", ":"))
// gives for `rows`.
inline std::string to_json(const Rows& rows) {
  std::string out = "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    out += r == 0 ? "[" : ",[";
    for (std::size_t f = 0; f < rows[r].size(); ++f) {
      out += f == 0 ? "\"" : ",\"";
      for (const char c : rows[r][f]) {
        switch (c) {
          case '"':
            out += "\\\"";
            break;
          case '\\':
            out += "\\\\";
            break;
          case '\n':
            out += "\\n";
            break;
          case '\r':
            out += "\\r";
            break;
          case '\t':
            out += "\\t";
            break;
          default: {
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative,
            // hence below 0x20, and be escaped instead of copied.
            if (static_cast<unsigned char>(c) < 0x20) {
              // Six characters and the closing null fit in 8.
              char escaped[8];
              std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
              out += escaped;
            } else {
              out += c;
            }
          }
        }
      }
      out += '"';
    }
    out += ']';
  }
  return out + "]";
}

}  // namespace seulgi
