#pragma once

#include <memory>
#include <string_view>

#include "platform/sdl/media_sdl.hpp"

namespace seulgi {

// The SDL media library, keeping the window it opened, so that a benchmark can have the next
// frame drawn in full although it is the same as the one on screen.
class BenchMedia : public SdlMedia {
 public:
  using SdlMedia::SdlMedia;
  std::unique_ptr<Window> open_window(int width, int height, bool resizable,
                                      std::string_view caption) override {
    auto opened = SdlMedia::open_window(width, height, resizable, caption);
    window = dynamic_cast<SdlWindow*>(opened.get());
    return opened;
  }
  SdlWindow* window = nullptr;
};

}  // namespace seulgi
