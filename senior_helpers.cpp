#include "senior_helpers.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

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

// Room a label keeps from its button's edges, the 3-pixel outline included (as the browser
// build's text boxes pad theirs).
constexpr int LABEL_INSET_X = 14;
constexpr int LABEL_INSET_Y = 8;

struct PlacedLine {
  std::shared_ptr<const TextImage> image;
  int x = 0;
  int y = 0;
};

enum class Fit { required, best_effort };

// `lines` in `font` inside `box`, or nothing when they must fit and do not. One line keeps its
// image centred on the box. Several lines stand their ink a quarter of the size apart, centred
// as a block, and fit only with that much room above and below too: a label that barely misses
// one line reads better a little smaller than crammed onto two.
std::optional<std::vector<PlacedLine>> _place_lines(const std::vector<std::string>& lines,
                                                    FontFace& font, Color color, Rect box,
                                                    Fit fit = Fit::required) {
  const bool must_fit = fit == Fit::required;
  std::vector<PlacedLine> placed;
  InkRows band;
  for (const auto& line : lines) {
    if (must_fit && font.measure(line) > box.w) {
      return std::nullopt;
    }
    auto image = font.render(line, color);
    band.cover(ink_rows(*image));
    placed.push_back({std::move(image), 0, 0});
  }
  // 64 bits: no rectangle, however absurd, can overflow the arithmetic.
  const std::int64_t centre_x = box.centerx();
  if (placed.size() == 1) {
    PlacedLine& only = placed.front();
    const std::int64_t top = std::int64_t{box.centery()} - only.image->height / 2;
    if (must_fit && band.height() > 0 &&
        (top + band.first < box.y || top + band.last >= box.bottom())) {
      return std::nullopt;
    }
    only.x = saturate(centre_x - only.image->width / 2);
    only.y = saturate(top);
    return placed;
  }
  const std::int64_t air = std::max(2, font.size() / 4);
  const std::int64_t step = std::int64_t{band.height()} + air;
  const std::int64_t block = static_cast<std::int64_t>(placed.size() - 1) * step + band.height();
  if (must_fit && block + 2 * air > box.h) {
    return std::nullopt;
  }
  std::int64_t y = box.y + (box.h - block) / 2 - band.first;
  for (PlacedLine& line : placed) {
    line.x = saturate(centre_x - line.image->width / 2);
    line.y = saturate(y);
    y += step;
  }
  return placed;
}

// The largest setting of `label` that fits `box`, as size and lines; fitting nowhere, it is
// wrapped in the smallest face and set as if it fitted.
LabelSetting _fit_label(std::string_view label, Rect box, FaceFamily& faces, Color color) {
  LabelSetting setting;
  shrink_until_fits(faces, [&](int size) {
    FontFace& font = faces.at(size);
    if (_place_lines({std::string(label)}, font, color, box)) {
      setting = {size, {std::string(label)}};
      return true;
    }
    setting = {size, wrap_text(label, font, box.w)};
    return setting.lines.size() == 2 && _place_lines(setting.lines, font, color, box);
  });
  return setting;
}

std::vector<PlacedLine> _set_label(std::string_view label, Rect box, FaceFamily& faces,
                                   LabelMemo& memo, Color color) {
  const LabelSetting* setting = memo.find(label, box.w, box.h);
  if (setting == nullptr) {
    memo.keep(label, box.w, box.h, _fit_label(label, box, faces, color));
    setting = memo.find(label, box.w, box.h);
  }
  return *_place_lines(setting->lines, faces.at(setting->size), color, box, Fit::best_effort);
}

}  // namespace

void InkRows::cover(const InkRows& other) {
  if (other.height() <= 0) {
    return;
  }
  if (height() <= 0) {
    *this = other;
    return;
  }
  first = std::min(first, other.first);
  last = std::max(last, other.last);
}

InkRows ink_rows(const TextImage& image) {
  InkRows rows;
  if (const auto inked = inked_rows(image)) {
    rows.first = inked->first;
    rows.last = inked->second;
  }
  return rows;
}

void draw_panel(Surface& screen, Rect rect, Color fill_color, Color border_color, int radius,
                int border_width) {
  fill_rounded_rect(screen, rect, radius, fill_color);
  outline_rounded_rect(screen, rect, radius, border_width, border_color);
}

void draw_button(Surface& screen, Rect rect, std::string_view label, FaceFamily& faces,
                 LabelMemo& memo, Color fill_color, Color border_color, Color text_color) {
  draw_panel(screen, rect, fill_color, border_color, 18, 3);
  if (label.empty()) {
    return;
  }
  const Rect box = rect.inflate(-2 * LABEL_INSET_X, -2 * LABEL_INSET_Y);
  for (const PlacedLine& line : _set_label(label, box, faces, memo, text_color)) {
    blit_text(screen, line.image, line.x, line.y);
  }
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

namespace {

void _draw_lines(Surface& screen, const std::vector<std::string>& lines, FontFace& font,
                 Color color, Rect rect, int line_gap, std::string_view align) {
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
      blit_text(screen, image, saturate(x), saturate(y));
    }
    y += line_height;
  }
}

}  // namespace

void draw_wrapped_text(Surface& screen, std::string_view text, FontFace& font, Color color,
                       Rect rect, int line_gap, std::string_view align) {
  _draw_lines(screen, wrap_text(text, font, rect.w), font, color, rect, line_gap, align);
}

void draw_wrapped_text(Surface& screen, std::string_view text, FontFace& font, Color color,
                       Rect rect, LabelMemo& memo, int line_gap, std::string_view align) {
  const LabelSetting* kept = memo.find(text, rect.w, font.size());
  if (kept == nullptr) {
    memo.keep(text, rect.w, font.size(), {font.size(), wrap_text(text, font, rect.w)});
    kept = memo.find(text, rect.w, font.size());
  }
  _draw_lines(screen, kept->lines, font, color, rect, line_gap, align);
}

}  // namespace seulgi
