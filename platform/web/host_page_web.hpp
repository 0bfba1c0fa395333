#pragma once

#include "game/host_page.hpp"

namespace seulgi {

// The page's `__marloGameUi` and `__marloCanvasMetrics`, looked up afresh at every call. Any
// failure inside the page (a missing object or member, a throwing getter or method, a value of
// the wrong type) counts as no page for that one call and never reaches the game.
class WebHostPage : public HostPage {
 public:
  bool overlay_present() override;
  void set_state(const std::string& json) override;
  PageValue consume_action() override;
  void focus_canvas() override;
  std::optional<CanvasMetrics> canvas_metrics() override;
};

}  // namespace seulgi
