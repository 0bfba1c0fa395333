/*
 * Supplies a font face that holds only its size: text measures 0 wide, a line is as high as the
 * size, and rendering returns a new image that carries just the colour.
 */
#include "platform/web/fonts_web.hpp"

namespace seulgi {

namespace {

class SizeOnlyFace : public FontFace {
 public:
  explicit SizeOnlyFace(int size) : size_(size) {}
  int size() const override { return size_; }
  int measure(std::string_view) const override { return 0; }
  int line_skip() const override { return size_; }
  std::shared_ptr<const TextImage> render(std::string_view, Color color) override {
    auto image = std::make_shared<TextImage>();
    image->color = color;
    return image;
  }

 private:
  int size_;
};

}  // namespace

std::unique_ptr<FontFace> load_ui_font(int size) {
  return std::make_unique<SizeOnlyFace>(size);
}

}  // namespace seulgi
