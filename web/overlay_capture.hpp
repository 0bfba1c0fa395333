#pragma once

#include <optional>
#include <string>
#include <vector>

// What the recording screen operations captured during one frame's draw, for the host page.

struct HudRecord {
  std::vector<std::string> left_lines;
  std::string center_line;
  std::vector<std::string> right_lines;
};

struct ModalRecord {
  std::string modalKicker;
  std::string modalTitle;
  std::string modalBody;
  std::vector<std::string> modalLines;
  std::string primaryAction;
  std::string primaryLabel;
  std::string secondaryAction;
  std::string secondaryLabel;
  friend bool operator==(const ModalRecord&, const ModalRecord&) = default;
};

struct OverlayCapture {
  std::optional<HudRecord> hud;
  std::string toast;
  std::optional<ModalRecord> modal;
};
