#pragma once

#include <vector>

#include "surface.hpp"

namespace seulgi {

// Draws one recorded command on the surface, exactly as the call it records would have.
void draw_command(Surface& surface, const DrawCommand& command);
// Draws a frame's commands in order, giving exactly the pixels of drawing each one. A run of
// commands that each cover the whole surface (the background fill and a summary's layer blended
// over it) is drawn as one fill of the colour the run leaves.
void draw_commands(Surface& surface, const std::vector<DrawCommand>& commands);

// Records each frame's drawing on a surface and draws it at the end of the frame, unless the
// surface already shows exactly that frame: the same commands as the frame drawn last, starting
// from a fill of the whole surface, so that nothing drawn before can shine through. Such a frame
// costs neither drawing nor presenting.
class FrameRecorder {
 public:
  // Starts recording the first frame.
  explicit FrameRecorder(Surface& surface);
  ~FrameRecorder();
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  // Ends the frame and starts recording the next. True when the frame was drawn on the surface
  // (it may differ from what is presented), false when the surface already showed it.
  bool finish_frame();
  // The surface no longer shows the frame drawn last (its pixels were replaced or lost), so the
  // next frame is drawn whatever it holds.
  void forget_shown() { shown_valid_ = false; }

 private:
  Surface& surface_;
  std::vector<DrawCommand> frame_;
  std::vector<DrawCommand> shown_;
  bool shown_valid_ = false;
};

}  // namespace seulgi
