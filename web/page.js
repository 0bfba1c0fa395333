'use strict';
// The host page of the browser build, put together: the game hands over its state as JSON through
// __marloGameUi.setState after a frame that changed it, polls consumeAction once per frame, and
// reads __marloCanvasMetrics when a touch reaches the canvas. Each concern is a script of its own
// (page_canvas, page_view, page_text_size, page_practice, page_read_aloud, page_records,
// page_loading, and page_people when its dialog is first opened); this one installs the two
// objects and loads the game's module.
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

  // The players' dialog's script, which the menu does not need, comes at the button's first press
  // (the service worker keeps it for a page opened offline); a failed load is tried again at the
  // next press.
  let people = null;
  document.getElementById('people-button').addEventListener('click', () => {
    if (window.SeulgiPeople) {
      SeulgiPeople.open();
    } else if (people === null) {
      people = Object.assign(document.createElement('script'), { src: 'page_people.js' });
      people.addEventListener('load', () => SeulgiPeople.open());
      people.addEventListener('error', () => {
        people.remove();
        people = null;
      });
      document.head.append(people);
    }
  });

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
