// The host page of the browser build. The game hands over its state as JSON through
// __marloGameUi.setState after a frame that changed it, polls consumeAction once per frame, and
// reads __marloCanvasMetrics when a touch reaches the canvas. Every text is set as text.
(function () {
  'use strict';

  // The game's texts and facts, from content.js (made from game/content/ at build time).
  var CONTENT = window.SeulgiContent;
  var GAME_WIDTH = CONTENT.screen.width;
  var GAME_HEIGHT = CONTENT.screen.height;
  // The game's small text size on its screen: a text block never shrinks below it.
  var SMALL_TEXT = CONTENT.smallTextSize;
  // Where the game keeps its session folder in IndexedDB (IDBFS names the database after it).
  var SESSION_DATABASE = '/' + CONTENT.sessionFolder;
  var SESSION_STORE = 'FILE_DATA';
  var SLOW_LOAD_MS = 15000;

  // The dialogs' small headings arrive in English; the page shows them in Korean.
  var KICKERS = CONTENT.dialogs.kickers;
  // The two answer messages, told apart by their text: the payload carries no colour.
  var FEEDBACK = {};
  FEEDBACK[CONTENT.catalogue.correct] = 'right';
  FEEDBACK[CONTENT.catalogue.wrong] = 'wrong';

  var element = function (id) {
    return document.getElementById(id);
  };
  var canvas = element('canvas');
  var stage = element('stage');
  var layer = element('layer');
  var hud = element('hud');
  var blocks = element('blocks');
  var toast = element('toast');
  var toastText = element('toast-text');
  var toastMark = element('toast-mark');
  var loading = element('loading');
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

  // A block's text shrinks a pixel at a time until it fits inside its box's padding, but never
  // below the small text size; the box is the button the game drew, so text must not cross it.
  var fitBlock = function (box) {
    var text = box.firstChild;
    var size = Number(box.dataset.fontSize);
    var floor = Math.min(size, SMALL_TEXT);
    var fits = function () {
      var style = getComputedStyle(box);
      var height = box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      var width = box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      return text.offsetHeight <= height + 0.5 && text.scrollWidth <= width + 0.5;
    };
    box.style.fontSize = size + 'px';
    while (size > floor && !fits()) {
      size = Math.max(floor, size - 1);
      box.style.fontSize = size + 'px';
    }
  };
  var fitBlocks = function () {
    Array.prototype.forEach.call(blocks.children, fitBlock);
  };

  var renderBlocks = function (list) {
    blocks.replaceChildren.apply(blocks, (Array.isArray(list) ? list : []).map(function (block) {
      var box = document.createElement('div');
      var text = document.createElement('span');
      text.textContent = textOf(block.text);
      box.appendChild(text);
      box.dataset.fontSize = String(numberOf(block.fontSize));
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
    fitBlocks();
  };
  if (document.fonts) {
    document.fonts.addEventListener('loadingdone', fitBlocks);
    document.fonts.ready.then(fitBlocks);
  }

  var showToast = function (message) {
    var kind = FEEDBACK[message] || '';
    toastText.textContent = message;
    toast.className = 'toast' + (kind ? ' toast-' + kind : '');
    toastMark.hidden = kind === '';
    toast.hidden = message === '';
  };

  // The guide's lines, the game's own guide text.
  var guideLines = function () {
    var lines = CONTENT.guide.split('\n');
    if (lines.length > 0 && lines[lines.length - 1] === '') {
      lines.pop();
    }
    return lines;
  };
  // The note the guide's last line names, opened beside the game.
  var researchLink = function () {
    var item = document.createElement('div');
    item.className = 'guide-link-line';
    var link = document.createElement('a');
    link.id = 'guide-research-link';
    link.className = 'guide-link';
    link.href = 'RESEARCH_BASIS.md';
    link.target = '_blank';
    link.rel = 'noopener';
    link.textContent = '참고 연구 읽기 (RESEARCH_BASIS.md, 새 창)';
    item.appendChild(link);
    return item;
  };
  var fillGuide = function (show) {
    var guide = element('modal-guide');
    guide.hidden = !show;
    var items = (show ? guideLines() : []).map(function (line) {
      var item = document.createElement('p');
      item.className = line === '' ? 'guide-gap' : 'guide-line';
      item.textContent = line;
      return item;
    });
    if (show) {
      items.push(researchLink());
    }
    guide.replaceChildren.apply(guide, items);
  };

  var scrollToButton = function (button) {
    if (button.scrollIntoView) {
      button.scrollIntoView({block: 'nearest', inline: 'nearest'});
    }
  };

  var setButton = function (button, label, action) {
    button.textContent = label;
    button.dataset.action = action;
    button.hidden = label === '';
  };

  var showModal = function (state) {
    var wasOpen = !modal.hidden;
    var kicker = textOf(state.modalKicker);
    element('modal-kicker').textContent = KICKERS.hasOwnProperty(kicker) ? KICKERS[kicker] : kicker;
    fillGuide(kicker === CONTENT.dialogs.guide.kicker);
    element('modal-title').textContent = textOf(state.modalTitle);
    element('modal-body').textContent = textOf(state.modalBody);
    fillLines(element('modal-lines'), linesOf(state.modalLines), 'li');
    setButton(primary, textOf(state.primaryLabel), textOf(state.primaryAction));
    setButton(secondary, textOf(state.secondaryLabel), textOf(state.secondaryAction));
    modal.hidden = false;
    if (!wasOpen) {
      modal.scrollTop = 0;
      primary.focus({preventScroll: true});
      scrollToButton(primary);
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

  // Reading aloud: the question, then each answer with its number, in a Korean voice a little
  // slower than usual. A new question, an answer, leaving the question or a second press stops it;
  // with no Korean voice the button says so rather than read in another language.
  var SPEAK_LABEL = '읽어 주기';
  var SPEAK_STOP_LABEL = '그만 읽기';
  var NO_VOICE_LABEL = '한국어 음성이 없어 읽을 수 없습니다';
  var SPEECH_RATE = 0.9;
  var speakButton = element('speak-button');
  var synthesis = typeof window.speechSynthesis === 'object' ? window.speechSynthesis : null;
  var spoken = null;
  var speaking = false;
  var koreanVoice = function () {
    if (!synthesis || typeof window.SpeechSynthesisUtterance !== 'function') {
      return null;
    }
    var voices = synthesis.getVoices() || [];
    var korean = voices.filter(function (voice) {
      return /^ko([-_]|$)/i.test(String(voice.lang));
    });
    return korean.filter(function (voice) {
      return /^ko[-_]KR$/i.test(String(voice.lang));
    })[0] || korean[0] || null;
  };
  if (synthesis) {
    // Chromium lists its voices only once asked, and may find one later: the button then offers
    // to read again.
    synthesis.getVoices();
    if (typeof synthesis.addEventListener === 'function') {
      synthesis.addEventListener('voiceschanged', function () {
        if (speakButton.textContent === NO_VOICE_LABEL && koreanVoice()) {
          speakButton.textContent = SPEAK_LABEL;
        }
      });
    }
  }
  var stopSpeaking = function () {
    if (speaking && synthesis) {
      synthesis.cancel();
    }
    speaking = false;
    if (speakButton.textContent === SPEAK_STOP_LABEL) {
      speakButton.textContent = SPEAK_LABEL;
    }
  };
  var speakQuestion = function () {
    if (!spoken) {
      return;
    }
    if (speaking) {
      stopSpeaking();
      return;
    }
    var voice = koreanVoice();
    if (!voice) {
      speakButton.textContent = NO_VOICE_LABEL;
      return;
    }
    var texts = [spoken.question].concat(spoken.answers.map(function (answer, index) {
      return (index + 1) + '번, ' + answer;
    }));
    synthesis.cancel();
    speaking = true;
    speakButton.textContent = SPEAK_STOP_LABEL;
    texts.forEach(function (text, index) {
      var utterance = new window.SpeechSynthesisUtterance(text);
      utterance.lang = 'ko-KR';
      utterance.voice = voice;
      utterance.rate = SPEECH_RATE;
      if (index === texts.length - 1) {
        utterance.onend = utterance.onerror = function () {
          if (speaking) {
            speaking = false;
            speakButton.textContent = SPEAK_LABEL;
          }
        };
      }
      synthesis.speak(utterance);
    });
  };
  // The question on screen, if the game shows one now: its first block and the answers after it.
  var questionOf = function (state) {
    var list = Array.isArray(state.contentBlocks) ? state.contentBlocks : [];
    if (!state.hudVisible || state.modalVisible || textOf(state.toastText) !== '' ||
        list.length < 2) {
      return null;
    }
    var texts = list.map(function (block) {
      return textOf(block && block.text);
    });
    return {question: texts[0], answers: texts.slice(1), key: JSON.stringify(texts)};
  };
  var followQuestion = function (state) {
    var shown = questionOf(state);
    if ((shown && shown.key) !== (spoken && spoken.key)) {
      stopSpeaking();
      speakButton.textContent = SPEAK_LABEL;
      spoken = shown;
    }
    var hadFocus = document.activeElement === speakButton;
    speakButton.hidden = !spoken;
    if (!spoken && hadFocus) {
      focusCanvas();
    }
  };
  speakButton.addEventListener('click', speakQuestion);
  // R reads too (the game has no use for it), wherever the focus is but in a dialog.
  document.addEventListener('keydown', function (event) {
    if (event.code === 'KeyR' && !event.repeat && !event.ctrlKey && !event.altKey &&
        !event.metaKey && spoken && !element('records-dialog').open) {
      event.preventDefault();
      speakQuestion();
    }
  });

  var render = function (state) {
    loading.hidden = true;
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
    showToast(textOf(state.toastText));

    if (state.modalVisible) {
      showModal(state);
    } else {
      hideModal();
    }
    blocker.hidden = !state.blockPointer;
    followQuestion(state);
  };

  element('start-button').addEventListener('click', function () {
    queue('start');
  });
  // The guide has no action word of its own: the button presses the game's I key, as the menu's
  // hint tells a keyboard player to.
  element('guide-button').addEventListener('click', function () {
    document.dispatchEvent(new KeyboardEvent('keydown', {code: 'KeyI', key: 'i', bubbles: true}));
  });
  // A button that gets focus (by Tab, or when a dialog opens) is brought into view, also at zoom.
  document.addEventListener('focusin', function (event) {
    if (event.target instanceof HTMLButtonElement) {
      scrollToButton(event.target);
    }
  });
  [primary, secondary].forEach(function (button) {
    button.addEventListener('click', function () {
      queue(button.dataset.action);
    });
  });

  // Inside a dialog: Tab stays among its link and buttons, and Esc closes a one-button dialog.
  modal.addEventListener('keydown', function (event) {
    var buttons = [primary, secondary].filter(function (button) {
      return !button.hidden;
    });
    var stops = Array.prototype.slice.call(modal.querySelectorAll('a[href]')).concat(buttons);
    if (event.key === 'Escape' && buttons.length === 1) {
      // The dialog's button answers Esc; the game, which listens on the document, does not too.
      event.preventDefault();
      event.stopPropagation();
      queue(buttons[0].dataset.action);
    } else if (event.key === 'Tab' && stops.length > 0) {
      var index = stops.indexOf(document.activeElement);
      var next = event.shiftKey ? index - 1 : index + 1;
      if (next < 0 || next >= stops.length) {
        event.preventDefault();
        stops[(next + stops.length) % stops.length].focus();
      }
    }
  });

  // The session rows, for a carer to keep, read from IndexedDB itself: they are there with every
  // tab's rows, and also when the game's module did not load.
  var readSessionFiles = function (done) {
    var request;
    try {
      request = indexedDB.open(SESSION_DATABASE);
    } catch (error) {
      done(null, []);
      return;
    }
    // No database yet: nothing was ever stored, and none is made here.
    request.onupgradeneeded = function () {
      request.transaction.abort();
    };
    request.onerror = function (event) {
      event.preventDefault();
      done(request.error && request.error.name === 'AbortError' ? null : request.error, []);
    };
    request.onsuccess = function () {
      var db = request.result;
      if (!db.objectStoreNames.contains(SESSION_STORE)) {
        db.close();
        done(null, []);
        return;
      }
      var found = [];
      var cursor = db.transaction(SESSION_STORE, 'readonly').objectStore(SESSION_STORE).openCursor();
      cursor.onsuccess = function () {
        var entry = cursor.result;
        if (!entry) {
          db.close();
          done(null, found);
          return;
        }
        var name = String(entry.key).split('/').pop();
        if (/_sessions\.csv$/.test(name) && entry.value && entry.value.contents &&
            entry.value.contents.length > 0) {
          found.push({name: name, contents: entry.value.contents});
        }
        entry.continue();
      };
      cursor.onerror = function () {
        db.close();
        done(cursor.error, []);
      };
    };
  };

  var downloadStatus = element('download-status');
  element('download-button').addEventListener('click', function () {
    readSessionFiles(function (error, files) {
      if (error) {
        downloadStatus.textContent = '기록을 읽지 못했습니다.';
        return;
      }
      if (files.length === 0) {
        downloadStatus.textContent = '아직 저장된 기록이 없습니다.';
        return;
      }
      files.forEach(function (file) {
        var url = URL.createObjectURL(new Blob([file.contents], {type: 'text/csv;charset=utf-8'}));
        var link = document.createElement('a');
        link.href = url;
        link.download = file.name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function () {
          URL.revokeObjectURL(url);
        }, 1000);
      });
      downloadStatus.textContent = '기록 파일을 내려받았습니다.';
    });
  });

  // The records dialog: the page's own, drawn by the records view from the stored session file,
  // read afresh at each opening. Closing it (its button or Esc) gives focus back where it was.
  var SESSION_FILE = CONTENT.sessionFile;
  var recordsDialog = element('records-dialog');
  var recordsContent = element('records-content');
  var recordsReturn = null;
  var showRecords = function (error, files) {
    if (error || !window.SeulgiRecords) {
      var message = document.createElement('p');
      message.className = 'records-error';
      message.textContent = '기록을 읽지 못했습니다. 페이지를 새로 고친 뒤 다시 열어 주세요.';
      recordsContent.replaceChildren(message);
      return;
    }
    var file = files.filter(function (f) {
      return f.name === SESSION_FILE;
    })[0] || files[0];
    var text = '';
    if (file) {
      try {
        text = new TextDecoder().decode(file.contents);
      } catch (decodeError) {
        text = '';
      }
    }
    window.SeulgiRecords.render(recordsContent, text, {printButton: true});
  };
  var openRecords = function () {
    if (recordsDialog.open) {
      return;
    }
    recordsReturn = document.activeElement;
    recordsContent.replaceChildren();
    document.body.classList.add('records-open');
    recordsDialog.showModal();
    recordsDialog.scrollTop = 0;
    element('records-close').focus({preventScroll: true});
    readSessionFiles(function (error, files) {
      if (recordsDialog.open) {
        showRecords(error, files);
      }
    });
  };
  var closeRecords = function () {
    if (recordsDialog.open) {
      recordsDialog.close();
    }
  };
  recordsDialog.addEventListener('close', function () {
    document.body.classList.remove('records-open');
    var back = recordsReturn;
    recordsReturn = null;
    if (back && back !== document.body && document.contains(back) &&
        back.offsetParent !== null) {
      back.focus({preventScroll: true});
    } else {
      focusCanvas();
    }
  });
  // Keys pressed in the dialog are its own: the game, which listens on the document, gets none.
  recordsDialog.addEventListener('keydown', function (event) {
    event.stopPropagation();
  });
  recordsDialog.addEventListener('keyup', function (event) {
    event.stopPropagation();
  });
  element('records-button').addEventListener('click', openRecords);
  element('records-close').addEventListener('click', closeRecords);

  // Until the game's first state arrives the page says it is loading, and if the module cannot be
  // had it says so and what to do.
  var loadingTitle = element('loading-title');
  var loadingText = element('loading-text');
  var reloadButton = element('reload-button');
  var failed = false;
  reloadButton.addEventListener('click', function () {
    location.reload();
  });
  var showFailure = function () {
    if (failed) {
      return;
    }
    failed = true;
    loading.hidden = false;
    loading.setAttribute('role', 'alert');
    loadingTitle.textContent = '게임을 불러오지 못했습니다.';
    loadingText.textContent = '인터넷 연결을 확인한 뒤 아래의 "다시 불러오기" 단추를 눌러 주세요. ' +
        '그래도 안 되면 브라우저를 껐다가 다시 켜 주세요. 지금까지의 기록은 "기록 내려받기"로 받을 수 있습니다.';
    reloadButton.hidden = false;
  };
  setTimeout(function () {
    if (!loading.hidden && !failed) {
      loadingText.textContent = '시간이 조금 더 걸리고 있습니다. 계속 기다리거나 "다시 불러오기" 단추를 눌러 주세요.';
      reloadButton.hidden = false;
    }
  }, SLOW_LOAD_MS);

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

  var module = window.Module = window.Module || {};
  var onAbort = module.onAbort;
  module.onAbort = function (reason) {
    showFailure();
    if (typeof onAbort === 'function') {
      onAbort(reason);
    }
  };
  var script = document.createElement('script');
  script.src = 'seulgigotgan.js';
  script.onerror = showFailure;
  document.body.appendChild(script);
})();
