#include "platform/frame_recorder.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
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

bool _covers(Rect clip, Rect box) {
  return box.x <= clip.x && box.y <= clip.y && box.right() >= clip.right() &&
         box.bottom() >= clip.bottom();
}

void _keep_opaque(MetCommand& met, Rect box) {
  if (box.w > 0 && box.h > 0) {
    met.opaque[met.opaque_count++] = box;
  }
}

// The boxes within `bounds` in which the command paints every pixel in its one colour.
void _find_opaque(const DrawCommand& command, Rect bounds, MetCommand& met) {
  met.opaque_count = 0;
  const Rect r = command.rect;
  switch (command.kind) {
    case DrawCommand::Kind::fill:
      _keep_opaque(met, bounds);
      break;
    case DrawCommand::Kind::fill_rect:
      _keep_opaque(met, box_within(r.x, r.y, r.w, r.h, bounds));
      break;
    case DrawCommand::Kind::fill_rounded_rect: {
      // Its corners are cut round; the cross between them is painted whole.
      if (r.w <= 0 || r.h <= 0) {
        break;
      }
      const std::int64_t radius =
          std::clamp<std::int64_t>(command.radius, 0, std::min(r.w, r.h) / 2);
      _keep_opaque(met, box_within(std::int64_t{r.x} + radius, r.y, std::int64_t{r.w} - 2 * radius,
                                   r.h, bounds));
      _keep_opaque(met, box_within(r.x, std::int64_t{r.y} + radius, r.w,
                                   std::int64_t{r.h} - 2 * radius, bounds));
      break;
    }
    case DrawCommand::Kind::outline_rounded_rect: {
      // Between the corners it paints its band whole: along the top and bottom within its
      // radius of the sides, and down the sides within its radius of the top and bottom.
      if (r.w <= 0 || r.h <= 0 || command.width <= 0) {
        break;
      }
      const std::int64_t radius =
          std::clamp<std::int64_t>(command.radius, 0, std::min(r.w, r.h) / 2);
      const std::int64_t band = std::min<std::int64_t>(command.width, std::min(r.w, r.h));
      const std::int64_t across = std::int64_t{r.w} - 2 * radius;
      const std::int64_t down = std::int64_t{r.h} - 2 * radius;
      _keep_opaque(met, box_within(std::int64_t{r.x} + radius, r.y, across, band, bounds));
      _keep_opaque(met, box_within(std::int64_t{r.x} + radius, std::int64_t{r.y} + r.h - band,
                                   across, band, bounds));
      _keep_opaque(met, box_within(r.x, std::int64_t{r.y} + radius, band, down, bounds));
      _keep_opaque(met, box_within(std::int64_t{r.x} + r.w - band, std::int64_t{r.y} + radius, band,
                                   down, bounds));
      break;
    }
    default:
      break;
  }
}

// Whether the command paints every pixel of `piece` in one colour, hiding all drawn before.
bool _hides(const MetCommand& met, Rect piece) {
  // Its boxes lie within its reach: one that does not cover the piece hides none of it whole.
  if (met.opaque_count == 0 || !_covers(piece, met.reach.bound)) {
    return false;
  }
  for (int b = 0; b < met.opaque_count; ++b) {
    if (_covers(piece, met.opaque[b])) {
      return true;
    }
  }
  return false;
}

// Part of a clip, drawn from the command (its place among those met) that paints all of it in
// one colour, or from the first command met when none does.
struct Piece {
  Rect rect;
  std::size_t from = 0;
  bool plain = false;
};

// Splitting a clip along what a later command hides pays for the extra pass over the commands
// only where both sides of the hidden part are this long; so many pieces at most.
constexpr int MIN_SPLIT = 32;
constexpr std::size_t MAX_SPLIT_PIECES = 64;

// The part of `box` within `piece`, when it is large enough to split `piece` along.
std::optional<Rect> _split_part(Rect piece, Rect box) {
  const Rect part = box_within(box.x, box.y, box.w, box.h, piece);
  if (part.w < MIN_SPLIT || part.h < MIN_SPLIT) {
    return std::nullopt;
  }
  return part;
}

// The parts of `piece` outside `hidden` (which lies within it), appended to `out`.
void _around(Rect piece, Rect hidden, std::vector<Rect>& out) {
  for (const Rect part :
       {Rect{piece.x, piece.y, piece.w, hidden.y - piece.y},
        Rect{piece.x, hidden.bottom(), piece.w, piece.bottom() - hidden.bottom()},
        Rect{piece.x, hidden.y, hidden.x - piece.x, hidden.h},
        Rect{hidden.right(), hidden.y, piece.right() - hidden.right(), hidden.h}}) {
    if (part.w > 0 && part.h > 0) {
      out.push_back(part);
    }
  }
}

}  // namespace

// Reused from frame to frame, so that their memory is.
struct ClipPieces {
  std::vector<Piece> pieces;
  std::vector<Rect> open;
  std::vector<Rect> left;
};

namespace {

// Splits `clip` into pieces by the last command met that paints each in one colour: going back
// from the last command, a piece a command hides whole is done, and a large part of one it
// hides is split off, so that a screen drawn in full paints its background only around its
// panels rather than under them too.
void _split(const std::vector<MetCommand>& met, Rect clip, ClipPieces& out) {
  out.pieces.clear();
  if (clip.w < MIN_SPLIT || clip.h < MIN_SPLIT) {
    // Too small to split (a ring's band, a corner): drawn from the last command hiding it.
    std::size_t k = met.size();
    while (k-- > 0 && !_hides(met[k], clip)) {
    }
    out.pieces.push_back(k < met.size() ? Piece{clip, k, true} : Piece{clip, 0, false});
    return;
  }
  out.open.assign(1, clip);
  for (std::size_t k = met.size(); k-- > 0 && !out.open.empty();) {
    const MetCommand& command = met[k];
    if (command.opaque_count == 0) {
      continue;
    }
    out.left.clear();
    for (const Rect& piece : out.open) {
      if (_hides(command, piece)) {
        out.pieces.push_back({piece, k, true});
        continue;
      }
      std::optional<Rect> part;
      if (out.pieces.size() + out.open.size() + out.left.size() < MAX_SPLIT_PIECES) {
        for (int b = 0; b < command.opaque_count && !part; ++b) {
          part = _split_part(piece, command.opaque[b]);
        }
      }
      if (part) {
        out.pieces.push_back({*part, k, true});
        _around(piece, *part, out.left);
      } else {
        out.left.push_back(piece);
      }
    }
    out.open.swap(out.left);
  }
  for (const Rect& piece : out.open) {
    out.pieces.push_back({piece, 0, false});
  }
}

// Of the commands met (in order), those that change anything within `piece`, drawn under its
// clip from the one it starts from (drawn as a fill of that colour); a run of those that cover
// the whole piece with a plain colour or a layer over it drawn as one fill.
void _draw_piece(Surface& surface, const std::vector<DrawCommand>& commands,
                 const std::vector<MetCommand>& met, const Piece& piece) {
  surface.clip_to(piece.rect);
  const Rect clip = surface.clip();
  // The one colour that the commands so far leave on the whole clip, not drawn yet.
  std::optional<Color> plain;
  std::size_t next = piece.from;
  if (piece.plain) {
    plain = commands[met[piece.from].index].color;
    ++next;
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
         _covers(clip, {command.rect.x, command.rect.y, command.rect.w, command.rect.h}));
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

// The commands met, drawn within `clip` piece by piece.
void _draw_within_clip(Surface& surface, const std::vector<DrawCommand>& commands,
                       const std::vector<MetCommand>& met, Rect clip, ClipPieces& pieces) {
  _split(met, clip, pieces);
  for (const Piece& piece : pieces.pieces) {
    _draw_piece(surface, commands, met, piece);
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
      _find_opaque(commands[i], bounds, met.back());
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
  const Rect clip = surface.clip();
  std::vector<MetCommand> met;
  _met(surface, commands, clip, met);
  ClipPieces pieces;
  _draw_within_clip(surface, commands, met, clip, pieces);
  surface.clip_to(clip);
}

FrameRecorder::FrameRecorder(Surface& surface)
    : surface_(surface), pieces_(std::make_unique<ClipPieces>()) {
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
      _draw_within_clip(surface_, frame_, met_, rect, *pieces_);
    }
    surface_.unclip();
  }
  frame_.clear();
  surface_.record_into(&frame_);
  return !changed_.empty();
}

}  // namespace seulgi
