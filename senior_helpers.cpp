#include "senior_helpers.hpp"

#include <algorithm>
#include <cstdint>

namespace seulgi {

namespace {

constexpr std::string_view WHITESPACE = " \t\n\v\f\r";

std::vector<std::string_view> _split_words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = text.find_first_not_of(WHITESPACE);
  while (start != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(WHITESPACE, start), text.size());
    words.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(WHITESPACE, end);
  }
  return words;
}

}  // namespace

void draw_panel(Surface& screen, Rect rect, Color fill_color, Color border_color, int radius,
                int border_width) {
  fill_rounded_rect(screen, rect, radius, fill_color);
  outline_rounded_rect(screen, rect, radius, border_width, border_color);
}

void draw_button(Surface& screen, Rect rect, std::string_view label, FontFace& font,
                 Color fill_color, Color border_color, Color text_color) {
  draw_panel(screen, rect, fill_color, border_color, 18, 3);
  if (label.empty()) {
    return;
  }
  const auto image = font.render(label, text_color);
  blit_text(screen, *image, saturate(std::int64_t{rect.centerx()} - image->width / 2),
            saturate(std::int64_t{rect.centery()} - image->height / 2));
}

std::vector<std::string> wrap_text(std::string_view text, const FontFace& font, int max_width) {
  const auto words = _split_words(text);
  if (words.empty()) {
    return {std::string()};
  }
  std::vector<std::string> lines;
  std::string current(words.front());
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string candidate = current + " " + std::string(words[i]);
    if (font.measure(candidate) <= max_width) {
      current = std::move(candidate);
    } else {
      lines.push_back(std::move(current));
      current = std::string(words[i]);
    }
  }
  lines.push_back(std::move(current));
  return lines;
}

void draw_wrapped_text(Surface& screen, std::string_view text, FontFace& font, Color color,
                       Rect rect, int line_gap, std::string_view align) {
  const auto lines = wrap_text(text, font, rect.w);
  // 64 bits: no line gap or rectangle, however absurd, can overflow the arithmetic.
  const std::int64_t line_height = std::int64_t{font.line_skip()} + line_gap;
  const std::int64_t total_height =
      static_cast<std::int64_t>(lines.size()) * line_height - line_gap;
  // The odd pixel of the spare room goes below; a block taller than the rect starts at its top.
  std::int64_t y = rect.y + std::max<std::int64_t>(0, rect.h - total_height) / 2;
  for (const auto& line : lines) {
    if (!line.empty()) {
      const auto image = font.render(line, color);
      const std::int64_t x =
          align == "left" ? rect.x : std::int64_t{rect.centerx()} - image->width / 2;
      blit_text(screen, *image, saturate(x), saturate(y));
    }
    y += line_height;
  }
}

}  // namespace seulgi
