#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "face_family.hpp"
#include "font_face.hpp"
#include "game/constants.hpp"
#include "game/language.hpp"
#include "game/screen_sink.hpp"
#include "label_memo.hpp"
#include "senior_helpers.hpp"
#include "surface.hpp"

namespace seulgi {

using FontLoader = std::function<std::unique_ptr<FontFace>(int size)>;

// The screens' painter, and the faces the play screen borrows.
class UIRenderer {
 public:
  // Loads the large, medium and small faces, in that order.
  UIRenderer(Surface& screen, const LanguageManager& lang, const DisplaySettings& display,
             const FontLoader& load_font);

  // Takes the faces and the positions of a screen of another size.
  void set_display(const DisplaySettings& display);

  // Where the game's screens go: this renderer's painting (paint_screens), or the sink put in its
  // place. Nothing draws before one is in place.
  ScreenSink& screens() {
    assert(sink_ != nullptr);
    return *sink_;
  }
  // Sends the screens to `sink` from now on (the desktop's painting, or the browser overlay's
  // recorder, put in place once at start-up).
  void replace_screens(std::unique_ptr<ScreenSink> sink) { sink_ = std::move(sink); }
  // A short line at the head of the screen about where the records go.
  void draw_notice(std::string_view text);

  Surface& screen;
  const LanguageManager& lang;
  std::unique_ptr<FontFace> font_large;
  std::unique_ptr<FontFace> font_medium;
  std::unique_ptr<FontFace> font_small;
  // The answer labels: the medium face, and each size down to the small one for labels that
  // would not fit their buttons; and how each label was set in them.
  FaceFamily label_faces;
  LabelMemo label_memo;
  // The lines each wrapped text was set in, in these faces.
  LabelMemo wrap_memo;
  // The guide's lines: the small face, and smaller ones for a screen too narrow and tall.
  FaceFamily guide_faces;
  // The practice's words: the medium face down to the smallest, for texts that must all fit.
  FaceFamily text_faces;

 private:
  // The painting, reached only through the sink of `paint_screens`, so that a sink in its place
  // takes every call.
  friend class PaintedScreens;
  void draw_menu();
  void draw_top_bar(const std::vector<std::string>& left_lines,
                    const std::optional<std::string>& center_line,
                    const std::optional<std::vector<std::string>>& right_lines);
  void draw_feedback(const std::string& text, Color color);
  void draw_level_complete(const std::vector<std::string>& summary_lines, bool is_last_level);
  void draw_game_complete(const std::vector<std::string>& summary_lines);
  void draw_license(int scroll_offset);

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

  FontLoader load_font_;
  DisplaySettings display_;
  std::optional<GuideSetting> guide_;
  std::unique_ptr<ScreenSink> sink_;
};

// The sink that has `renderer` paint the six screens: the desktop's. The browser build puts the
// overlay's recorder in place instead and never makes one, so none of the painting goes into its
// module.
std::unique_ptr<ScreenSink> paint_screens(UIRenderer& renderer);

}  // namespace seulgi
