'use strict';
// The host page of the browser build, put together: the game hands over its state as JSON through
// __marloGameUi.setState after a frame that changed it, polls consumeAction once per frame, and
// reads __marloCanvasMetrics when a touch reaches the canvas. Each concern is a script of its own
// (page_canvas, page_view, page_text_size, page_practice, page_read_aloud, page_records,
// page_people, page_loading); this one installs the two objects and loads the game's module.
(() => {
  window.__marloCanvasMetrics = SeulgiCanvas.metrics;
  window.__marloGameUi = {
    setState: (json) => {
      const state = JSON.parse(json);
      SeulgiLoading.hide();
      SeulgiView.render(state);
      SeulgiTextSize.follow(state);
      SeulgiPractice.follow(state);
      SeulgiReadAloud.follow(state);
    },
    consumeAction: () => SeulgiTextSize.consumeAction() ?? SeulgiPractice.consumeAction() ??
      SeulgiView.consumeAction(),
    focusCanvas: () => SeulgiCanvas.focus(),
  };
  SeulgiCanvas.focus();

  const module = window.Module = window.Module || {};
  const onAbort = module.onAbort;
  module.onAbort = (reason) => {
    SeulgiLoading.fail();
    if (typeof onAbort === 'function') {
      onAbort(reason);
    }
  };
  const script = document.createElement('script');
  script.src = 'seulgigotgan.js';
  script.onerror = SeulgiLoading.fail;
  document.body.appendChild(script);
})();
