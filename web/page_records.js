'use strict';
// The session rows for a carer: the footer's download and the menu's records dialog, both read
// afresh from where the rows were kept (SeulgiSessionStore: IndexedDB, and localStorage where the
// browser refused IndexedDB or did not confirm an append), so that they hold every tab's rows and
// work also when the game's module did not load.
(() => {
  // Where rows were kept, as the records say it.
  const STORED_PLACE = '브라우저 저장소(IndexedDB)';
  const KEPT_PLACE = '보조 저장 공간(localStorage)';

  const element = (id) => document.getElementById(id);

  // The stored files that hold anything, as { name, contents, kept } (the rows IndexedDB holds,
  // and those only localStorage holds), and whether IndexedDB could be read at all: the session
  // files, and with `answers` the answers file too.
  const readStoredFiles = async (answers = false) => {
    const { files, stored } = await SeulgiSessionStore.readEverywhere();
    return {
      stored,
      files: files.filter((file) => (/_sessions\.csv$/.test(file.name) ||
        (answers && file.name === 'answers.csv')) && file.contents.length + file.kept.length > 0),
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

  // The records dialog: the page's own, drawn by the records view from the stored files, read
  // afresh at each opening. Closing it (its button or Esc) gives the keys back to the game,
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
  const loadView = () => {
    if (viewLoading === null) {
      const styles = Object.assign(document.createElement('link'),
        { rel: 'stylesheet', href: 'records.css' });
      const script = Object.assign(document.createElement('script'), { src: 'records_view.js' });
      viewLoading = Promise.all([loaded(styles), loaded(script)]).catch((error) => {
        viewLoading = null;
        throw error;
      });
    }
    return viewLoading;
  };

  // The shown files' rows, in this order: the game's and the practice's sessions and the answers.
  // With rows in both places, each session says which it came from.
  const showRecords = (files) => {
    const records = window.SeulgiRecords;
    const shown = Object.values(records.FILE_NAMES)
      .map((name) => files.find((f) => f.name === name)).filter((f) => f !== undefined);
    const input = shown.flatMap((file) => {
      const kind = records.kindOfFile(file.name);
      return [[file.contents, STORED_PLACE], [file.kept, KEPT_PLACE]]
        .filter(([bytes]) => bytes.length > 0)
        .map(([bytes, place]) => ({ text: decoded(bytes), place, kind }));
    });
    records.render(recordsContent, input, { printButton: true, notice: keptNotice(shown) });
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
  element('records-button').addEventListener('click', openRecords);
  element('records-close').addEventListener('click', closeRecords);

  window.SeulgiRecordsDialog = { isOpen: () => recordsDialog.open };
})();
