/*
 * Collects a frame's draw commands in a list and replays them onto the surface only when the
 * picture may differ from the one last shown. The surface writes into the recorder's own list
 * until the destructor detaches it, so the surface must outlive the recorder.
 */
#include "frame_recorder.hpp"

#include <algorithm>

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

FrameRecorder::FrameRecorder(Surface& surface) : surface_(surface) {
  surface_.record_into(&frame_);
}

FrameRecorder::~FrameRecorder() {
  surface_.record_into(nullptr);
}

bool FrameRecorder::finish_frame() {
  // Detached first, so that the replay below draws instead of adding to the list being walked.
  surface_.record_into(nullptr);
  // Without a full fill the result depends on earlier pixels, so equal lists would not prove equal
  // pictures; such a frame is drawn every time.
  const bool covers_everything =
      std::any_of(frame_.begin(), frame_.end(),
                  [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::fill; });
  const bool already_shown = shown_valid_ && covers_everything && frame_ == shown_;
  if (!already_shown) {
    for (const DrawCommand& command : frame_) {
      draw_command(surface_, command);
    }
    shown_.swap(frame_);
    shown_valid_ = true;
  }
  frame_.clear();
  surface_.record_into(&frame_);
  return !already_shown;
}

}  // namespace seulgi
