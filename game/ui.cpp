#include "game/ui.hpp"

#include <algorithm>
#include <string_view>

namespace seulgi {

namespace {

// Guide lines stand at least this far apart, and further when the small face needs more room.
constexpr int GUIDE_LINE_STEP = 24;

void _draw_at(Surface& screen, FontFace& font, std::string_view text, Color color, int x, int y) {
  const auto image = font.render(text, color);
  blit_text(screen, *image, x, y);
}

void _draw_centered(Surface& screen, FontFace& font, std::string_view text, Color color, int cx,
                    int cy) {
  const auto image = font.render(text, color);
  blit_text(screen, *image, cx - image->width / 2, cy - image->height / 2);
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
      ops{
          .draw_menu = [this] { _paint_menu(); },
          .draw_top_bar =
              [this](const std::vector<std::string>& left_lines,
                     const std::optional<std::string>& center_line,
                     const std::optional<std::vector<std::string>>& right_lines) {
                _paint_top_bar(left_lines, center_line, right_lines);
              },
          .draw_feedback = [this](const std::string& text,
                                  Color color) { _paint_feedback(text, color); },
          .draw_level_complete =
              [this](const std::vector<std::string>& summary_lines, bool is_last_level) {
                _paint_level_complete(summary_lines, is_last_level);
              },
          .draw_game_complete =
              [this](const std::vector<std::string>& summary_lines) {
                _paint_game_complete(summary_lines);
              },
          .draw_license = [this](int scroll_offset) { _paint_license(scroll_offset); },
      },
      display_(display) {}

void UIRenderer::_paint_menu() {
  const int cx = display_.SCREEN_WIDTH / 2;
  const int h = display_.SCREEN_HEIGHT;
  _draw_centered(screen, *font_large, lang.get_title(), COLORS.BLACK, cx, 120);
  _draw_centered(screen, *font_medium, lang.get_subtitle(), COLORS.DARK_GRAY, cx, 190);
  _draw_centered(screen, *font_medium, lang.get_text("press_space"), COLORS.BLACK, cx, h - 170);
  _draw_centered(screen, *font_small, lang.get_text("controls"), COLORS.DARK_GRAY, cx, h - 120);
  _draw_centered(screen, *font_small, lang.get_text("press_i"), COLORS.DARK_GRAY, cx, h - 85);
}

void UIRenderer::_paint_top_bar(const std::vector<std::string>& left_lines,
                                const std::optional<std::string>& center_line,
                                const std::optional<std::vector<std::string>>& right_lines) {
  const int w = display_.SCREEN_WIDTH;
  const Rect header{20, 16, w - 40, 96};
  fill_rounded_rect(screen, header, 18, COLORS.WHITE);
  outline_rounded_rect(screen, header, 18, 2, COLORS.PANEL_BORDER);
  int y = 30;
  for (const auto& line : left_lines) {
    _draw_at(screen, *font_small, line, COLORS.BLACK, 40, y);
    y += 30;
  }
  if (center_line && !center_line->empty()) {
    _draw_centered(screen, *font_medium, *center_line, COLORS.HEADER, w / 2, 54);
  }
  if (right_lines) {
    y = 30;
    for (const auto& line : *right_lines) {
      const auto image = font_small->render(line, COLORS.BLACK);
      blit_text(screen, *image, w - 40 - image->width, y);
      y += 30;
    }
  }
}

void UIRenderer::_paint_feedback(const std::string& text, Color color) {
  const auto image = font_medium->render(text, color);
  const Rect text_box{display_.SCREEN_WIDTH / 2 - image->width / 2,
                      display_.SCREEN_HEIGHT - 52 - image->height / 2, image->width, image->height};
  const Rect box = text_box.inflate(36, 20);
  fill_rounded_rect(screen, box, 14, COLORS.WHITE);
  outline_rounded_rect(screen, box, 14, 3, color);
  blit_text(screen, *image, text_box.x, text_box.y);
}

void UIRenderer::_paint_level_complete(const std::vector<std::string>& summary_lines,
                                       bool is_last_level) {
  _paint_summary({215, "complete", -80, -20, is_last_level ? "press_space" : "next_level", 110},
                 summary_lines);
}

void UIRenderer::_paint_game_complete(const std::vector<std::string>& summary_lines) {
  _paint_summary({225, "all_complete", -70, -10, "menu", 115}, summary_lines);
}

void UIRenderer::_paint_summary(const SummaryLayout& layout,
                                const std::vector<std::string>& summary_lines) {
  const int cx = display_.SCREEN_WIDTH / 2;
  const int mid = display_.SCREEN_HEIGHT / 2;
  blend_rect(screen, {0, 0, display_.SCREEN_WIDTH, display_.SCREEN_HEIGHT}, COLORS.WHITE,
             layout.layer_alpha);
  _draw_centered(screen, *font_large, lang.get_text(layout.title_key), COLORS.SUCCESS, cx,
                 mid + layout.title_dy);
  int y = mid + layout.first_line_dy;
  for (const auto& line : summary_lines) {
    _draw_centered(screen, *font_medium, line, COLORS.BLACK, cx, y);
    y += 42;
  }
  _draw_centered(screen, *font_small, lang.get_text(layout.hint_key), COLORS.DARK_GRAY, cx,
                 mid + layout.hint_dy);
}

void UIRenderer::_paint_license(int scroll_offset) {
  const int cx = display_.SCREEN_WIDTH / 2;
  const int h = display_.SCREEN_HEIGHT;
  _draw_centered(screen, *font_large, lang.get_text("license_title"), COLORS.BLACK, cx, 54);
  const std::string text = lang.get_license_text();
  // Lines a fixed 24 pixels apart would overlap in any face larger than that, so the step is the
  // face's own line spacing when that is larger. A line is drawn when its whole slot lies in the
  // band between the title and the hint: its top at 80 or below, its slot ending by H - 36
  // (with the 24-pixel step: its top at H - 60 at most). Wide arithmetic: the offset has no
  // upper limit.
  const int step = std::max(GUIDE_LINE_STEP, font_small->line_skip());
  long long y = 110 - static_cast<long long>(scroll_offset) * step;
  for (const std::string_view line : _split_lines(text)) {
    if (80 <= y && y + step <= h - 36) {
      _draw_at(screen, *font_small, line.empty() ? std::string_view(" ") : line, COLORS.BLACK, 42,
               static_cast<int>(y));
    }
    y += step;
  }
  _draw_centered(screen, *font_small, lang.get_text("press_esc"), COLORS.DARK_GRAY, cx, h - 26);
}

}  // namespace seulgi
