/*
 * Passes requests on to the page's JavaScript functions and turns their raw answers into typed
 * values. Larger answers come back as a return code plus values written into C++ memory, so the
 * codes, bit positions and array order here must agree with the script.
 */
#include "platform/web/host_page_web.hpp"

#include <array>
#include <cstdlib>
#include <memory>

namespace seulgi {

// The page calls themselves are JavaScript, in host_page_web.js.
extern "C" {
int seulgi_page_overlay_present();
void seulgi_page_set_state(const char* json);
void seulgi_page_focus_canvas();
int seulgi_page_consume_action(double* number, char** text, int* length);
int seulgi_page_canvas_metrics(double* values);
}

namespace {
struct MallocDeleter {
  void operator()(char* p) const { std::free(p); }
};
}  // namespace

bool WebHostPage::overlay_present() {
  return seulgi_page_overlay_present() != 0;
}

void WebHostPage::set_state(const std::string& json) {
  seulgi_page_set_state(json.c_str());
}

void WebHostPage::focus_canvas() {
  seulgi_page_focus_canvas();
}

PageValue WebHostPage::consume_action() {
  double number = 0;
  char* raw_text = nullptr;
  int length = 0;
  const int kind = seulgi_page_consume_action(&number, &raw_text, &length);
  // Takes over the buffer at once, so it is freed whatever the kind; it must come from malloc, and
  // null is accepted.
  const std::unique_ptr<char, MallocDeleter> text(raw_text);
  PageValue value;
  switch (kind) {
    case 1:
      value.kind = PageValue::Kind::text;
      // The length is given in bytes, so the text may contain nulls.
      value.text.assign(text.get(), static_cast<std::size_t>(length));
      break;
    case 2:
      value.kind = PageValue::Kind::boolean;
      value.boolean = number != 0;
      break;
    case 3:
      value.kind = PageValue::Kind::number;
      value.number = number;
      break;
    default:
      break;
  }
  return value;
}

std::optional<CanvasMetrics> WebHostPage::canvas_metrics() {
  std::array<double, 8> values{};
  const int present = seulgi_page_canvas_metrics(values.data());
  // This test must come before the bits are read: -1 has every bit set and would make all the
  // members look present.
  if (present < 0) {
    return std::nullopt;
  }
  // Bit i says whether values[i] was filled: 5 is binary 101, so left and width are present and
  // the rest absent.
  const auto member = [&](int i) -> std::optional<double> {
    if ((present & (1 << i)) == 0) {
      return std::nullopt;
    }
    return values[static_cast<std::size_t>(i)];
  };
  return CanvasMetrics{
      .left = member(0),
      .top = member(1),
      .width = member(2),
      .height = member(3),
      .clientX = member(4),
      .clientY = member(5),
      .viewportWidth = member(6),
      .viewportHeight = member(7),
  };
}

}  // namespace seulgi
