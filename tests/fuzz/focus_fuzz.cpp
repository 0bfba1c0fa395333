// Focus movement over any set of rectangles, checked against a plain search written apart.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

#include "keyboard_nav.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace seulgi {

namespace {

// Compares move_rect_focus with _reference on up to 16 rectangles, an optional current index and
// one of five keys. Space stands for a key that is no arrow. The result has to be a valid index
// and the very one the reference picks, ties included.
constexpr Key KEYS[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Space};

// The index the rules give: the best candidate in the key's direction by (along, across, index),
// else the extreme line's member nearest across it.
int _reference(const std::vector<Rect>& rects, int current, Key key) {
  // Centres are widened to 64 bits so that the difference of two far apart ints cannot overflow.
  const auto cx = [&](std::size_t i) { return std::int64_t{rects[i].centerx()}; };
  const auto cy = [&](std::size_t i) { return std::int64_t{rects[i].centery()}; };
  const bool horizontal = key == Key::Left || key == Key::Right;
  const bool arrow = key != Key::Space;
  std::optional<std::tuple<std::int64_t, std::int64_t, int>> best;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    // With Space every rectangle is skipped, so the choice falls through to the extreme line
    // below.
    if (static_cast<int>(i) == current || !arrow) {
      continue;
    }
    const std::int64_t dx = cx(i) - cx(current);
    const std::int64_t dy = cy(i) - cy(current);
    // Distance in the key's direction: a centre 30 to the left gives 30 for Left and -30 for
    // Right, which drops it.
    const std::int64_t along = key == Key::Left    ? -dx
                               : key == Key::Right ? dx
                               : key == Key::Up    ? -dy
                                                   : dy;
    if (along <= 0) {
      continue;
    }
    // Tuples compare field by field, so (10, 50, 3) beats (20, 0, 1), and the lower index settles
    // a full tie.
    const std::tuple<std::int64_t, std::int64_t, int> score{
        along, horizontal ? std::llabs(dy) : std::llabs(dx), static_cast<int>(i)};
    if (!best || score < *best) {
      best = score;
    }
  }
  if (best) {
    return std::get<2>(*best);
  }
  const bool vertical_line = horizontal;
  // An arrow gets here only when the current rectangle is already on the extreme line, so it picks
  // that one or an earlier one with the same centre. Space takes the lowest row and the centre
  // nearest in x.
  const bool smallest = key == Key::Left || key == Key::Up;
  const auto along = [&](std::size_t i) { return vertical_line ? cx(i) : cy(i); };
  const auto across = [&](std::size_t i) { return vertical_line ? cy(i) : cx(i); };
  std::int64_t extreme = along(0);
  for (std::size_t i = 1; i < rects.size(); ++i) {
    extreme = smallest ? std::min(extreme, along(i)) : std::max(extreme, along(i));
  }
  const std::int64_t target = vertical_line ? cy(current) : cx(current);
  int chosen = -1;
  std::int64_t nearest = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (along(i) == extreme && (chosen < 0 || std::llabs(across(i) - target) < nearest)) {
      chosen = static_cast<int>(i);
      nearest = std::llabs(across(i) - target);
    }
  }
  return chosen;
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  std::vector<Rect> rects(input.take_below(17));
  for (Rect& rect : rects) {
    rect = {input.take<int>(), input.take<int>(), input.take<int>(), input.take<int>()};
  }
  const std::optional<int> current =
      input.take_bool() ? std::optional<int>(input.take<int>()) : std::nullopt;
  const Key key = KEYS[input.take_below(std::size(KEYS))];
  const int moved = move_rect_focus(rects, current, key);
  // This has to come before _reference, which reads the first rectangle without asking whether
  // there is one.
  if (rects.empty()) {
    FUZZ_CHECK(moved == 0);
    return 0;
  }
  const int count = static_cast<int>(rects.size());
  FUZZ_CHECK(moved >= 0 && moved < count);
  // A missing or out of range index counts as 0: with 3 rectangles, both -1 and 3 start from the
  // first.
  const int start = current && *current >= 0 && *current < count ? *current : 0;
  FUZZ_CHECK(moved == _reference(rects, start, key));
  return 0;
}
