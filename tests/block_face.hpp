#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "font_face.hpp"

namespace seulgi {

// A face of exact, known geometry: every UTF-8 character is `char_width` pixels wide and every
// non-empty line renders as one solid block `image_height` pixels tall, so where a text landed
// can be read back from the pixels. Optionally logs every render call.
struct RenderCall {
  int size = 0;
  std::string text;
  Color color;
  friend bool operator==(const RenderCall&, const RenderCall&) = default;
  friend void PrintTo(const RenderCall& call, std::ostream* os) {
    *os << "{" << call.size << ", \"" << call.text << "\", rgb(" << int{call.color.r} << ", "
        << int{call.color.g} << ", " << int{call.color.b} << ")}";
  }
};

struct BlockMetrics {
  int size = 10;
  int char_width = 7;
  int image_height = 9;
  int line_skip = 50;
};

class BlockFace : public FontFace {
 public:
  explicit BlockFace(BlockMetrics metrics, std::vector<RenderCall>* log = nullptr)
      : metrics_(metrics), log_(log) {}

  int size() const override { return metrics_.size; }
  int measure(std::string_view text) const override {
    int characters = 0;
    for (unsigned char c : text) {
      characters += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters * metrics_.char_width;
  }
  int line_skip() const override { return metrics_.line_skip; }
  std::shared_ptr<const TextImage> render(std::string_view text, Color color) override {
    if (log_ != nullptr) {
      log_->push_back({metrics_.size, std::string(text), color});
    }
    auto image = std::make_shared<TextImage>();
    image->width = measure(text);
    image->height = text.empty() ? 0 : metrics_.image_height;
    image->color = color;
    image->alpha.assign(static_cast<std::size_t>(image->width) * image->height, 255);
    return image;
  }

 private:
  BlockMetrics metrics_;
  std::vector<RenderCall>* log_;
};

}  // namespace seulgi
