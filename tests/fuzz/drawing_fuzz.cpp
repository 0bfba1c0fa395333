// The drawing primitives with any rectangle, radius, width, padding, gap and text image: no
// undefined behaviour, and no shape paints outside its rectangle.
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard_nav.hpp"
#include "senior_helpers.hpp"
#include "surface.hpp"
#include "tests/block_face.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace seulgi {

namespace {

// Throws drawing calls at a surface of at most 47 by 47 pixels. Each round repaints the surface in
// BACKGROUND, reads a rectangle, a radius and a width, then picks one of nine calls. The shape
// calls are followed by a scan for pixels changed outside the rectangle; the button, wrapped text,
// focus and text image calls only have to run without a fault. Rounds go on until the input is
// used up, and a round cut short is finished with zeros.
constexpr Color BACKGROUND{1, 2, 3};
constexpr Color INK{250, 200, 100};

// Ints near the limits and near the surface: the edges where arithmetic used to overflow.
int _coordinate(FuzzInput& input) {
  switch (input.take_below(3)) {
    case 0:
      return static_cast<int>(input.take<std::int8_t>());
    case 1:
      return input.take<int>();
    default:
      // The subtraction is made in 64 bits because the byte can carry it past the limit:
      // 2147483647 - (-5) is 2147483652, which no int holds.
      return saturate(
          (input.take_bool() ? std::int64_t{2147483647} : std::int64_t{-2147483647} - 1) -
          input.take<std::int8_t>());
  }
}

Rect _rect(FuzzInput& input) {
  // A braced list is evaluated left to right, so the same bytes give the same rectangle on every
  // replay.
  return {_coordinate(input), _coordinate(input), _coordinate(input), _coordinate(input)};
}

// Only pixels inside both the surface and `rect` may have changed.
void _expect_inside(const Surface& surface, Rect rect) {
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      // Changes are found by colour alone, so this holds only right after a fill with BACKGROUND
      // and a single shape call.
      if (surface.get_pixel(x, y) != BACKGROUND) {
        FUZZ_CHECK(rect.contains(x, y));
      }
    }
  }
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  Surface surface(static_cast<int>(input.take_below(48)), static_cast<int>(input.take_below(48)));
  BlockFace face({.size = 10,
                  .char_width = static_cast<int>(input.take_below(40)),
                  .image_height = 9,
                  .line_skip = static_cast<int>(input.take_below(200))});
  FaceFamily faces(face, face.size(), nullptr);
  // One memo serves every round, so later buttons meet whatever earlier ones left in it.
  LabelMemo memo;
  while (!input.empty()) {
    fill(surface, BACKGROUND);
    const Rect rect = _rect(input);
    const int radius = _coordinate(input);
    const int width = _coordinate(input);
    switch (input.take_below(9)) {
      case 0:
        fill_rect(surface, rect, INK);
        _expect_inside(surface, rect);
        break;
      case 1:
        blend_rect(surface, rect, INK, _coordinate(input));
        _expect_inside(surface, rect);
        break;
      case 2:
        fill_rounded_rect(surface, rect, radius, INK);
        _expect_inside(surface, rect);
        break;
      case 3:
        outline_rounded_rect(surface, rect, radius, width, INK);
        _expect_inside(surface, rect);
        break;
      case 4:
        draw_panel(surface, rect, INK, INK, radius, width);
        _expect_inside(surface, rect);
        break;
      case 5:
        draw_button(surface, rect, input.take_string(24), faces, memo, INK, INK, INK);
        break;
      case 6:
        draw_wrapped_text(surface, input.take_string(64), face, INK, rect, _coordinate(input),
                          input.take_bool() ? "left" : "center");
        break;
      case 7:
        draw_rect_focus(surface, rect, INK, _coordinate(input), width, radius);
        break;
      default: {
        TextImage image;
        image.width = _coordinate(input);
        image.height = _coordinate(input);
        image.color = INK;
        // The length, at most 4095, is drawn apart from width and height, so the image often
        // claims more or fewer pixels than alpha holds.
        image.alpha.assign(input.take_below(std::size_t{64} * 64), 255);
        blit_text(surface, image, rect.x, rect.y);
        break;
      }
    }
  }
  return 0;
}
