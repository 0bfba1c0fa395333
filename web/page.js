// The host page of the browser build. The game hands over its state as JSON through
// __marloGameUi.setState after a frame that changed it, polls consumeAction once per frame, and
// reads __marloCanvasMetrics when a touch reaches the canvas. Every text is set as text.
(function () {
  'use strict';

  var GAME_WIDTH = 1440;
  var GAME_HEIGHT = 900;

  var element = function (id) {
    return document.getElementById(id);
  };
  var canvas = element('canvas');
  var stage = element('stage');
  var layer = element('layer');
  var hud = element('hud');
  var blocks = element('blocks');
  var toast = element('toast');
  var blocker = element('blocker');
  var menu = element('menu');
  var modal = element('modal');
  var primary = element('modal-primary');
  var secondary = element('modal-secondary');

  var actions = [];
  var queue = function (word) {
    if (word) {
      actions.push(word);
    }
  };

  var focusCanvas = function () {
    canvas.focus({preventScroll: true});
  };

  // Where the canvas lies and where the pointer last was, in client pixels.
  var metrics = {
    left: 0,
    top: 0,
    width: 0,
    height: 0,
    clientX: undefined,
    clientY: undefined,
    viewportWidth: 0,
    viewportHeight: 0
  };
  var updateBox = function () {
    var box = canvas.getBoundingClientRect();
    metrics.left = box.left;
    metrics.top = box.top;
    metrics.width = box.width;
    metrics.height = box.height;
    metrics.viewportWidth = window.innerWidth;
    metrics.viewportHeight = window.innerHeight;
  };
  var updatePointer = function (x, y) {
    updateBox();
    metrics.clientX = x;
    metrics.clientY = y;
  };
  window.addEventListener('pointerdown', function (event) {
    updatePointer(event.clientX, event.clientY);
  }, {capture: true, passive: true});
  window.addEventListener('touchstart', function (event) {
    var touch = event.changedTouches[0];
    if (touch) {
      updatePointer(touch.clientX, touch.clientY);
    }
  }, {capture: true, passive: true});
  window.addEventListener('scroll', updateBox, {passive: true});
  window.addEventListener('resize', updateBox);

  // The layer holds the game's pixels; it follows the canvas's size.
  var fitLayer = function () {
    layer.style.transform = 'scale(' + stage.clientWidth / GAME_WIDTH + ',' +
        stage.clientHeight / GAME_HEIGHT + ')';
    updateBox();
  };
  new ResizeObserver(fitLayer).observe(stage);

  var textOf = function (value) {
    return value === undefined || value === null ? '' : String(value);
  };
  var linesOf = function (value) {
    return Array.isArray(value) ? value.map(textOf) : [];
  };
  var numberOf = function (value) {
    return typeof value === 'number' && isFinite(value) ? value : 0;
  };

  var fillLines = function (container, lines, tag) {
    container.replaceChildren.apply(container, lines.map(function (line) {
      var item = document.createElement(tag);
      item.textContent = line;
      return item;
    }));
  };

  var renderBlocks = function (list) {
    blocks.replaceChildren.apply(blocks, (Array.isArray(list) ? list : []).map(function (block) {
      var box = document.createElement('div');
      box.textContent = textOf(block.text);
      box.style.left = numberOf(block.x) + 'px';
      box.style.top = numberOf(block.y) + 'px';
      box.style.width = numberOf(block.w) + 'px';
      box.style.height = numberOf(block.h) + 'px';
      box.style.padding = numberOf(block.paddingY) + 'px ' + numberOf(block.paddingX) + 'px';
      box.style.fontSize = numberOf(block.fontSize) + 'px';
      box.style.fontWeight = String(numberOf(block.fontWeight) || 800);
      box.style.lineHeight = String(numberOf(block.lineHeight) || 1.2);
      box.style.color = textOf(block.color);
      return box;
    }));
  };

  var setButton = function (button, label, action) {
    button.textContent = label;
    button.dataset.action = action;
    button.hidden = label === '';
  };

  var showModal = function (state) {
    var wasOpen = !modal.hidden;
    element('modal-kicker').textContent = textOf(state.modalKicker);
    element('modal-title').textContent = textOf(state.modalTitle);
    element('modal-body').textContent = textOf(state.modalBody);
    fillLines(element('modal-lines'), linesOf(state.modalLines), 'li');
    setButton(primary, textOf(state.primaryLabel), textOf(state.primaryAction));
    setButton(secondary, textOf(state.secondaryLabel), textOf(state.secondaryAction));
    modal.hidden = false;
    if (!wasOpen) {
      primary.focus({preventScroll: true});
    }
  };

  var hideModal = function () {
    if (modal.hidden) {
      return;
    }
    var hadFocus = modal.contains(document.activeElement);
    modal.hidden = true;
    if (hadFocus || document.activeElement === document.body) {
      focusCanvas();
    }
  };

  var render = function (state) {
    var menuHadFocus = menu.contains(document.activeElement);
    menu.hidden = !state.menuVisible;
    if (menu.hidden && menuHadFocus) {
      focusCanvas();
    }

    hud.hidden = !state.hudVisible;
    fillLines(element('hud-left'), linesOf(state.leftLines), 'div');
    element('hud-center').textContent = textOf(state.centerLine);
    fillLines(element('hud-right'), linesOf(state.rightLines), 'div');

    renderBlocks(state.contentBlocks);
    toast.textContent = textOf(state.toastText);

    if (state.modalVisible) {
      showModal(state);
    } else {
      hideModal();
    }
    blocker.hidden = !state.blockPointer;
  };

  element('start-button').addEventListener('click', function () {
    queue('start');
  });
  [primary, secondary].forEach(function (button) {
    button.addEventListener('click', function () {
      queue(button.dataset.action);
    });
  });

  // Inside a dialog: Tab stays among its buttons, and Esc closes a one-button dialog.
  modal.addEventListener('keydown', function (event) {
    var buttons = [primary, secondary].filter(function (button) {
      return !button.hidden;
    });
    if (event.key === 'Escape' && buttons.length === 1) {
      event.preventDefault();
      queue(buttons[0].dataset.action);
    } else if (event.key === 'Tab' && buttons.length > 0) {
      var index = buttons.indexOf(document.activeElement);
      var next = event.shiftKey ? index - 1 : index + 1;
      if (next < 0 || next >= buttons.length) {
        event.preventDefault();
        buttons[(next + buttons.length) % buttons.length].focus();
      }
    }
  });

  // The session rows, for a carer to keep: the game's folder lives in the browser's storage.
  var downloadStatus = element('download-status');
  element('download-button').addEventListener('click', function () {
    var module = window.Module;
    var directory = module && module.sessionLogDirectory;
    var names = [];
    try {
      names = module.FS.readdir(directory).filter(function (name) {
        return /_sessions\.csv$/.test(name);
      });
    } catch (error) {
      names = [];
    }
    if (names.length === 0) {
      downloadStatus.textContent = '아직 저장된 기록이 없습니다.';
      return;
    }
    try {
      names.forEach(function (name) {
        var data = module.FS.readFile(directory + '/' + name);
        var url = URL.createObjectURL(new Blob([data], {type: 'text/csv;charset=utf-8'}));
        var link = document.createElement('a');
        link.href = url;
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () {
          URL.revokeObjectURL(url);
        }, 1000);
      });
    } catch (error) {
      downloadStatus.textContent = '기록을 읽지 못했습니다.';
      return;
    }
    downloadStatus.textContent = '기록 파일을 내려받았습니다.';
  });

  window.__marloCanvasMetrics = metrics;
  window.__marloGameUi = {
    setState: function (json) {
      render(JSON.parse(json));
    },
    consumeAction: function () {
      return actions.shift();
    },
    focusCanvas: focusCanvas
  };

  fitLayer();
  focusCanvas();
})();
