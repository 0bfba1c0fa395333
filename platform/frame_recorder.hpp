#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/frame_changes.hpp"
#include "surface.hpp"

namespace seulgi {

// Draws one recorded command on the surface, exactly as the call it records would have.
void draw_command(Surface& surface, const DrawCommand& command);
// Draws a frame's commands in order within the surface's clip, giving exactly the pixels of
// drawing each one there. The clip is drawn in pieces split along what later commands paint in
// one colour (a panel over the background), each from the last command that paints all of it;
// those that miss a piece, and those before that one, are passed over; a run of commands that
// each cover the whole piece (the background fill and a summary's layer blended over it) is
// drawn as one fill of the colour the run leaves.
void draw_commands(Surface& surface, const std::vector<DrawCommand>& commands);

// A command of a frame that meets where it changed, by its place in the frame, with its reach.
struct MetCommand {
  std::size_t index = 0;
  CommandReach reach;
  // The boxes it paints whole in its one colour, hiding all drawn before: a fill's or a
  // rectangle's, a rounded rectangle's cross, an outline's straight stretches.
  std::array<Rect, 4> opaque;
  int opaque_count = 0;
};

// How a changed rectangle is split for drawing (frame_recorder.cpp).
struct ClipPieces;

// Records each frame's drawing on a surface and draws it at the end of the frame over only the
// pixels that can differ from the frame the surface shows (FrameChanges): the commands that
// meet each changed rectangle, clipped to it, so a focus move costs the two rings' area. The
// pixels are those of drawing the whole frame. A frame the same as the one shown costs nothing.
class FrameRecorder {
 public:
  // Starts recording the first frame.
  explicit FrameRecorder(Surface& surface);
  ~FrameRecorder();
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  // Ends the frame and starts recording the next. True when any of the frame was drawn on the
  // surface (it may differ from what is presented), false when the surface already showed it.
  bool finish_frame();
  // The rectangles the frame finished last was drawn over, none overlapping another: empty
  // when it was not drawn, the whole surface when it was drawn in full.
  const std::vector<Rect>& changed() const { return changed_; }
  // The surface no longer shows the frame drawn last (its pixels were replaced or lost), so the
  // next frame is drawn in full whatever it holds.
  void forget_shown() { changes_.forget(); }

 private:
  Surface& surface_;
  std::vector<DrawCommand> frame_;
  FrameChanges changes_;
  std::vector<Rect> changed_;
  // Kept from frame to frame, so that their memory is reused.
  std::vector<MetCommand> met_;
  std::unique_ptr<ClipPieces> pieces_;
};

}  // namespace seulgi
