#include "platform/web/host_page_web.hpp"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace seulgi {

// No embind here: an exception crossing it would stop the main loop for good. Each function
// catches everything on the JavaScript side.

// clang-format off
EM_JS(int, _page_overlay_present, (), {
  try {
    var ui = globalThis.__marloGameUi;
    return (typeof ui === 'object' && ui !== null) || typeof ui === 'function' ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, _page_set_state, (const char* json), {
  try {
    var ui = globalThis.__marloGameUi;
    if (ui && typeof ui.setState === 'function') {
      ui.setState(UTF8ToString(json));
    }
  } catch (e) {
  }
});

EM_JS(void, _page_focus_canvas, (), {
  try {
    var ui = globalThis.__marloGameUi;
    if (ui && typeof ui.focusCanvas === 'function') {
      ui.focusCanvas();
    }
  } catch (e) {
  }
});

// Kinds: 0 absent, 1 text (UTF-8 in a buffer from malloc at *text, its byte length at *length,
// so that a NUL inside the text stays part of it), 2 boolean, 3 number.
EM_JS(int, _page_consume_action, (double* number, char** text, int* length), {
  try {
    var ui = globalThis.__marloGameUi;
    if (!ui || typeof ui.consumeAction !== 'function') {
      return 0;
    }
    var value = ui.consumeAction();
    if (value === null || value === undefined) {
      return 0;
    }
    if (typeof value === 'boolean') {
      HEAPF64[number >> 3] = value ? 1 : 0;
      return 2;
    }
    if (typeof value === 'number') {
      HEAPF64[number >> 3] = value;
      return 3;
    }
    var s = typeof value === 'string' ? value : String(value);
    var size = lengthBytesUTF8(s) + 1;
    var buffer = _malloc(size);
    if (!buffer) {
      return 0;
    }
    stringToUTF8(s, buffer, size);
    HEAPU32[text >> 2] = buffer;
    HEAP32[length >> 2] = size - 1;
    return 1;
  } catch (e) {
    return 0;
  }
});

// Writes the eight members in CanvasMetrics order; returns a bit per finite member, or -1 when
// the page has no metrics object.
EM_JS(int, _page_canvas_metrics, (double* values), {
  try {
    var m = globalThis.__marloCanvasMetrics;
    if (!((typeof m === 'object' && m !== null) || typeof m === 'function')) {
      return -1;
    }
    var names = ['left', 'top', 'width', 'height', 'clientX', 'clientY', 'viewportWidth',
                 'viewportHeight'];
    var present = 0;
    for (var i = 0; i < names.length; i++) {
      var v = m[names[i]];
      if (typeof v === 'number' && isFinite(v)) {
        HEAPF64[(values >> 3) + i] = v;
        present |= 1 << i;
      }
    }
    return present;
  } catch (e) {
    return -1;
  }
});
// clang-format on

namespace {
struct MallocDeleter {
  void operator()(char* p) const { std::free(p); }
};
}  // namespace

bool WebHostPage::overlay_present() {
  return _page_overlay_present() != 0;
}

void WebHostPage::set_state(const std::string& json) {
  _page_set_state(json.c_str());
}

void WebHostPage::focus_canvas() {
  _page_focus_canvas();
}

PageValue WebHostPage::consume_action() {
  double number = 0;
  char* raw_text = nullptr;
  int length = 0;
  const int kind = _page_consume_action(&number, &raw_text, &length);
  const std::unique_ptr<char, MallocDeleter> text(raw_text);
  PageValue value;
  switch (kind) {
    case 1:
      value.kind = PageValue::Kind::text;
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
  const int present = _page_canvas_metrics(values.data());
  if (present < 0) {
    return std::nullopt;
  }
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
