'use strict';
// The game's payload as the page shows it: the menu, the heads-up lines, the answer message, the
// question's text blocks over the canvas and the dialogs, every text set as text. The page's
// buttons queue the action words the game takes, one a frame.
(() => {
  // What the page knows of the game, from content.js (made from game/content/ at build time).
  const facts = {
    // The game's small text size on its screen: a text block never shrinks below it.
    smallTextSize: SeulgiContent.smallTextSize,
    // The two answer messages, told apart by the catalogue's texts: the payload carries no colour.
    feedback: {
      [SeulgiContent.catalogue.correct]: 'right',
      [SeulgiContent.catalogue.wrong]: 'wrong',
    },
    // The dialogs' small headings arrive in English; the page shows them in Korean.
    kickers: SeulgiContent.dialogs.kickers,
    guideKicker: SeulgiContent.dialogs.guide.kicker,
    // The guide's lines, the game's own guide text.
    guideText: () => SeulgiContent.guide,
    // The page's own words for texts of the payload, which keeps its values: a text, or one for
    // keys and one for touch.
    words: {
      [SeulgiContent.dialogs.levelComplete.secondary]: SeulgiContent.page.toMenu,
      [SeulgiContent.dialogs.gameComplete.primary]: SeulgiContent.page.toMenu,
      [SeulgiContent.dialogs.guide.primary]: SeulgiContent.page.toMenu,
      [SeulgiContent.dialogs.levelComplete.body]: SeulgiContent.page.levelCompleteBody,
      [SeulgiContent.dialogs.gameComplete.body]: SeulgiContent.page.gameCompleteBody,
      [SeulgiContent.dialogs.guide.body]: SeulgiContent.page.guideBody,
    },
    menuHint: SeulgiContent.page.menuHint,
    canvasLabel: SeulgiContent.page.canvasLabel,
    researchLink: SeulgiContent.page.researchLink,
  };

  const element = (id) => document.getElementById(id);
  const hud = element('hud');
  const blocks = element('blocks');
  const toast = element('toast');
  const toastText = element('toast-text');
  const toastMark = element('toast-mark');
  const blocker = element('blocker');
  const menu = element('menu');
  const modal = element('modal');
  const primary = element('modal-primary');
  const secondary = element('modal-secondary');

  const actions = [];
  const queue = (word) => {
    if (word) {
      actions.push(word);
    }
  };

  const textOf = (value) => (value === undefined || value === null ? '' : String(value));
  const linesOf = (value) => (Array.isArray(value) ? value.map(textOf) : []);
  const numberOf = (value) => (typeof value === 'number' && isFinite(value) ? value : 0);
  // A text of the page's own, for the input in use where it differs by input.
  const forInput = (text) => (typeof text === 'string' ? text : text[SeulgiInput.kind()]);
  const shown = (text) => (Object.prototype.hasOwnProperty.call(facts.words, text)
    ? forInput(facts.words[text]) : text);

  const fillLines = (container, lines, tag) => {
    container.replaceChildren(...lines.map((line) => {
      const item = document.createElement(tag);
      item.textContent = line;
      return item;
    }));
  };

  // A block's text shrinks a pixel at a time until it fits inside its box's padding, but never
  // below the small text size; the box is the button the game drew, so text must not cross it.
  const fitBlock = (box) => {
    const text = box.firstChild;
    let size = Number(box.dataset.fontSize);
    const floor = Math.min(size, facts.smallTextSize);
    const fits = () => {
      const style = getComputedStyle(box);
      const height = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      const width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return text.offsetHeight <= height + 0.5 && text.scrollWidth <= width + 0.5;
    };
    box.style.fontSize = `${size}px`;
    box.classList.remove('block-overflow');
    while (size > floor && !fits()) {
      size = Math.max(floor, size - 1);
      box.style.fontSize = `${size}px`;
    }
    // Still too tall at the small size (a box the game made one line high for a longer text):
    // the text runs on below its box's top, whole, rather than losing its first and last lines.
    box.classList.toggle('block-overflow', !fits());
  };
  const fitBlocks = () => {
    Array.from(blocks.children).forEach(fitBlock);
  };

  const renderBlocks = (list) => {
    blocks.replaceChildren(...(Array.isArray(list) ? list : []).map((block) => {
      const box = document.createElement('div');
      const text = document.createElement('span');
      text.textContent = textOf(block.text);
      box.appendChild(text);
      box.dataset.fontSize = String(numberOf(block.fontSize));
      box.style.left = `${numberOf(block.x)}px`;
      box.style.top = `${numberOf(block.y)}px`;
      box.style.width = `${numberOf(block.w)}px`;
      box.style.height = `${numberOf(block.h)}px`;
      box.style.padding = `${numberOf(block.paddingY)}px ${numberOf(block.paddingX)}px`;
      box.style.fontSize = `${numberOf(block.fontSize)}px`;
      box.style.fontWeight = String(numberOf(block.fontWeight) || 800);
      box.style.lineHeight = String(numberOf(block.lineHeight) || 1.2);
      box.style.color = textOf(block.color);
      return box;
    }));
    fitBlocks();
  };
  if (document.fonts) {
    document.fonts.addEventListener('loadingdone', fitBlocks);
    document.fonts.ready.then(fitBlocks);
  }

  const showToast = (message) => {
    const kind = facts.feedback[message] || '';
    toastText.textContent = message;
    toast.className = `toast${kind ? ` toast-${kind}` : ''}`;
    toastMark.hidden = kind === '';
    toast.hidden = message === '';
  };

  const guideLines = () => {
    const text = facts.guideText();
    const lines = typeof text === 'string' ? text.split('\n') : [];
    if (lines.length > 0 && lines[lines.length - 1] === '') {
      lines.pop();
    }
    return lines;
  };
  // The note the guide's last line names, opened beside the game.
  const researchLink = () => {
    const item = document.createElement('div');
    item.className = 'guide-link-line';
    const link = document.createElement('a');
    link.id = 'guide-research-link';
    link.className = 'guide-link';
    link.href = 'RESEARCH_BASIS.html';
    link.target = '_blank';
    link.rel = 'noopener';
    link.textContent = facts.researchLink;
    item.appendChild(link);
    return item;
  };
  const fillGuide = (show) => {
    const guide = element('modal-guide');
    guide.hidden = !show;
    const items = (show ? guideLines() : []).map((line) => {
      const item = document.createElement('p');
      item.className = line === '' ? 'guide-gap' : 'guide-line';
      item.textContent = line;
      return item;
    });
    if (show) {
      items.push(researchLink());
    }
    guide.replaceChildren(...items);
  };

  const scrollToControl = (button) => {
    if (button.scrollIntoView) {
      button.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    }
  };

  const setButton = (button, label, action) => {
    button.textContent = shown(label);
    button.dataset.action = action;
    button.hidden = label === '';
  };

  // The open dialog's body as the payload gave it, shown again for a change of input.
  let modalBody = '';
  const showModal = (state) => {
    const wasOpen = !modal.hidden;
    const kicker = textOf(state.modalKicker);
    element('modal-kicker').textContent =
      Object.prototype.hasOwnProperty.call(facts.kickers, kicker) ? facts.kickers[kicker] : kicker;
    fillGuide(kicker === facts.guideKicker);
    element('modal-title').textContent = textOf(state.modalTitle);
    modalBody = textOf(state.modalBody);
    element('modal-body').textContent = shown(modalBody);
    fillLines(element('modal-lines'), linesOf(state.modalLines), 'li');
    setButton(primary, textOf(state.primaryLabel), textOf(state.primaryAction));
    setButton(secondary, textOf(state.secondaryLabel), textOf(state.secondaryAction));
    modal.hidden = false;
    if (!wasOpen) {
      // The dialog opens at its top, the guide's text at its first line; the buttons stay below
      // the text, so the focused one is in view too (at a large zoom the dialog scrolls to it).
      modal.scrollTop = 0;
      element('modal-guide').scrollTop = 0;
      primary.focus({ preventScroll: true });
      scrollToControl(primary);
    }
  };

  const hideModal = () => {
    if (modal.hidden) {
      return;
    }
    const hadFocus = modal.contains(document.activeElement);
    modal.hidden = true;
    if (hadFocus || document.activeElement === document.body) {
      SeulgiCanvas.focus();
    }
  };

  const render = (state) => {
    const menuHadFocus = menu.contains(document.activeElement);
    menu.hidden = !state.menuVisible;
    if (menu.hidden && menuHadFocus) {
      SeulgiCanvas.focus();
    }

    hud.hidden = !state.hudVisible;
    fillLines(element('hud-left'), linesOf(state.leftLines), 'div');
    element('hud-center').textContent = textOf(state.centerLine);
    fillLines(element('hud-right'), linesOf(state.rightLines), 'div');

    renderBlocks(state.contentBlocks);
    // On the menu the message is the practice's, shown in the menu (page_practice.js).
    showToast(state.menuVisible ? '' : textOf(state.toastText));

    if (state.modalVisible) {
      showModal(state);
    } else {
      hideModal();
    }
    blocker.hidden = !state.blockPointer;
  };

  element('start-button').addEventListener('click', () => {
    queue('start');
  });
  // The guide has no action word of its own: the button presses the game's I key, as the menu's
  // hint tells a keyboard player to.
  element('guide-button').addEventListener('click', () => {
    document.dispatchEvent(new KeyboardEvent('keydown', { code: 'KeyI', key: 'i', bubbles: true }));
  });
  // A button or link that gets focus (by Tab, or when a dialog opens) is brought into view with
  // room for its ring, also at zoom.
  document.addEventListener('focusin', (event) => {
    if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLAnchorElement) {
      scrollToControl(event.target);
    }
  });
  for (const button of [primary, secondary]) {
    button.addEventListener('click', () => {
      queue(button.dataset.action);
    });
  }

  // Inside a dialog: Tab stays among its link and buttons, and Esc closes a one-button dialog.
  modal.addEventListener('keydown', (event) => {
    const buttons = [primary, secondary].filter((button) => !button.hidden);
    const stops = [...modal.querySelectorAll('a[href]'), ...buttons];
    if (event.key === 'Escape' && buttons.length === 1) {
      // The dialog's button answers Esc; the game, which listens on the document, does not too.
      event.preventDefault();
      event.stopPropagation();
      queue(buttons[0].dataset.action);
    } else if (event.key === 'Tab' && stops.length > 0) {
      const index = stops.indexOf(document.activeElement);
      const next = event.shiftKey ? index - 1 : index + 1;
      if (next < 0 || next >= stops.length) {
        event.preventDefault();
        stops[(next + stops.length) % stops.length].focus();
      }
    }
  });

  // The advice that names the input in use.
  const showInputWords = () => {
    element('menu-hint').textContent = forInput(facts.menuHint);
    element('canvas').setAttribute('aria-label', forInput(facts.canvasLabel));
    element('modal-body').textContent = shown(modalBody);
  };
  SeulgiInput.onChange(showInputWords);
  showInputWords();

  // A footer button used, the keys go back to the game, where Space starts it from the menu.
  document.querySelector('.footer').addEventListener('click', (event) => {
    if (event.target instanceof Element && event.target.closest('button')) {
      SeulgiCanvas.focus();
    }
  });

  window.SeulgiView = {
    render,
    // The oldest action word not taken yet, or undefined.
    consumeAction: () => actions.shift(),
  };
})();
