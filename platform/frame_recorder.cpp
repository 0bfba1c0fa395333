#include "platform/frame_recorder.hpp"

#include <algorithm>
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

bool _covers(const Surface& surface, Rect rect) {
  return rect.x <= 0 && rect.y <= 0 && rect.right() >= surface.width() &&
         rect.bottom() >= surface.height();
}

}  // namespace

void draw_commands(Surface& surface, const std::vector<DrawCommand>& commands) {
  // The one colour that the commands so far leave on the whole surface, not drawn yet.
  std::optional<Color> plain;
  for (const DrawCommand& command : commands) {
    using Kind = DrawCommand::Kind;
    const bool whole = command.kind == Kind::fill || command.kind == Kind::blend_layer ||
                       ((command.kind == Kind::fill_rect || command.kind == Kind::blend_rect) &&
                        _covers(surface, command.rect));
    if (whole && (command.kind == Kind::fill || command.kind == Kind::fill_rect)) {
      plain = command.color;
      continue;
    }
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

FrameRecorder::FrameRecorder(Surface& surface) : surface_(surface) {
  surface_.record_into(&frame_);
}

FrameRecorder::~FrameRecorder() {
  surface_.record_into(nullptr);
}

bool FrameRecorder::finish_frame() {
  surface_.record_into(nullptr);
  const bool covers_everything =
      std::any_of(frame_.begin(), frame_.end(),
                  [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::fill; });
  const bool already_shown = shown_valid_ && covers_everything && frame_ == shown_;
  if (!already_shown) {
    draw_commands(surface_, frame_);
    shown_.swap(frame_);
    shown_valid_ = true;
  }
  frame_.clear();
  surface_.record_into(&frame_);
  return !already_shown;
}

}  // namespace seulgi
