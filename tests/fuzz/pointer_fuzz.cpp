// The pointer mappings with any doubles the page or SDL could hand over.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/platform_utils.hpp"
#include "platform/web/browser_input.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "tests/fuzz/fuzz_target.hpp"

namespace seulgi {

namespace {

// Feeds arbitrary presses, page metrics and raw doubles to the pointer mappings and checks the
// range of what comes back. The page here hands out one fixed set of metrics and gives its other
// calls empty or constant answers. One screen, platform and page serve both position mappings; the
// clamp, the CSS scaling and the wheel steps are then tried on values of their own.
class MetricsPage : public HostPage {
 public:
  explicit MetricsPage(std::optional<CanvasMetrics> metrics) : metrics_(metrics) {}
  bool overlay_present() override { return true; }
  void set_state(const std::string&) override {}
  PageValue consume_action() override { return {}; }
  void focus_canvas() override {}
  std::optional<CanvasMetrics> canvas_metrics() override { return metrics_; }

 private:
  std::optional<CanvasMetrics> metrics_;
};

// The double is made from raw bytes, so NaN, infinities and negative values turn up as well as an
// absent value.
std::optional<double> _maybe(FuzzInput& input) {
  return input.take_bool() ? std::optional<double>(input.take<double>()) : std::nullopt;
}

}  // namespace

}  // namespace seulgi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace seulgi;
  FuzzInput input(data, size);
  // Only the surface's size takes part, so a view on one pixel stands for any size.
  std::uint32_t pixel = 0;
  // Sizes run from 0 to 4999, so an empty screen is tried too.
  const int width = static_cast<int>(input.take_below(5000));
  const int height = static_cast<int>(input.take_below(5000));
  const Surface screen(&pixel, width, height, 0, XRGB8888);

  PressEvent event;
  if (input.take_bool()) {
    event.pos = Point{input.take<int>(), input.take<int>()};
  }
  event.x = _maybe(input);
  event.y = _maybe(input);
  std::optional<CanvasMetrics> metrics;
  if (input.take_bool()) {
    metrics = CanvasMetrics{_maybe(input), _maybe(input), _maybe(input), _maybe(input),
                            _maybe(input), _maybe(input), _maybe(input), _maybe(input)};
  }
  MetricsPage page(metrics);
  const Platform platform(input.take_bool() ? "emscripten" : "linux");

  const std::optional<Point> mapped = get_touch_pos(event, screen, platform, &page);
  if (event.pos) {
    // A position already in the event must come back untouched, even one off the screen such as
    // (-5, 9000).
    FUZZ_CHECK(mapped == event.pos);
  } else if (mapped) {
    // Every mapping of a finger or of the page's pointer lands on the screen or one past it.
    FUZZ_CHECK(mapped->x >= 0 && mapped->x <= width);
    FUZZ_CHECK(mapped->y >= 0 && mapped->y <= height);
  } else {
    // No result is allowed only when a coordinate is missing; two present ones must map, even if
    // they are NaN.
    FUZZ_CHECK(!event.x || !event.y);
  }
  const double client_x = input.take<double>();
  const double client_y = input.take<double>();
  if (const auto point = _map_web_client_to_screen(screen, client_x, client_y, platform, &page)) {
    FUZZ_CHECK(point->x >= 0 && point->x <= width && point->y >= 0 && point->y <= height);
  }
  // A comparison with NaN is false, so this also demands a real number when the input is NaN.
  FUZZ_CHECK(_clamp(input.take<double>(), 0.0, 1.0) >= 0.0);

  const double css_position = input.take<double>();
  const double css_extent = input.take<double>();
  const int surface_extent = input.take<int>();
  const int scaled = scale_to_surface(css_position, css_extent, surface_extent);
  // Written as a negation so that a NaN extent counts along with zero and negative ones;
  // `css_extent <= 0` would let NaN by.
  if (!(css_extent > 0) || !std::isfinite(css_position)) {
    FUZZ_CHECK(scaled == 0);
  }
  const int steps = wheel_steps(input.take<double>());
  FUZZ_CHECK(steps >= -1 && steps <= 1);
  return 0;
}
