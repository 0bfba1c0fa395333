#include "game/ui.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

#include "senior_helpers.hpp"

namespace seulgi {

namespace {

constexpr int SIDE_LINE_TOP = 30;
constexpr int SIDE_LINE_STEP = 30;
constexpr int GUIDE_LEFT = 42;
constexpr int GUIDE_FIRST_TOP = 110;
constexpr int GUIDE_BAND_TOP = 80;
constexpr int GUIDE_MIN_LINE_STEP = 24;

Rect _header_rect(const DisplaySettings& display) {
  return {display.px(20), display.px(16), display.SCREEN_WIDTH - display.px(40),
          display.px(display.header_height())};
}

// The least room kept between two lines' ink in a face of `size`.
int _ink_gap(int size) {
  return std::max(3, size / 8);
}

void _draw_at(Surface& screen, FontFace& font, std::string_view text, Color color, int x, int y) {
  const auto image = font.render(text, color);
  blit_text(screen, image, x, y);
}

void _draw_centered(Surface& screen, FontFace& font, std::string_view text, Color color, int cx,
                    int cy) {
  const auto image = font.render(text, color);
  blit_text(screen, image, cx - image->width / 2, cy - image->height / 2);
}

// Lines at the text's line breaks; a break at the very end starts no further line.
std::vector<std::string_view> _split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

UIRenderer::UIRenderer(Surface& screen, const LanguageManager& lang, const DisplaySettings& display,
                       const FontLoader& load_font)
    : screen(screen),
      lang(lang),
      font_large(load_font(display.FONT_SIZE_LARGE)),
      font_medium(load_font(display.FONT_SIZE_MEDIUM)),
      font_small(load_font(display.FONT_SIZE_SMALL)),
      label_faces(*font_medium, display.FONT_SIZE_SMALL, load_font),
      guide_faces(*font_small, SMALLEST_FONT_SIZE, load_font),
      text_faces(*font_medium, SMALLEST_FONT_SIZE, load_font),
      load_font_(load_font),
      display_(display) {
  label_faces.lend(*font_small);
  text_faces.lend(*font_small);
}

void UIRenderer::set_display(const DisplaySettings& display) {
  display_ = display;
  font_large = load_font_(display.FONT_SIZE_LARGE);
  font_medium = load_font_(display.FONT_SIZE_MEDIUM);
  font_small = load_font_(display.FONT_SIZE_SMALL);
  label_faces = FaceFamily(*font_medium, display.FONT_SIZE_SMALL, load_font_);
  label_faces.lend(*font_small);
  label_memo = LabelMemo{};
  wrap_memo = LabelMemo{};
  guide_faces = FaceFamily(*font_small, SMALLEST_FONT_SIZE, load_font_);
  text_faces = FaceFamily(*font_medium, SMALLEST_FONT_SIZE, load_font_);
  text_faces.lend(*font_small);
  guide_.reset();
}

void UIRenderer::draw_menu() {
  const int cx = display_.SCREEN_WIDTH / 2;
  const int h = display_.SCREEN_HEIGHT;
  const auto px = [this](int logical) { return display_.px(logical); };
  _draw_centered(screen, *font_large, lang.get_title(), COLORS.BLACK, cx, px(120));
  _draw_centered(screen, *font_medium, lang.get_subtitle(), COLORS.DARK_GRAY, cx, px(190));
  _draw_centered(screen, *font_medium, lang.get_text("press_space"), COLORS.BLACK, cx, h - px(170));
  _draw_centered(screen, *font_small, lang.get_text("controls"), COLORS.DARK_GRAY, cx, h - px(120));
  _draw_centered(screen, *font_small, lang.get_text("press_i"), COLORS.DARK_GRAY, cx, h - px(85));
}

void UIRenderer::draw_notice(std::string_view text) {
  // Above the title, where neither the menu nor a summary draws anything.
  _draw_centered(screen, *font_small, text, COLORS.DARK_GRAY, display_.SCREEN_WIDTH / 2, 50);
}

void UIRenderer::draw_top_bar(const std::vector<std::string>& left_lines,
                              const std::optional<std::string>& center_line,
                              const std::optional<std::vector<std::string>>& right_lines) {
  const int w = display_.SCREEN_WIDTH;
  const Rect header = _header_rect(display_);
  fill_rounded_rect(screen, header, display_.px(18), COLORS.WHITE);
  outline_rounded_rect(screen, header, display_.px(18), 2, COLORS.PANEL_BORDER);
  static const std::vector<std::string> NO_LINES;
  const std::vector<std::string>& right = right_lines ? *right_lines : NO_LINES;
  const std::vector<int> tops = _side_line_tops(left_lines, right);
  for (std::size_t i = 0; i < left_lines.size(); ++i) {
    _draw_at(screen, *font_small, left_lines[i], COLORS.BLACK, display_.px(40), tops[i]);
  }
  if (center_line && !center_line->empty()) {
    _draw_centered(screen, *font_medium, *center_line, COLORS.HEADER, w / 2, display_.px(54));
  }
  for (std::size_t i = 0; i < right.size(); ++i) {
    const auto image = font_small->render(right[i], COLORS.BLACK);
    blit_text(screen, image, w - display_.px(40) - image->width, tops[i]);
  }
}

std::vector<int> UIRenderer::_side_line_tops(const std::vector<std::string>& left_lines,
                                             const std::vector<std::string>& right_lines) const {
  // 30 pixels apart from a top of 30 while the lines' ink keeps a gap; a face that needs more
  // room gets it, with the column's ink centred in the header instead.
  const std::size_t count = std::max(left_lines.size(), right_lines.size());
  InkRows band;
  for (const auto* lines : {&left_lines, &right_lines}) {
    for (const auto& line : *lines) {
      band.cover(ink_rows(*font_small->render(line, COLORS.BLACK)));
    }
  }
  const int line_step = display_.px(SIDE_LINE_STEP);
  const int step = std::max(line_step, band.height() + _ink_gap(font_small->size()));
  int top = display_.px(SIDE_LINE_TOP);
  if (count > 1 && step > line_step) {
    const Rect header = _header_rect(display_);
    const int block = static_cast<int>(count - 1) * step + band.height();
    top = header.y + (header.h - block) / 2 - band.first;
  }
  std::vector<int> tops;
  for (std::size_t i = 0; i < count; ++i) {
    tops.push_back(top + static_cast<int>(i) * step);
  }
  return tops;
}

void UIRenderer::draw_feedback(const std::string& text, Color color) {
  // Over the middle of the top bar, where the instruction it answers stood, and as wide as that
  // at least, so that none of it shows beside the message: the message covers no answer button,
  // the right one among them.
  const auto image = font_medium->render(text, message_text_color(color));
  const Rect header = _header_rect(display_);
  const Rect text_box{display_.SCREEN_WIDTH / 2 - image->width / 2,
                      header.centery() - image->height / 2, image->width, image->height};
  const int covered = std::max(image->width, font_medium->measure(lang.get_text("pick_answer")));
  const int wider = (covered - image->width + 1) / 2 * 2;  // even, so the box stays centred
  const Rect box = text_box.inflate(wider + display_.px(36), display_.px(20));
  fill_rounded_rect(screen, box, 14, COLORS.WHITE);
  outline_rounded_rect(screen, box, 14, 3, color);
  blit_text(screen, image, text_box.x, text_box.y);
}

void UIRenderer::draw_level_complete(const std::vector<std::string>& summary_lines,
                                     bool is_last_level) {
  _paint_summary(
      {215, "complete", -80, -20, is_last_level ? "press_space" : "next_level_or_menu", 110},
      summary_lines);
}

void UIRenderer::draw_game_complete(const std::vector<std::string>& summary_lines) {
  _paint_summary({225, "all_complete", -70, -10, "menu", 115}, summary_lines);
}

void UIRenderer::_paint_summary(const SummaryLayout& layout,
                                const std::vector<std::string>& summary_lines) {
  const int cx = display_.SCREEN_WIDTH / 2;
  const int mid = display_.SCREEN_HEIGHT / 2;
  const auto px = [this](int logical) { return display_.px(logical); };
  blend_rect(screen, {0, 0, display_.SCREEN_WIDTH, display_.SCREEN_HEIGHT}, COLORS.WHITE,
             layout.layer_alpha);
  _draw_centered(screen, *font_large, lang.get_text(layout.title_key), COLORS.SUCCESS, cx,
                 mid + px(layout.title_dy));
  int y = mid + px(layout.first_line_dy);
  for (const auto& line : summary_lines) {
    _draw_centered(screen, *font_medium, line, COLORS.BLACK, cx, y);
    y += px(42);
  }
  _draw_centered(screen, *font_small, lang.get_text(layout.hint_key), COLORS.DARK_GRAY, cx,
                 mid + px(layout.hint_dy));
}

void UIRenderer::draw_license(int scroll_offset) {
  const int cx = display_.SCREEN_WIDTH / 2;
  const int h = display_.SCREEN_HEIGHT;
  _draw_centered(screen, *font_large, lang.get_text("license_title"), COLORS.BLACK, cx,
                 display_.px(54));
  const auto hint = font_small->render(lang.get_text("press_esc"), COLORS.DARK_GRAY);
  const int hint_top = h - display_.px(26) - hint->height / 2;
  // The rows are set on the first drawing only, and again after the screen's size changed.
  if (!guide_) {
    const int ink_end = hint_top + ink_rows(*hint).first - _ink_gap(font_small->size());
    guide_ = _set_guide(lang.get_license_text(), ink_end);
  }
  const GuideSetting& guide = *guide_;
  // A row is drawn when its top is in the band below the title and its ink ends a small gap
  // above the hint's ink. Each offset unit scrolls by one row; wide arithmetic, as the offset has
  // no upper limit.
  long long y = display_.px(GUIDE_FIRST_TOP) - static_cast<long long>(scroll_offset) * guide.step;
  for (std::size_t i = 0; i < guide.rows.size(); ++i) {
    if (display_.px(GUIDE_BAND_TOP) <= y && y + guide.band.last < guide.ink_end) {
      blit_text(screen, guide.images[i], guide.rows[i].x, static_cast<int>(y));
    }
    y += guide.step;
  }
  blit_text(screen, hint, cx - hint->width / 2, hint_top);
}

UIRenderer::GuideSetting UIRenderer::_set_guide(std::string_view text, int ink_end) {
  // The small face when every row shows in it, else the largest smaller face that shows them all
  // (a screen too narrow for the lines wraps them into more rows); in none, the smallest, and the
  // rows below the hint are reached by scrolling.
  GuideSetting guide;
  shrink_until_fits(guide_faces, [&](int size) {
    guide = _set_guide_in(text, guide_faces.at(size), ink_end);
    return guide.all_shown;
  });
  return guide;
}

UIRenderer::GuideSetting UIRenderer::_set_guide_in(std::string_view text, FontFace& font,
                                                   int ink_end) const {
  GuideSetting guide;
  guide.ink_end = ink_end;
  // A line wider than the screen wraps; the rows it continues on stand under its text, past a
  // leading "- ".
  const int room = display_.SCREEN_WIDTH - 2 * display_.px(GUIDE_LEFT);
  for (const std::string_view line : _split_lines(text)) {
    if (line.empty()) {
      guide.rows.push_back({" ", display_.px(GUIDE_LEFT)});
    } else if (font.measure(line) <= room) {
      guide.rows.push_back({std::string(line), display_.px(GUIDE_LEFT)});
    } else {
      const int indent = line.starts_with("- ") ? font.measure("- ") : 0;
      const auto wrapped = wrap_text(line, font, room - indent);
      for (std::size_t i = 0; i < wrapped.size(); ++i) {
        guide.rows.push_back(
            {wrapped[i], i == 0 ? display_.px(GUIDE_LEFT) : display_.px(GUIDE_LEFT) + indent});
      }
    }
  }
  for (const GuideRow& row : guide.rows) {
    guide.images.push_back(font.render(row.text, COLORS.BLACK));
    guide.band.cover(ink_rows(*guide.images.back()));
  }
  // The rows share the room between the first row's top and the hint, unless their ink would
  // then come closer than the gap.
  const int gaps = std::max(1, static_cast<int>(guide.rows.size()) - 1);
  const int shared = (ink_end - display_.px(GUIDE_FIRST_TOP) - guide.band.last - 1) / gaps;
  const int least = guide.band.height() + _ink_gap(font.size());
  guide.all_shown = shared >= least;
  guide.step = std::max({display_.px(GUIDE_MIN_LINE_STEP), least, shared});
  return guide;
}

class PaintedScreens final : public ScreenSink {
 public:
  explicit PaintedScreens(UIRenderer& renderer) : renderer_(renderer) {}

  void draw_menu() override { renderer_.draw_menu(); }
  void draw_top_bar(const std::vector<std::string>& left_lines,
                    const std::optional<std::string>& center_line,
                    const std::optional<std::vector<std::string>>& right_lines) override {
    renderer_.draw_top_bar(left_lines, center_line, right_lines);
  }
  void draw_feedback(const std::string& text, Color color) override {
    renderer_.draw_feedback(text, color);
  }
  void draw_level_complete(const std::vector<std::string>& summary_lines,
                           bool is_last_level) override {
    renderer_.draw_level_complete(summary_lines, is_last_level);
  }
  void draw_game_complete(const std::vector<std::string>& summary_lines) override {
    renderer_.draw_game_complete(summary_lines);
  }
  void draw_license(int scroll_offset) override { renderer_.draw_license(scroll_offset); }

 private:
  UIRenderer& renderer_;
};

std::unique_ptr<ScreenSink> paint_screens(UIRenderer& renderer) {
  return std::make_unique<PaintedScreens>(renderer);
}

}  // namespace seulgi
