'use strict';
// The session rows for a carer: the footer's download and the menu's records dialog, both read
// afresh from where the rows were kept (SeulgiSessionStore: IndexedDB, and localStorage where the
// browser refused IndexedDB or did not confirm an append), so that they hold every tab's rows and
// work also when the game's module did not load.
(() => {
  // What the page knows of the game, from content.js (made from game/content/ at build time).
  const facts = {
    // The session file the records dialog shows, when several are stored.
    sessionFile: SeulgiContent.sessionFile,
  };

  // Where rows were kept, as the records say it.
  const STORED_PLACE = '브라우저 저장소(IndexedDB)';
  const KEPT_PLACE = '보조 저장 공간(localStorage)';

  const element = (id) => document.getElementById(id);

  // The stored session files that hold anything, as { name, contents, kept } (the rows IndexedDB
  // holds, and those only localStorage holds), and whether IndexedDB could be read at all.
  const readSessionFiles = async () => {
    const { files, stored } = await SeulgiSessionStore.readEverywhere();
    return {
      stored,
      files: files.filter((file) => /_sessions\.csv$/.test(file.name) &&
        file.contents.length + file.kept.length > 0),
    };
  };

  // What tells the reader that rows came from localStorage, or '' when none did.
  const keptNotice = (files) => {
    if (!files.some((file) => file.kept.length > 0)) {
      return '';
    }
    const all = files.every((file) => file.contents.length === 0);
    return `이 기록${all ? '은' : '의 일부는'} 브라우저의 ${KEPT_PLACE}에서 읽었습니다.`;
  };

  const downloadStatus = element('download-status');
  const download = async () => {
    let read;
    try {
      read = await readSessionFiles();
    } catch {
      read = { stored: false, files: [] };
    }
    const { files } = read;
    if (files.length === 0) {
      downloadStatus.textContent = read.stored ? '아직 저장된 기록이 없습니다.' :
        '기록을 읽지 못했습니다.';
      return;
    }
    for (const file of files) {
      const url = URL.createObjectURL(new Blob([file.contents, file.kept],
        { type: 'text/csv;charset=utf-8' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = file.name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    }
    const notice = keptNotice(files);
    downloadStatus.textContent = `기록 파일을 내려받았습니다.${notice ? ` ${notice}` : ''}`;
  };
  element('download-button').addEventListener('click', download);

  // The records dialog: the page's own, drawn by the records view from the stored session file,
  // read afresh at each opening. Closing it (its button or Esc) gives the keys back to the game,
  // where Space starts it from the menu.
  const recordsDialog = element('records-dialog');
  const recordsContent = element('records-content');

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
  // The records view's script, asked for at the first opening: the menu needs none of it. A
  // failed load is asked for again at the next opening.
  let recordsView = null;
  const loadRecordsView = () => {
    recordsView ??= new Promise((resolve) => {
      const script = document.createElement('script');
      script.src = 'records_view.js';
      script.addEventListener('load', () => resolve(window.SeulgiRecords ?? null));
      script.addEventListener('error', () => {
        script.remove();
        recordsView = null;
        resolve(null);
      });
      document.head.appendChild(script);
    });
    return recordsView;
  };

  // The shown file's rows: with rows in both places, each session says which it came from.
  const showRecords = (view, files) => {
    if (!view) {
      showError();
      return;
    }
    const file = files.find((f) => f.name === facts.sessionFile) || files[0];
    const places = file ? [[file.contents, STORED_PLACE], [file.kept, KEPT_PLACE]]
      .filter(([bytes]) => bytes.length > 0) : [];
    const input = places.length > 1 ?
      places.map(([bytes, place]) => ({ text: decoded(bytes), place })) :
      decoded(places.length > 0 ? places[0][0] : new Uint8Array(0));
    view.render(recordsContent, input,
      { printButton: true, notice: keptNotice(file ? [file] : []) });
  };

  const openRecords = async () => {
    if (recordsDialog.open) {
      return;
    }
    recordsContent.replaceChildren();
    document.body.classList.add('records-open');
    recordsDialog.showModal();
    recordsDialog.scrollTop = 0;
    element('records-close').focus({ preventScroll: true });
    const [read, view] = await Promise.all([
      readSessionFiles().catch(() => ({ stored: false, files: [] })),
      loadRecordsView(),
    ]);
    if (recordsDialog.open) {
      if (read.stored || read.files.length > 0) {
        showRecords(view, read.files);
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
  element('records-button').addEventListener('click', openRecords);
  element('records-close').addEventListener('click', closeRecords);

  window.SeulgiRecordsDialog = { isOpen: () => recordsDialog.open };
})();
