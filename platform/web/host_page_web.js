'use strict';
// The host page's globals as WebHostPage reaches them (host_page_web.cpp). Each function looks
// `__marloGameUi` or `__marloCanvasMetrics` up afresh and catches every failure inside the page,
// which counts as no page for that one call: no exception ever crosses into the game. No embind:
// an exception crossing it would stop the main loop for good.
//
// emscripten copies each function into the module by its source text, renaming it by its leading
// `function`, so each is a function expression that sees no other name of this file.
mergeInto(LibraryManager.library, {
  seulgi_page_overlay_present: function () {
    try {
      const ui = globalThis.__marloGameUi;
      return (typeof ui === 'object' && ui !== null) || typeof ui === 'function' ? 1 : 0;
    } catch {
      return 0;
    }
  },

  seulgi_page_set_state: function (json) {
    try {
      const ui = globalThis.__marloGameUi;
      if (ui && typeof ui.setState === 'function') {
        ui.setState(UTF8ToString(json));
      }
    } catch {
      // The page keeps what it showed; the next different state is offered again.
    }
  },

  seulgi_page_focus_canvas: function () {
    try {
      const ui = globalThis.__marloGameUi;
      if (ui && typeof ui.focusCanvas === 'function') {
        ui.focusCanvas();
      }
    } catch {
      // Focus stays where it is.
    }
  },

  // Kinds: 0 absent, 1 text (UTF-8 in a buffer from malloc at *text, its byte length at *length,
  // so that a NUL inside the text stays part of it), 2 boolean, 3 number (both at *number).
  seulgi_page_consume_action: function (number, text, length) {
    try {
      const ui = globalThis.__marloGameUi;
      if (!ui || typeof ui.consumeAction !== 'function') {
        return 0;
      }
      const value = ui.consumeAction();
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
      const words = typeof value === 'string' ? value : String(value);
      const size = lengthBytesUTF8(words) + 1;
      const buffer = _malloc(size);
      if (!buffer) {
        return 0;
      }
      stringToUTF8(words, buffer, size);
      HEAPU32[text >> 2] = buffer;
      HEAP32[length >> 2] = size - 1;
      return 1;
    } catch {
      return 0;
    }
  },

  // Writes the eight members in CanvasMetrics order; returns a bit per finite member, or -1 when
  // the page has no metrics object. The pointer mapping and the touch handler both read the page
  // through this one call.
  seulgi_page_canvas_metrics: function (values) {
    try {
      const metrics = globalThis.__marloCanvasMetrics;
      if (!((typeof metrics === 'object' && metrics !== null) || typeof metrics === 'function')) {
        return -1;
      }
      const names = ['left', 'top', 'width', 'height', 'clientX', 'clientY', 'viewportWidth',
        'viewportHeight'];
      let present = 0;
      names.forEach((name, i) => {
        const value = metrics[name];
        if (typeof value === 'number' && isFinite(value)) {
          HEAPF64[(values >> 3) + i] = value;
          present |= 1 << i;
        }
      });
      return present;
    } catch {
      return -1;
    }
  },
});
