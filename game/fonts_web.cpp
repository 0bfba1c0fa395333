#include "platform_utils.hpp"

namespace {

// The page draws every text of the browser build, so a face only carries its size.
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

std::optional<SystemFontFile> find_system_font(std::string_view) {
  return std::nullopt;
}

std::unique_ptr<FontFace> load_ui_font(int size, const Platform&, const FontSearch&) {
  return std::make_unique<SizeOnlyFace>(size);
}
