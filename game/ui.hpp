#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "face_family.hpp"
#include "font_face.hpp"
#include "game/constants.hpp"
#include "game/language.hpp"
#include "label_memo.hpp"
#include "senior_helpers.hpp"
#include "surface.hpp"

namespace seulgi {

// The renderer's six screen operations, each replaceable on its own: the desktop paints them,
// the browser build swaps in recorders for the host page.
struct ScreenOperations {
  std::function<void()> draw_menu;
  std::function<void(const std::vector<std::string>& left_lines,
                     const std::optional<std::string>& center_line,
                     const std::optional<std::vector<std::string>>& right_lines)>
      draw_top_bar;
  std::function<void(const std::string& text, Color color)> draw_feedback;
  std::function<void(const std::vector<std::string>& summary_lines, bool is_last_level)>
      draw_level_complete;
  std::function<void(const std::vector<std::string>& summary_lines)> draw_game_complete;
  std::function<void(int scroll_offset)> draw_license;
};

using FontLoader = std::function<std::unique_ptr<FontFace>(int size)>;

class UIRenderer {
 public:
  // Loads the large, medium and small faces, in that order.
  UIRenderer(Surface& screen, const LanguageManager& lang, const DisplaySettings& display,
             const FontLoader& load_font);
  // The default operations paint through `this`, so the renderer stays where it was built.
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  // Not const: the default operations paint through `this` with its faces, whose rendering is not.
  // NOLINTBEGIN(readability-make-member-function-const)
  void draw_menu() { ops.draw_menu(); }
  void draw_top_bar(const std::vector<std::string>& left_lines,
                    const std::optional<std::string>& center_line = std::nullopt,
                    const std::optional<std::vector<std::string>>& right_lines = std::nullopt) {
    ops.draw_top_bar(left_lines, center_line, right_lines);
  }
  void draw_feedback(const std::string& text, Color color) { ops.draw_feedback(text, color); }
  void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level) {
    ops.draw_level_complete(summary_lines, is_last_level);
  }
  void draw_game_complete(const std::vector<std::string>& summary_lines) {
    ops.draw_game_complete(summary_lines);
  }
  void draw_license(int scroll_offset = 0) { ops.draw_license(scroll_offset); }
  // NOLINTEND(readability-make-member-function-const)

  Surface& screen;
  const LanguageManager& lang;
  std::unique_ptr<FontFace> font_large;
  std::unique_ptr<FontFace> font_medium;
  std::unique_ptr<FontFace> font_small;
  // The answer labels: the medium face, and each size down to the small one for labels that
  // would not fit their buttons; and how each label was set in them.
  FaceFamily label_faces;
  LabelMemo label_memo;
  // The guide's lines: the small face, and smaller ones for a screen too narrow and tall.
  FaceFamily guide_faces;
  ScreenOperations ops;

 private:
  void _paint_menu();
  void _paint_top_bar(const std::vector<std::string>& left_lines,
                      const std::optional<std::string>& center_line,
                      const std::optional<std::vector<std::string>>& right_lines);
  void _paint_feedback(const std::string& text, Color color);
  void _paint_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level);
  void _paint_game_complete(const std::vector<std::string>& summary_lines);
  void _paint_license(int scroll_offset);

  // The two summary screens differ only in these values.
  struct SummaryLayout {
    int layer_alpha;
    std::string_view title_key;
    int title_dy;       // title centre, from the screen's middle
    int first_line_dy;  // first summary line's centre, from the middle
    std::string_view hint_key;
    int hint_dy;
  };
  void _paint_summary(const SummaryLayout& layout, const std::vector<std::string>& summary_lines);
  struct GuideRow {
    std::string text;
    int x;
  };
  struct GuideSetting {
    std::vector<GuideRow> rows;
    std::vector<std::shared_ptr<const TextImage>> images;
    InkRows band;  // ink rows of every row's image together
    int step = 0;
    int ink_end = 0;         // a row's ink ends above this, clear of the hint's
    bool all_shown = false;  // every row shows at offset 0
  };
  // The guide's rows in the largest face that shows them all above `ink_end`.
  GuideSetting _set_guide(std::string_view text, int ink_end);
  GuideSetting _set_guide_in(std::string_view text, FontFace& font, int ink_end) const;
  // Tops of the top bar's side lines, the same for the left and the right column.
  std::vector<int> _side_line_tops(const std::vector<std::string>& left_lines,
                                   const std::vector<std::string>& right_lines) const;

  DisplaySettings display_;
  std::optional<GuideSetting> guide_;
};

}  // namespace seulgi
