'use strict';
// The menu's "사람 관리": the players of this device, added, renamed and removed by a carer in a
// dialog of the page's own. The list is localStorage's `seulgigotganPlayers` (SeulgiPlayers'
// text), read afresh before each change, since the game writes it too when a player is chosen and
// another tab may have changed it. A removed player's files are moved aside, never deleted.
(() => {
  const LIST_KEY = 'seulgigotganPlayers';
  const PRACTICE_KEY = 'seulgigotganPracticeState';
  const MOST_NAME_LENGTH = 20;
  const PLAYER_ID = /^p(?:0|[1-9][0-9]*)$/u;

  const element = (id) => document.getElementById(id);
  const dialog = element('people-dialog');
  const content = element('people-content');

  const make = (tag, properties = {}, children = []) => {
    const node = Object.assign(document.createElement(tag), properties);
    node.append(...children);
    return node;
  };
  const button = (label, primary, onClick) => {
    const node = make('button', {
      type: 'button', className: `button ${primary ? 'button-primary' : 'button-secondary'}`,
      textContent: label,
    });
    node.addEventListener('click', onClick);
    return node;
  };
  const swatch = (colour) => {
    const node = make('span', { className: 'people-swatch' });
    node.style.background = SeulgiPlayers.COLOURS[colour].css;
    node.setAttribute('aria-hidden', 'true');
    return node;
  };

  // The list as stored: a text that is no list (or none) is no players, and stays as it is until
  // the carer saves a new list.
  const readList = () => {
    let text = null;
    try {
      text = localStorage.getItem(LIST_KEY);
    } catch {
      // A page that may not use localStorage has no players.
    }
    return SeulgiPlayers.parse(text) || { next: 1, players: [] };
  };
  const writeList = (list) => {
    localStorage.setItem(LIST_KEY, SeulgiPlayers.format(list));
  };

  // The first colour no player has, else the least used.
  const freeColour = (players) => {
    const used = SeulgiPlayers.COLOURS.map((_, colour) =>
      players.filter((player) => player.colour === colour).length);
    return used.indexOf(Math.min(...used));
  };

  // The words for a name the list does not take, or '' when it takes it.
  const problem = (name, players, self) => {
    if (name === null) {
      return '이름을 적어 주세요.';
    }
    return players.some((player) => player.name === name && player.id !== self) ?
      '같은 이름이 이미 있습니다.' : '';
  };

  // A number past every player's id that was ever used here: those in the list's counter and
  // those of the stored folders (a damaged list must not hand out an id whose files are there).
  const nextNumber = async (list) => {
    let folders = [];
    try {
      folders = (await SeulgiSessionStore.readEverywhere()).files.map((file) => file.folder);
    } catch {
      // Nothing stored can be read: the list's counter is all there is.
    }
    const numbers = folders.map((folder) => folder.replace(/^removed\//u, ''))
      .filter((folder) => PLAYER_ID.test(folder))
      .map((folder) => Number(folder.slice(1)) + 1);
    return Math.max(list.next, 1, ...numbers);
  };

  const status = () => make('p', { className: 'people-problem', role: 'alert' });
  const heading = (text) => make('h3', { className: 'people-heading', textContent: text });

  // The list, each player with the buttons to rename and remove, and the button to add one.
  const showList = (focusId = null) => {
    const { players } = readList();
    const rows = players.map((player) => {
      const name = make('span', { className: 'people-name', textContent: player.name,
        id: `people-name-${player.id}` });
      const colourName = make('span', { className: 'people-colour-name',
        textContent: SeulgiPlayers.COLOURS[player.colour].name });
      const rename = button('이름 바꾸기', false, () => showForm(player));
      const remove = button('빼기', false, () => askRemove(player));
      for (const control of [rename, remove]) {
        control.setAttribute('aria-describedby', name.id);
      }
      rename.dataset.player = player.id;
      return make('li', { className: 'people-row' }, [
        make('span', { className: 'people-who' }, [swatch(player.colour), name, colourName]),
        make('span', { className: 'people-row-buttons' }, [rename, remove]),
      ]);
    });
    const add = button('사람 추가', true, () => showForm(null));
    add.id = 'people-add';
    content.replaceChildren(
      players.length === 0 ?
        make('p', { className: 'people-empty', textContent: '아직 등록한 사람이 없습니다.' }) :
        make('ul', { className: 'people-list' }, rows),
      make('div', { className: 'people-buttons' }, [add]));
    const focused = focusId === null ? null :
      content.querySelector(`button[data-player="${focusId}"]`);
    (focused || add).focus();
  };

  // The name and colour of a new player (`player` null) or of one already listed.
  const showForm = (player) => {
    const list = readList();
    const input = make('input', {
      type: 'text', id: 'people-name-input', className: 'people-input', maxLength: MOST_NAME_LENGTH,
      autocomplete: 'off', spellcheck: false, value: player ? player.name : '',
    });
    const chosen = player ? player.colour : freeColour(list.players);
    const colours = SeulgiPlayers.COLOURS.map((colour, index) => {
      const radio = make('input', { type: 'radio', name: 'people-colour', value: String(index),
        checked: index === chosen });
      return make('label', { className: 'people-colour' }, [radio, swatch(index), colour.name]);
    });
    const message = status();
    const submit = make('button', { type: 'submit', className: 'button button-primary',
      textContent: '저장' });
    const form = make('form', { className: 'people-form' }, [
      heading(player ? '이름 바꾸기' : '사람 추가'),
      make('label', { className: 'people-label', htmlFor: input.id, textContent: '이름' }),
      input,
      make('fieldset', { className: 'people-colours' },
        [make('legend', { className: 'people-label', textContent: '색' }), ...colours]),
      message,
      make('div', { className: 'people-buttons' },
        [submit, button('취소', false, () => showList(player ? player.id : null))]),
    ]);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      if (submit.disabled) {
        return;
      }
      // One save at a time: a second press while the stored folders are read adds no one twice.
      submit.disabled = true;
      message.textContent = '';
      save(player, input.value, Number(form.elements['people-colour'].value), message)
        .catch(() => {
          message.textContent = '저장하지 못했습니다. 다시 해 주세요.';
        })
        .finally(() => {
          submit.disabled = false;
        });
    });
    content.replaceChildren(form);
    input.focus();
  };

  const save = async (player, typed, colour, message) => {
    const name = SeulgiPlayers.cleanName(typed);
    const list = readList();
    const words = problem(name, list.players, player ? player.id : null);
    if (words !== '') {
      message.textContent = words;
      return;
    }
    let id;
    if (player) {
      const kept = list.players.find((p) => p.id === player.id);
      if (kept) {
        kept.name = name;
        kept.colour = colour;
      }
      id = player.id;
    } else {
      const number = await nextNumber(list);
      id = `p${number}`;
      list.next = number + 1;
      list.players.push({ id, colour, name });
    }
    writeList(list);
    showList(id);
  };

  // Removing asks twice; then the player's files go to `removed/<id>/` and the player leaves the
  // list.
  const askRemove = (player) => {
    const cancel = button('취소', false, () => showList(player.id));
    content.replaceChildren(make('div', { className: 'people-confirm' }, [
      make('p', { className: 'people-question', textContent: `${player.name} 님을 빼시겠습니까?` }),
      make('div', { className: 'people-buttons' },
        [button('빼기', true, () => askAgain(player)), cancel]),
    ]));
    cancel.focus();
  };
  const askAgain = (player) => {
    const message = status();
    const cancel = button('취소', false, () => showList(player.id));
    const confirm = button('빼기', true, () => {
      confirm.disabled = true;
      remove(player).then(() => showList(), () => {
        message.textContent = '빼지 못했습니다. 다시 해 주세요.';
        confirm.disabled = false;
      });
    });
    content.replaceChildren(make('div', { className: 'people-confirm' }, [
      make('p', { className: 'people-question',
        textContent: '정말 빼시겠습니까? 기록은 지우지 않고 따로 보관합니다.' }),
      message,
      make('div', { className: 'people-buttons' }, [confirm, cancel]),
    ]));
    cancel.focus();
  };

  const remove = async (player) => {
    if (!PLAYER_ID.test(player.id)) {
      throw new Error(`${player.id} is no player's id`);
    }
    const aside = `removed/${player.id}`;
    await SeulgiSessionStore.moveFolder(player.id, aside);
    const practice = localStorage.getItem(`${PRACTICE_KEY}:${player.id}`);
    if (practice !== null) {
      localStorage.setItem(`${PRACTICE_KEY}:removed:${player.id}`, practice);
      localStorage.removeItem(`${PRACTICE_KEY}:${player.id}`);
    }
    const list = readList();
    list.players = list.players.filter((p) => p.id !== player.id);
    writeList(list);
  };

  // Esc while the input method composes a syllable ends the composing, not the dialog.
  let composing = false;
  dialog.addEventListener('compositionstart', () => {
    composing = true;
  });
  dialog.addEventListener('compositionend', () => {
    composing = false;
  });
  dialog.addEventListener('cancel', (event) => {
    if (composing) {
      event.preventDefault();
    }
  });

  // The players' text, which only this dialog and the records need, is asked for at the first
  // opening of either (the service worker keeps it for a page opened offline); a failed load is
  // tried again at the next opening.
  let textLoading = null;
  const loadText = () => {
    if (window.SeulgiPlayers) {
      return Promise.resolve();
    }
    if (textLoading === null) {
      textLoading = new Promise((resolve, reject) => {
        const script = Object.assign(document.createElement('script'), { src: 'players_text.js' });
        script.addEventListener('load', resolve);
        script.addEventListener('error', () => {
          script.remove();
          textLoading = null;
          reject(new Error('players_text.js did not load'));
        });
        document.head.append(script);
      });
    }
    return textLoading;
  };

  const open = async () => {
    if (dialog.open) {
      return;
    }
    content.replaceChildren();
    dialog.showModal();
    element('people-close').focus();
    const loaded = await loadText().then(() => true, () => false);
    if (!dialog.open) {
      return;
    }
    if (loaded) {
      showList();
    } else {
      content.replaceChildren(make('p', { className: 'people-problem',
        textContent: '사람 목록을 불러오지 못했습니다. 페이지를 새로 고친 뒤 다시 열어 주세요.' }));
    }
  };
  dialog.addEventListener('close', () => {
    content.replaceChildren();
    SeulgiCanvas.focus();
  });
  // Keys pressed in the dialog are its own: the game, which listens on the document, gets none.
  for (const type of ['keydown', 'keyup']) {
    dialog.addEventListener(type, (event) => {
      event.stopPropagation();
    });
  }
  element('people-close').addEventListener('click', () => dialog.close());

  // page.js loads this script at the button's first press, and opens the dialog through it.
  window.SeulgiPeople = { open };
})();
