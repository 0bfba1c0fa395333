#include "platform/frame_recorder.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace seulgi {

void draw_command(Surface& surface, const DrawCommand& command) {
  switch (command.kind) {
    case DrawCommand::Kind::fill:
      fill(surface, command.color);
      break;
    case DrawCommand::Kind::fill_rect:
      fill_rect(surface, command.rect, command.color);
      break;
    case DrawCommand::Kind::blend_rect:
      blend_rect(surface, command.rect, command.color, command.alpha);
      break;
    case DrawCommand::Kind::blend_layer:
      blend_layer(surface, command.color, command.alpha);
      break;
    case DrawCommand::Kind::fill_rounded_rect:
      fill_rounded_rect(surface, command.rect, command.radius, command.color);
      break;
    case DrawCommand::Kind::outline_rounded_rect:
      outline_rounded_rect(surface, command.rect, command.radius, command.width, command.color);
      break;
    case DrawCommand::Kind::blit_text:
      if (command.image) {
        blit_text(surface, *command.image, command.rect.x, command.rect.y);
      }
      break;
  }
}

namespace {

bool _covers(Rect clip, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return x <= clip.x && y <= clip.y && x + w >= clip.right() && y + h >= clip.bottom();
}

// Whether the command paints every pixel of `clip` in one colour, hiding all drawn before.
bool _hides(const DrawCommand& command, Rect clip) {
  const Rect r = command.rect;
  switch (command.kind) {
    case DrawCommand::Kind::fill:
      return true;
    case DrawCommand::Kind::fill_rect:
      return _covers(clip, r.x, r.y, r.w, r.h);
    case DrawCommand::Kind::fill_rounded_rect: {
      // Its corners are cut round; the cross between them is painted whole.
      if (r.w <= 0 || r.h <= 0) {
        return false;
      }
      const std::int64_t radius =
          std::clamp<std::int64_t>(command.radius, 0, std::min(r.w, r.h) / 2);
      return _covers(clip, std::int64_t{r.x} + radius, r.y, std::int64_t{r.w} - 2 * radius, r.h) ||
             _covers(clip, r.x, std::int64_t{r.y} + radius, r.w, std::int64_t{r.h} - 2 * radius);
    }
    case DrawCommand::Kind::outline_rounded_rect: {
      // Between the corners it paints its band whole: along the top and bottom within its
      // radius of the sides, and down the sides within its radius of the top and bottom.
      if (r.w <= 0 || r.h <= 0 || command.width <= 0) {
        return false;
      }
      const std::int64_t radius =
          std::clamp<std::int64_t>(command.radius, 0, std::min(r.w, r.h) / 2);
      const std::int64_t band = std::min<std::int64_t>(command.width, std::min(r.w, r.h));
      const std::int64_t across = std::int64_t{r.w} - 2 * radius;
      const std::int64_t down = std::int64_t{r.h} - 2 * radius;
      return _covers(clip, std::int64_t{r.x} + radius, r.y, across, band) ||
             _covers(clip, std::int64_t{r.x} + radius, std::int64_t{r.y} + r.h - band, across,
                     band) ||
             _covers(clip, r.x, std::int64_t{r.y} + radius, band, down) ||
             _covers(clip, std::int64_t{r.x} + r.w - band, std::int64_t{r.y} + radius, band, down);
    }
    default:
      return false;
  }
}

// Of the commands met (in order), those that change anything within the surface's clip, from
// the last that paints all of it in one colour (drawn as a fill of that colour); a run of those
// that cover the whole clip with a plain colour or a layer over it drawn as one fill.
void _draw_within_clip(Surface& surface, const std::vector<DrawCommand>& commands,
                       const std::vector<MetCommand>& met) {
  const Rect clip = surface.clip();
  // The one colour that the commands so far leave on the whole clip, not drawn yet.
  std::optional<Color> plain;
  std::size_t next = 0;
  for (std::size_t k = met.size(); k-- > 0;) {
    if (_hides(commands[met[k].index], clip)) {
      plain = commands[met[k].index].color;
      next = k + 1;
      break;
    }
  }
  for (std::size_t k = next; k < met.size(); ++k) {
    const DrawCommand& command = commands[met[k].index];
    if (!met[k].reach.meets(clip)) {
      continue;
    }
    using Kind = DrawCommand::Kind;
    const bool whole =
        command.kind == Kind::blend_layer ||
        (command.kind == Kind::blend_rect &&
         _covers(clip, command.rect.x, command.rect.y, command.rect.w, command.rect.h));
    if (whole && plain) {
      plain = blend_color(command.color, *plain, command.alpha);
      continue;
    }
    if (plain) {
      fill(surface, *plain);
      plain.reset();
    }
    draw_command(surface, command);
  }
  if (plain) {
    fill(surface, *plain);
  }
}

bool _overlap(Rect a, Rect b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// Whether the command's rectangle, or its image's, meets `area`: none that does not can reach it.
bool _may_meet(const DrawCommand& command, Rect area) {
  switch (command.kind) {
    case DrawCommand::Kind::fill:
    case DrawCommand::Kind::blend_layer:
      return true;
    case DrawCommand::Kind::blit_text:
      return command.image &&
             _overlap({command.rect.x, command.rect.y, command.image->width, command.image->height},
                      area);
    default:
      return _overlap(command.rect, area);
  }
}

// The commands that meet `area`, in order, with their reach.
void _met(const Surface& surface, const std::vector<DrawCommand>& commands, Rect area,
          std::vector<MetCommand>& met) {
  const Rect bounds{0, 0, surface.width(), surface.height()};
  met.clear();
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!_may_meet(commands[i], area)) {
      continue;
    }
    const CommandReach reach = command_reach(commands[i], bounds);
    if (reach.meets(area)) {
      met.push_back({i, reach});
    }
  }
}

Rect _round(const std::vector<Rect>& rects) {
  Rect all = rects.front();
  for (const Rect& r : rects) {
    const int left = std::min(all.x, r.x);
    const int top = std::min(all.y, r.y);
    all = {left, top, std::max(all.right(), r.right()) - left,
           std::max(all.bottom(), r.bottom()) - top};
  }
  return all;
}

}  // namespace

void draw_commands(Surface& surface, const std::vector<DrawCommand>& commands) {
  std::vector<MetCommand> met;
  _met(surface, commands, surface.clip(), met);
  _draw_within_clip(surface, commands, met);
}

FrameRecorder::FrameRecorder(Surface& surface) : surface_(surface) {
  surface_.record_into(&frame_);
}

FrameRecorder::~FrameRecorder() {
  surface_.record_into(nullptr);
}

bool FrameRecorder::finish_frame() {
  surface_.record_into(nullptr);
  changed_ = changes_.take(frame_, surface_.width(), surface_.height());
  if (!changed_.empty()) {
    _met(surface_, frame_, _round(changed_), met_);
    for (const Rect& rect : changed_) {
      surface_.clip_to(rect);
      _draw_within_clip(surface_, frame_, met_);
    }
    surface_.unclip();
  }
  frame_.clear();
  surface_.record_into(&frame_);
  return !changed_.empty();
}

}  // namespace seulgi
