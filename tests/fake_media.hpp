#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "font_face.hpp"
#include "game/media.hpp"

namespace seulgi {

// An in-memory media library for tests: the window is a plain surface, events come from a
// queue the test fills, and faces measure every UTF-8 character as half the size wide.
class FakeFace : public FontFace {
 public:
  explicit FakeFace(int size) : size_(size) {}
  int size() const override { return size_; }
  int measure(std::string_view text) const override {
    int characters = 0;
    for (unsigned char c : text) {
      characters += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters * (size_ / 2);
  }
  int line_skip() const override { return size_ + size_ / 4; }
  std::shared_ptr<const TextImage> render(std::string_view text, Color color) override {
    auto image = std::make_shared<TextImage>();
    image->width = measure(text);
    image->height = text.empty() ? 0 : line_skip();
    image->color = color;
    image->alpha.assign(static_cast<std::size_t>(image->width) * image->height, 255);
    return image;
  }

 private:
  int size_;
};

class FakeWindow : public Window {
 public:
  FakeWindow(int width, int height) : surface_(width, height) {}
  Surface& surface() override { return surface_; }
  void present() override { ++presented; }
  // As a window resized by the player: the same surface object, pixels of the new size.
  void resize(int width, int height) { surface_ = Surface(width, height); }
  int presented = 0;

 private:
  Surface surface_;
};

class FakeClock : public FrameClock {
 public:
  void tick(int fps) override { last_fps = fps; }
  int last_fps = 0;
};

class FakeMedia : public Media {
 public:
  void start() override { ++starts; }
  std::unique_ptr<Window> open_window(int width, int height, bool resizable,
                                      std::string_view caption) override {
    window_resizable = resizable;
    window_caption = std::string(caption);
    auto window = std::make_unique<FakeWindow>(width, height);
    window_ = window.get();
    return window;
  }
  std::unique_ptr<FrameClock> make_clock() override { return std::make_unique<FakeClock>(); }
  std::optional<InputEvent> poll_event() override {
    if (events.empty()) {
      if (fail_when_empty) {
        throw std::runtime_error("media library failed");
      }
      return std::nullopt;
    }
    InputEvent event = events.front();
    events.pop_front();
    return event;
  }
  void start_text_input(Rect where) override { text_input = where; }
  void stop_text_input() override { text_input.reset(); }
  std::unique_ptr<FontFace> load_font(int size) override {
    font_sizes.push_back(size);
    if (face_loader) {
      return face_loader(size);
    }
    return std::make_unique<FakeFace>(size);
  }
  void quit() override { ++quits; }

  FakeWindow& window() { return *window_; }

  std::deque<InputEvent> events;
  // Opens the faces instead of the fake ones (a real face, for tests that read real ink).
  std::function<std::unique_ptr<FontFace>(int size)> face_loader;
  // Polling an empty queue throws: a failure inside the frame loop.
  bool fail_when_empty = false;
  std::vector<int> font_sizes;
  // The field text input is on for, absent while it is off.
  std::optional<Rect> text_input;
  std::string window_caption;
  bool window_resizable = false;
  int starts = 0;
  int quits = 0;

 private:
  FakeWindow* window_ = nullptr;
};

}  // namespace seulgi
