#pragma once

#include <optional>
#include <string>

namespace seulgi {

// The host page of the browser build as the game sees it. Every call looks the page's globals up
// afresh and absorbs any failure; the desktop has no page (a null pointer), tests use a fake.

// Members of the page's canvas-metrics object in client pixels; a member that is missing or not
// a finite number is absent.
struct CanvasMetrics {
  std::optional<double> left;
  std::optional<double> top;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> clientX;
  std::optional<double> clientY;
  std::optional<double> viewportWidth;
  std::optional<double> viewportHeight;
};

// A value the page handed back, by JavaScript type.
struct PageValue {
  enum class Kind { absent, text, boolean, number };
  Kind kind = Kind::absent;
  std::string text;  // for text, and the text form of any other object
  bool boolean = false;
  double number = 0.0;
};

class HostPage {
 public:
  virtual ~HostPage() = default;
  // Whether the overlay object exists right now.
  virtual bool overlay_present() = 0;
  virtual void set_state(const std::string& json) = 0;
  virtual PageValue consume_action() = 0;
  virtual void focus_canvas() = 0;
  // Absent when the page has no metrics object or it cannot be read.
  virtual std::optional<CanvasMetrics> canvas_metrics() = 0;
};

}  // namespace seulgi
