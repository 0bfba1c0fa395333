'use strict';
// Which input the player uses, so that the page's advice names it: touch on a device whose only
// pointer is coarse until a key is pressed, keys otherwise; then whichever was used last. Texts
// that follow it are set again whenever it changes.
(() => {
  const coarseOnly = () => window.matchMedia('(pointer: coarse)').matches &&
    !window.matchMedia('(any-pointer: fine)').matches;

  let kind = coarseOnly() ? 'touch' : 'keys';
  const listeners = [];
  const use = (next) => {
    if (next !== kind) {
      kind = next;
      listeners.forEach((listener) => listener(kind));
    }
  };

  // Only a key the player pressed: the page's guide button sends the game a key of its own.
  window.addEventListener('keydown', (event) => {
    if (event.isTrusted) {
      use('keys');
    }
  }, { capture: true, passive: true });
  window.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') {
      use('touch');
    }
  }, { capture: true, passive: true });

  window.SeulgiInput = {
    // 'keys' or 'touch'.
    kind: () => kind,
    onChange: (listener) => {
      listeners.push(listener);
    },
  };
})();
