'use strict';
// The session rows for a carer: the footer's download and the menu's records dialog, both read
// afresh from where the rows were kept (SeulgiSessionStore: IndexedDB, and localStorage where the
// browser refused IndexedDB or did not confirm an append), so that they hold every tab's rows and
// work also when the game's module did not load.
(() => {
  // Where rows were kept, as the records say it.
  const STORED_PLACE = '브라우저 저장소(IndexedDB)';
  const KEPT_PLACE = '보조 저장 공간(localStorage)';

  // The players' list, and each player's practice state, as the game keeps them; the state of
  // the play before there were players has the key without an id.
  const PLAYERS_KEY = 'seulgigotganPlayers';
  const PRACTICE_KEY = 'seulgigotganPracticeState';

  const element = (id) => document.getElementById(id);

  // The stored files that hold anything, as { name, player, contents, kept } (the rows IndexedDB
  // holds, and those only localStorage holds; `player` the id of the player whose folder holds
  // it, '' for the files from before there were players), and whether IndexedDB could be read at
  // all: the session files, with `answers` the answers files too, and with `every` every file.
  // The removed players' files are none of them.
  const readStoredFiles = async (answers = false, every = false) => {
    const { files, stored } = await SeulgiSessionStore.readEverywhere();
    return {
      stored,
      files: files.filter((file) => file.player !== null && (every ||
        /_sessions\.csv$/.test(file.name) || (answers && file.name === 'answers.csv')) &&
        file.contents.length + file.kept.length > 0),
    };
  };

  // The players' list as { next, players }, empty where none was made or it cannot be read.
  const storedPlayers = () => {
    let text = null;
    try {
      text = localStorage.getItem(PLAYERS_KEY);
    } catch {
      // A page that may not use localStorage has no players.
    }
    return SeulgiPlayers.parse(text) || { next: 1, players: [] };
  };

  // What tells the reader that rows came from localStorage, or '' when none did.
  const keptNotice = (files) => {
    if (!files.some((file) => file.kept.length > 0)) {
      return '';
    }
    const all = files.every((file) => file.contents.length === 0);
    return `이 기록${all ? '은' : '의 일부는'} 브라우저의 ${KEPT_PLACE}에서 읽었습니다.`;
  };

  const save = (blob, name) => {
    const url = URL.createObjectURL(blob);
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  };

  const downloadStatus = element('download-status');
  const download = async () => {
    let read;
    try {
      read = await readStoredFiles();
    } catch {
      read = { stored: false, files: [] };
    }
    const { files } = read;
    if (files.length === 0) {
      downloadStatus.textContent = read.stored ? '아직 저장된 기록이 없습니다.' :
        '기록을 읽지 못했습니다.';
      return;
    }
    // A player's files are named after the player's id, never the name.
    for (const file of files) {
      save(new Blob([file.contents, file.kept], { type: 'text/csv;charset=utf-8' }),
        file.player === '' ? file.name : `${file.player}_${file.name}`);
    }
    const notice = keptNotice(files);
    downloadStatus.textContent = `기록 파일을 내려받았습니다.${notice ? ` ${notice}` : ''}`;
  };
  element('download-button').addEventListener('click', download);

  // The records dialog: the page's own, drawn by the records view from the stored files, read
  // afresh at each opening. Closing it (its button or Esc) gives the keys back to the game,
  // where Space starts it from the menu.
  const recordsDialog = element('records-dialog');
  const recordsContent = element('records-content');
  const exportStatus = element('records-export-status');

  const showError = () => {
    const message = document.createElement('p');
    message.className = 'records-error';
    message.textContent = '기록을 읽지 못했습니다. 페이지를 새로 고친 뒤 다시 열어 주세요.';
    recordsContent.replaceChildren(message);
  };
  const decoded = (bytes) => {
    try {
      return new TextDecoder().decode(bytes);
    } catch {
      return '';
    }
  };

  // The records view and its styles, which only this dialog needs, are asked for at its first
  // opening (the service worker keeps them for a page opened offline). A failed load is tried
  // again at the next opening.
  let viewLoading = null;
  const loaded = (node) => new Promise((resolve, reject) => {
    node.addEventListener('load', resolve);
    node.addEventListener('error', () => {
      node.remove();
      reject(new Error(`${node.href || node.src} did not load`));
    });
    document.head.append(node);
  });
  // With the view come the questions the answers name, the export's archive and the players'
  // list's reader, unless the page has that already.
  const VIEW_SCRIPTS = ['records_view.js', 'record_items.js', 'records_zip.js'];
  const loadView = () => {
    if (viewLoading === null) {
      const styles = Object.assign(document.createElement('link'),
        { rel: 'stylesheet', href: 'records.css' });
      const scripts = [...VIEW_SCRIPTS, ...(window.SeulgiPlayers ? [] : ['players_text.js'])]
        .filter((src) => document.querySelector(`script[src="${src}"]`) === null)
        .map((src) => Object.assign(document.createElement('script'), { src }));
      viewLoading = Promise.all([loaded(styles), ...scripts.map(loaded)]).catch((error) => {
        viewLoading = null;
        throw error;
      });
    }
    return viewLoading;
  };

  // The shown files' rows, each player's in this order: the game's and the practice's sessions
  // and the answers. With rows in both places, each session says which it came from.
  const showRecords = (files) => {
    const records = window.SeulgiRecords;
    const names = Object.values(records.FILE_NAMES);
    const shown = files.filter((f) => names.includes(f.name))
      .sort((a, b) => (a.player < b.player ? -1 : a.player > b.player ? 1 :
        names.indexOf(a.name) - names.indexOf(b.name)));
    const input = shown.flatMap((file) => {
      const kind = records.kindOfFile(file.name);
      return [[file.contents, STORED_PLACE], [file.kept, KEPT_PLACE]]
        .filter(([bytes]) => bytes.length > 0)
        .map(([bytes, place]) => ({ text: decoded(bytes), place, kind, player: file.player }));
    });
    records.render(recordsContent, input, { printButton: true, notice: keptNotice(shown),
      players: storedPlayers().players, items: window.SeulgiRecordItems });
  };

  const openRecords = async () => {
    if (recordsDialog.open) {
      return;
    }
    recordsContent.replaceChildren();
    exportStatus.textContent = '';
    document.body.classList.add('records-open');
    recordsDialog.showModal();
    recordsDialog.scrollTop = 0;
    element('records-close').focus({ preventScroll: true });
    const [view, read] = await Promise.all([
      loadView().then(() => true, () => false),
      readStoredFiles(true).catch(() => ({ stored: false, files: [] })),
    ]);
    if (recordsDialog.open) {
      if (view && (read.stored || read.files.length > 0)) {
        showRecords(read.files);
      } else {
        showError();
      }
    }
  };
  const closeRecords = () => {
    if (recordsDialog.open) {
      recordsDialog.close();
    }
  };
  recordsDialog.addEventListener('close', () => {
    document.body.classList.remove('records-open');
    SeulgiCanvas.focus();
  });
  // Keys pressed in the dialog are its own: the game, which listens on the document, gets none.
  recordsDialog.addEventListener('keydown', (event) => {
    event.stopPropagation();
  });
  recordsDialog.addEventListener('keyup', (event) => {
    event.stopPropagation();
  });
  // "모두 내보내기": one archive of every player's files for a clinician, the players' list
  // (players.txt) and, per player, `<id>/<file>`, the files from before there were players in a
  // folder of their own. No entry's name comes from a player's name.
  const OLDER_FOLDER = '이전 기록';
  // A folder's or file's name as the archive takes it, so that no entry leaves the archive.
  const SAFE_PART = /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/;

  const practiceState = (player) => {
    try {
      return localStorage.getItem(player === '' ? PRACTICE_KEY : `${PRACTICE_KEY}:${player}`);
    } catch {
      return null;
    }
  };

  const archiveEntries = (files, list) => {
    const encoder = new TextEncoder();
    const order = list.players.map((p) => p.id);
    const rank = (player) => (player === '' ? Infinity : order.includes(player) ?
      order.indexOf(player) : order.length);
    const players = [...new Set(files.map((f) => f.player))]
      .filter((player) => player === '' || SAFE_PART.test(player))
      .sort((a, b) => rank(a) - rank(b) || (a < b ? -1 : a > b ? 1 : 0));
    const entries = [{ name: 'players.txt', bytes: encoder.encode(SeulgiPlayers.format(list)) }];
    for (const player of players) {
      const folder = player === '' ? OLDER_FOLDER : player;
      for (const file of files.filter((f) => f.player === player && SAFE_PART.test(f.name))) {
        const bytes = new Uint8Array(file.contents.length + file.kept.length);
        bytes.set(file.contents);
        bytes.set(file.kept, file.contents.length);
        entries.push({ name: `${folder}/${file.name}`, bytes });
      }
      const practice = practiceState(player);
      if (typeof practice === 'string') {
        entries.push({ name: `${folder}/practice.txt`, bytes: encoder.encode(practice) });
      }
    }
    return entries;
  };

  const exportAll = async () => {
    exportStatus.textContent = '기록을 모으는 중입니다.';
    try {
      const [, read] = await Promise.all([loadView(), readStoredFiles(true, true)]);
      const entries = archiveEntries(read.files, storedPlayers());
      const now = new Date();
      const day = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, '0')}-` +
        String(now.getDate()).padStart(2, '0');
      save(new Blob([SeulgiZip.make(entries, now)], { type: 'application/zip' }),
        `seulgigotgan-records-${day}.zip`);
      exportStatus.textContent = `기록 파일 ${entries.length - 1}개와 사람 목록을 한 파일로 ` +
        '내려받았습니다.';
    } catch {
      exportStatus.textContent = '기록을 내보내지 못했습니다. 페이지를 새로 고친 뒤 다시 해 주세요.';
    }
  };
  element('records-export').addEventListener('click', exportAll);

  element('records-button').addEventListener('click', openRecords);
  element('records-close').addEventListener('click', closeRecords);

  window.SeulgiRecordsDialog = { isOpen: () => recordsDialog.open };
})();
