#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "surface.hpp"

namespace seulgi {

// Drawing commands of every kind with random arguments for a small surface: shapes that reach
// past its edges, alpha outside 0..255, outlines wider than their rectangle, text images with
// gaps in their ink, now and then coordinates near the int limits.
class RandomDrawing {
 public:
  RandomDrawing(std::uint32_t seed, int width, int height)
      : random_(seed), width_(width), height_(height) {
    for (int i = 0; i < 4; ++i) {
      images_.push_back(_image());
    }
  }

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Color color() {
    // A few colours only, so that runs of one colour (and blends over them) are common.
    static constexpr Color COLORS_USED[] = {
        {252, 250, 244}, {255, 255, 255}, {30, 90, 200}, {20, 20, 20}, {200, 40, 40}};
    return COLORS_USED[below(5)];
  }

  DrawCommand command() {
    DrawCommand c;
    c.kind = static_cast<DrawCommand::Kind>(below(7));
    c.rect = _rect();
    c.color = color();
    c.radius = below(5) == 0 ? below(200) - 20 : below(14);
    c.width = below(6) == 0 ? below(80) - 10 : below(6);
    c.alpha = below(8) == 0 ? below(600) - 150 : below(256);
    if (c.kind == DrawCommand::Kind::blit_text) {
      c.image = images_[below(static_cast<int>(images_.size()))];
      c.color = c.image->color;
      c.rect.w = 0;
      c.rect.h = 0;
    }
    return c;
  }

  // A frame: a fill first (nearly always), then `count` commands.
  std::vector<DrawCommand> frame(int count) {
    std::vector<DrawCommand> commands;
    if (below(10) != 0) {
      commands.push_back(DrawCommand{.kind = DrawCommand::Kind::fill, .color = color()});
    }
    for (int i = 0; i < count; ++i) {
      commands.push_back(command());
    }
    return commands;
  }

  // The frame with a small change, as one frame of a game is to the one before: a command
  // moved, recoloured, added, taken away or swapped with its neighbour; now and then a new frame.
  void change(std::vector<DrawCommand>& commands) {
    if (commands.empty() || below(20) == 0) {
      commands = frame(below(12));
      return;
    }
    const auto i = static_cast<std::size_t>(below(static_cast<int>(commands.size())));
    DrawCommand& c = commands[i];
    switch (below(6)) {
      case 0:
        c.rect.x = saturate(std::int64_t{c.rect.x} + below(21) - 10);
        c.rect.y = saturate(std::int64_t{c.rect.y} + below(21) - 10);
        break;
      case 1:
        c.color = c.kind == DrawCommand::Kind::blit_text ? c.color : color();
        c.alpha = below(256);
        break;
      case 2:
        commands.insert(commands.begin() + static_cast<std::ptrdiff_t>(i), command());
        break;
      case 3:
        commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      case 4:
        if (i + 1 < commands.size()) {
          std::swap(commands[i], commands[i + 1]);
        }
        break;
      default:
        c = command();
        break;
    }
  }

 private:
  int _coordinate(int extent) {
    switch (below(16)) {
      case 0:
        return std::numeric_limits<int>::min() + below(3 * extent);
      case 1:
        return std::numeric_limits<int>::max() - below(3 * extent);
      default:
        return below(extent + 40) - 20;
    }
  }

  // Large ones, and small ones that often lie inside a large one.
  int _extent(int surface) { return below(3) == 0 ? below(surface + 20) - 4 : below(14) - 2; }

  Rect _rect() {
    return {_coordinate(width_), _coordinate(height_), _extent(width_), _extent(height_)};
  }

  std::shared_ptr<const TextImage> _image() {
    auto image = std::make_shared<TextImage>();
    image->width = 1 + below(40);
    image->height = 1 + below(12);
    image->color = color();
    image->alpha.resize(static_cast<std::size_t>(image->width) * image->height);
    for (std::uint8_t& a : image->alpha) {
      const int pick = below(4);
      a = pick == 0 ? 255 : pick == 1 ? static_cast<std::uint8_t>(below(256)) : 0;
    }
    return image;
  }

  std::mt19937 random_;
  int width_;
  int height_;
  std::vector<std::shared_ptr<const TextImage>> images_;
};

}  // namespace seulgi
