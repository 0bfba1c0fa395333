'use strict';
// The session rows for a carer: the footer's download and the menu's records dialog, both read
// afresh from IndexedDB (SeulgiSessionStore), so that they hold every tab's rows and work also
// when the game's module did not load.
(() => {
  // What the page knows of the game, from content.js (made from game/content/ at build time).
  const facts = {
    // The session file the records dialog shows, when several are stored.
    sessionFile: SeulgiContent.sessionFile,
  };

  const element = (id) => document.getElementById(id);

  // The stored session files that hold anything, as { name, contents }.
  const readSessionFiles = async () => (await SeulgiSessionStore.readFiles())
    .filter((file) => /_sessions\.csv$/.test(file.name) && file.contents.length > 0);

  const downloadStatus = element('download-status');
  const download = async () => {
    let files;
    try {
      files = await readSessionFiles();
    } catch {
      downloadStatus.textContent = '기록을 읽지 못했습니다.';
      return;
    }
    if (files.length === 0) {
      downloadStatus.textContent = '아직 저장된 기록이 없습니다.';
      return;
    }
    for (const file of files) {
      const url = URL.createObjectURL(new Blob([file.contents], { type: 'text/csv;charset=utf-8' }));
      const link = document.createElement('a');
      link.href = url;
      link.download = file.name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    }
    downloadStatus.textContent = '기록 파일을 내려받았습니다.';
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
  const showRecords = (files) => {
    if (!window.SeulgiRecords) {
      showError();
      return;
    }
    const file = files.find((f) => f.name === facts.sessionFile) || files[0];
    let text = '';
    if (file) {
      try {
        text = new TextDecoder().decode(file.contents);
      } catch {
        text = '';
      }
    }
    window.SeulgiRecords.render(recordsContent, text, { printButton: true });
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
    let files;
    try {
      files = await readSessionFiles();
    } catch {
      files = null;
    }
    if (recordsDialog.open) {
      if (files) {
        showRecords(files);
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
