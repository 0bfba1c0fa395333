'use strict';
// The player's text size on the page: the menu's button switches it between the two sizes, local
// storage keeps it for the next visit, and the game hears it as an action word while its menu
// shows. The page's own texts over the canvas (heads-up lines, answer message) follow the size
// the game reports in its payload.
(() => {
  // What the page knows of the game, from content.js.
  const facts = {
    labels: {
      normal: SeulgiContent.catalogue.text_size_normal,
      large: SeulgiContent.catalogue.text_size_large,
    },
  };
  const STORAGE_KEY = 'seulgigotgan.textSize';
  const button = document.getElementById('text-size-button');
  const layer = document.getElementById('layer');

  const stored = () => {
    try {
      return localStorage.getItem(STORAGE_KEY) === 'large' ? 'large' : 'normal';
    } catch {
      return 'normal';
    }
  };
  const keep = (size) => {
    try {
      localStorage.setItem(STORAGE_KEY, size);
    } catch {
      // Storage refused (a private window): the choice lasts this visit.
    }
  };

  let wanted = stored();
  let pending;
  const label = () => {
    button.textContent = facts.labels[wanted];
    button.setAttribute('aria-pressed', String(wanted === 'large'));
  };
  button.addEventListener('click', () => {
    wanted = wanted === 'large' ? 'normal' : 'large';
    keep(wanted);
    pending = `text_${wanted}`;
    label();
  });
  label();

  window.SeulgiTextSize = {
    follow: (state) => {
      const shown = state.textSize === 'large' ? 'large' : 'normal';
      layer.classList.toggle('text-large', shown === 'large');
      // The game takes the word on its menu only: one sent before it got there goes again.
      if (state.menuVisible && shown !== wanted && pending === undefined) {
        pending = `text_${wanted}`;
      }
    },
    // The word for the game, once, or undefined.
    consumeAction: () => {
      const word = pending;
      pending = undefined;
      return word;
    },
  };
})();
