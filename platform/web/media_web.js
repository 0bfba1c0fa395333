'use strict';
// The canvas, the document's focus and its title as WebMedia and WebWindow reach them
// (media_web.cpp). Each function catches every failure inside the page and answers as if the
// page had not taken the call.
//
// emscripten copies each function into the module by its source text, renaming it by its leading
// `function`, so each is a function expression that sees no other name of this file.
mergeInto(LibraryManager.library, {
  // The game's frames, each on an animation frame asked for only while the game may change: after
  // an input, while a frame asks for the next (a countdown runs, the page was handed a state or
  // handed a word), and after a change of the page: a click or key anywhere on it (the page's
  // buttons queue their words from these), a resize, and anything that may have cleared the
  // canvas. A page with nothing to change costs no call into the module at all.
  $FrameLoop: {
    running: false,
    asked: 0,

    wake: () => {
      if (FrameLoop.running && FrameLoop.asked === 0) {
        FrameLoop.asked = requestAnimationFrame(FrameLoop.frame);
      }
    },

    // A frame now rather than at the next animation frame, for a game that has been waiting.
    now: () => {
      if (FrameLoop.asked !== 0) {
        cancelAnimationFrame(FrameLoop.asked);
        FrameLoop.asked = 0;
      }
      FrameLoop.frame();
    },

    frame: () => {
      FrameLoop.asked = 0;
      if (!FrameLoop.running) {
        return;
      }
      // A failure escaping the frame stops the loop there and passes on to the page.
      if (_seulgigotgan_frame()) {
        FrameLoop.wake();
      }
    },
  },

  seulgi_frame_loop_start__deps: ['$FrameLoop'],
  seulgi_frame_loop_start: function () {
    FrameLoop.running = true;
    const options = { capture: true, passive: true };
    for (const type of ['keydown', 'click']) {
      document.addEventListener(type, FrameLoop.wake, options);
    }
    window.addEventListener('resize', FrameLoop.wake, options);
    FrameLoop.wake();
  },

  seulgi_frame_loop_wake__deps: ['$FrameLoop'],
  seulgi_frame_loop_wake: function () {
    FrameLoop.wake();
  },

  seulgi_frame_loop_stop__deps: ['$FrameLoop'],
  seulgi_frame_loop_stop: function () {
    FrameLoop.running = false;
    if (FrameLoop.asked !== 0) {
      cancelAnimationFrame(FrameLoop.asked);
      FrameLoop.asked = 0;
    }
  },

  // Whether the canvas may have lost its pixels since its last whole put, so that the next frame
  // is put whole: its context was lost or given back, its width or height was set (which clears
  // it even at the same size), or the page came back into view (a hidden page's canvas may be
  // dropped to save memory). Each of these also wakes the loop, which puts the frame again.
  $CanvasWatch__deps: ['$FrameLoop'],
  $CanvasWatch: {
    canvas: null,
    lost: true,

    watch: (canvas) => {
      if (CanvasWatch.canvas === canvas) {
        return;
      }
      CanvasWatch.canvas = canvas;
      CanvasWatch.lost = true;
      const mark = () => {
        CanvasWatch.lost = true;
        FrameLoop.wake();
      };
      canvas.addEventListener('contextlost', mark);
      canvas.addEventListener('contextrestored', mark);
      document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') {
          mark();
        }
      });
      window.addEventListener('pageshow', mark);
      // The element has no event for a size set to the one it has; its own setters tell.
      for (const name of ['width', 'height']) {
        const inherited = Object.getOwnPropertyDescriptor(HTMLCanvasElement.prototype, name);
        Object.defineProperty(canvas, name, {
          configurable: true,
          enumerable: inherited.enumerable,
          get() {
            return inherited.get.call(this);
          },
          set(value) {
            inherited.set.call(this, value);
            mark();
          },
        });
      }
    },
  },

  // The game's input: keys on the document, so that a press elsewhere on the page does not take
  // the game's keys away, and presses, moves, touches and the wheel on the canvas, each handed to
  // its handler in media_web.cpp with what the game reads of it.
  $PageInput: {
    removers: [],

    listen: (target, type, handle) => {
      target.addEventListener(type, handle);
      PageInput.removers.push(() => target.removeEventListener(type, handle));
    },
  },

  // `keyCode` is where the module reads a pressed key's KeyboardEvent.code, `keyCodeBytes` long.
  seulgi_input_listen__deps: ['$PageInput'],
  seulgi_input_listen: function (media, keyCode, keyCodeBytes) {
    try {
      PageInput.listen(document, 'keydown', (event) => {
        stringToUTF8(event.code || '', keyCode, keyCodeBytes);
        if (_seulgigotgan_key_down(media, keyCode, event.ctrlKey, event.altKey, event.metaKey,
          event.repeat)) {
          event.preventDefault();
        }
      });
      const canvas = document.getElementById('canvas');
      if (!canvas) {
        return;
      }
      // Presses, moves and the wheel are left unclaimed, so that a press still focuses the canvas
      // and the page still scrolls under the wheel.
      const at = (event, handle) => {
        const box = canvas.getBoundingClientRect();
        handle(event.clientX - box.left, event.clientY - box.top, box.width, box.height);
      };
      PageInput.listen(canvas, 'mousedown', (event) => at(event, (x, y, width, height) =>
        _seulgigotgan_mouse_down(media, event.button, x, y, width, height)));
      PageInput.listen(canvas, 'mousemove', (event) => at(event, (x, y, width, height) =>
        _seulgigotgan_mouse_move(media, x, y, width, height)));
      PageInput.listen(canvas, 'mouseleave', () => _seulgigotgan_mouse_leave(media));
      PageInput.listen(canvas, 'wheel', (event) => _seulgigotgan_wheel(media, event.deltaY));
      // The touches that began, in the order of their identifiers among all the touches, of which
      // the first 32 count. Claiming the event keeps the browser from sending an emulated mouse
      // press after it.
      PageInput.listen(canvas, 'touchstart', (event) => {
        const touches = {};
        for (const touch of event.touches) {
          touches[touch.identifier] = { touch, began: false };
        }
        for (const touch of event.changedTouches) {
          touches[touch.identifier] = { touch, began: true };
        }
        for (const entry of Object.values(touches).slice(0, 32)) {
          if (entry.began) {
            at(entry.touch, (x, y, width, height) => _seulgigotgan_touch_start(media,
              entry.touch.clientX, entry.touch.clientY, x, y, width, height));
          }
        }
        event.preventDefault();
      });
    } catch {
      // The game gets no input the page could not be asked for.
    }
  },

  seulgi_input_stop__deps: ['$PageInput'],
  seulgi_input_stop: function () {
    for (const remove of PageInput.removers.splice(0)) {
      remove();
    }
  },

  seulgi_page_set_title: function (caption) {
    try {
      document.title = UTF8ToString(caption);
    } catch {
      // The page keeps its own title.
    }
  },

  // Zeroes `count` pixels (32-bit words) from `pixels` with the typed array's own fill.
  seulgi_zero_pixels: function (pixels, count) {
    HEAPU32.fill(0, pixels >> 2, (pixels >> 2) + count);
  },

  // Puts the frame's changed rectangles (x, y, width, height each) on the canvas through a view
  // on the wasm memory made afresh for each frame: the memory may have grown (and its old buffer
  // gone) since the last one. A canvas that may have lost its pixels (CanvasWatch; a new size
  // clears it too) gets the whole frame. Counts what it put in Module.frameStats. Returns 0 when
  // the canvas could not take the frame.
  seulgi_canvas_present__deps: ['$CanvasWatch'],
  seulgi_canvas_present: function (pixels, width, height, rects, count) {
    try {
      const canvas = document.getElementById('canvas');
      if (!canvas) {
        return 0;
      }
      CanvasWatch.watch(canvas);
      const stats = Module['frameStats'] ||
        (Module['frameStats'] = { frames: 0, presented: 0, pixelsPut: 0, lastPut: [] });
      stats.frames++;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      const whole = CanvasWatch.lost;
      if (!whole && count === 0) {
        return 1;
      }
      const context = canvas.getContext('2d', { alpha: false });
      if (!context || (context.isContextLost && context.isContextLost())) {
        // Put whole once the context is back.
        CanvasWatch.lost = true;
        return 0;
      }
      const image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
        width, height);
      const put = [];
      if (whole) {
        context.putImageData(image, 0, 0);
        put.push([0, 0, width, height]);
        CanvasWatch.lost = false;
      } else {
        for (let i = 0; i < count; i++) {
          const [x, y, w, h] = HEAP32.subarray((rects >> 2) + i * 4, (rects >> 2) + i * 4 + 4);
          context.putImageData(image, 0, 0, x, y, w, h);
          put.push([x, y, w, h]);
        }
      }
      stats.presented++;
      stats.lastPut = put;
      for (const rect of put) {
        stats.pixelsPut += rect[2] * rect[3];
      }
      return 1;
    } catch {
      return 0;
    }
  },

  // Whether focus is on one of the page's own controls, where Space and Enter belong to it.
  seulgi_focus_on_page_control: function () {
    try {
      const focused = document.activeElement;
      return focused && focused.closest &&
        focused.closest('button, a[href], input, select, textarea, [contenteditable]') ? 1 : 0;
    } catch {
      return 0;
    }
  },
});
