#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// Local wall-clock time without a zone, to the microsecond.
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

// The text forms the family's CSV records share: a field as it is written (quoted only when it
// holds a comma, a double quote, CR or LF, a quote doubled inside) and a local time as
// YYYY-MM-DDTHH:MM:SS, the fraction of the second dropped.
std::string csv_field(std::string_view text);
std::string timestamp_text(LocalTime time);

// What goes between a file's last byte and records appended after it, so that they start on a
// line of their own: nothing after a line end, the missing half of a CR LF, or a whole one.
std::string_view line_end_after(char last);

// The time a timestamp_text() names; absent for any other text, an impossible date among them.
std::optional<LocalTime> parse_timestamp(std::string_view text);

}  // namespace seulgi
