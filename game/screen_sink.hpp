#pragma once

#include <optional>
#include <string>
#include <vector>

#include "surface.hpp"

namespace seulgi {

// The six screens besides the play board, as the game asks for them: all that the game draws
// through the renderer. The renderer paints them (on the desktop, and until another sink takes
// its place); the browser overlay's sink records them for the host page instead.
class ScreenSink {
 public:
  ScreenSink() = default;
  virtual ~ScreenSink() = default;
  ScreenSink(const ScreenSink&) = delete;
  ScreenSink& operator=(const ScreenSink&) = delete;

  virtual void draw_menu() = 0;
  virtual void draw_top_bar(
      const std::vector<std::string>& left_lines,
      const std::optional<std::string>& center_line = std::nullopt,
      const std::optional<std::vector<std::string>>& right_lines = std::nullopt) = 0;
  virtual void draw_feedback(const std::string& text, Color color) = 0;
  virtual void draw_level_complete(const std::vector<std::string>& summary_lines,
                                   bool is_last_level) = 0;
  virtual void draw_game_complete(const std::vector<std::string>& summary_lines) = 0;
  virtual void draw_license(int scroll_offset = 0) = 0;
};

}  // namespace seulgi
