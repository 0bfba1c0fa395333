// Every stored session file for the page's download, records and players' dialogs: IndexedDB's
// files joined with the rows only localStorage holds, and a removed player's folder moved aside.
// The page alone needs these, so the module, which uses web/session_store.js, goes without them.
(() => {
  'use strict';

  const {
    DATABASE, STORE, LEGACY_FOLDER, KEPT_PREFIX, EMPTY, joinBytes, bytesOf, readAll, readLegacy,
    readKept, openStoredAppends,
  } = SeulgiSessionStore;

  // The records of this build's store as a map from file name to their bytes, in the order they
  // landed (a record that is not { file, bytes } is left out), and the ids of all.
  const readAppends = async () => {
    const files = new Map();
    const ids = new Set();
    const { values } = await readAll(DATABASE, STORE, false);
    for (const record of values) {
      if (record && record.id !== undefined) {
        ids.add(record.id);
      }
      const bytes = record && typeof record.file === 'string' ? bytesOf(record.bytes) : null;
      if (!bytes) {
        continue;
      }
      if (!files.has(record.file)) {
        files.set(record.file, []);
      }
      files.get(record.file).push(bytes);
    }
    return { files, ids };
  };

  // Whether a kept piece reached IndexedDB after all: this build's store holds its id, or an
  // earlier build's entry for its file names it and holds its rows.
  const landed = (piece, legacy, appendIds) => {
    if (appendIds.has(piece.id)) {
      return true;
    }
    const file = legacy.get(piece.file);
    const decoder = new TextDecoder();
    return Boolean(file) && file.appended.includes(piece.id) &&
      decoder.decode(file.contents).includes(decoder.decode(piece.rows));
  };

  // The session files IndexedDB holds as { name, contents }: what an earlier build stored of
  // each, then its records in order.
  const storedFiles = (legacy, appends) => {
    const names = new Set([...legacy.keys(), ...appends.keys()]);
    return [...names].map((name) => ({
      name,
      contents: joinBytes([legacy.has(name) ? legacy.get(name).contents : EMPTY,
        ...(appends.get(name) || [])]),
    }));
  };

  // Every stored session file as { name, contents }. Makes no database where there is none.
  const readFiles = async () => {
    const [legacy, appends] = await Promise.all([readLegacy(), readAppends()]);
    return storedFiles(legacy, appends.files);
  };

  // A players' folder aside, where a removed player's files are kept.
  const REMOVED_FOLDER = 'removed';

  // Where a file of the session folder is, by its path there: its name, its folder ('' for the
  // folder itself) and the player it belongs to: a player's folder is named by the player's id;
  // '' is for the files kept before there were players, null for the removed players' and any
  // deeper.
  const placeOf = (path) => {
    const slash = path.lastIndexOf('/');
    const folder = slash < 0 ? '' : path.slice(0, slash);
    const player = folder === '' || (!folder.includes('/') && folder !== REMOVED_FOLDER) ?
      folder : null;
    return { name: path.slice(slash + 1), folder, player };
  };

  // Every session file wherever its rows were kept: { files, stored }, each file
  // { name, folder, player, contents, kept } (placeOf's place) with `contents` what IndexedDB
  // holds and `kept` the rows only localStorage holds (a piece's header only where nothing comes
  // before it); `stored` is false when IndexedDB could not be read. Makes no database and changes
  // no key.
  const readEverywhere = async () => {
    let read = [new Map(), { files: new Map(), ids: new Set() }];
    let stored = true;
    try {
      read = await Promise.all([readLegacy(), readAppends()]);
    } catch {
      stored = false;
    }
    const legacy = read[0];
    const appends = read[1];
    const files = new Map(storedFiles(legacy, appends.files)
      .map((file) => [file.name, { name: file.name, contents: file.contents, kept: EMPTY }]));
    let pieces = [];
    try {
      pieces = readKept(LEGACY_FOLDER, false);
    } catch {
      // A page that may not use localStorage has nothing kept there.
    }
    for (const piece of pieces) {
      if (piece.file === '' || landed(piece, legacy, appends.ids)) {
        continue;
      }
      const file = files.get(piece.file) || { name: piece.file, contents: EMPTY, kept: EMPTY };
      const empty = file.contents.length === 0 && file.kept.length === 0;
      file.kept = joinBytes([file.kept, empty ? piece.header : EMPTY, piece.rows]);
      files.set(piece.file, file);
    }
    return { files: [...files.entries()].map(([path, file]) => Object.assign(file, placeOf(path))),
      stored };
  };

  // Moves every file of the folder `from` (a player's id) into the folder `to` (a path such as
  // `removed/p1`): its records in IndexedDB, in one transaction, and the appends kept for it in
  // localStorage. Nothing is deleted. Makes no database where there is none.
  const moveFolder = async (from, to) => {
    const prefix = `${from}/`;
    const db = await openStoredAppends();
    if (db) {
      try {
        await new Promise((resolve, reject) => {
          const transaction = db.transaction(STORE, 'readwrite');
          transaction.oncomplete = () => resolve();
          transaction.onabort = () => reject(transaction.error);
          const request = transaction.objectStore(STORE).openCursor();
          request.onsuccess = () => {
            const cursor = request.result;
            if (!cursor) {
              return;
            }
            const record = cursor.value;
            if (record && typeof record.file === 'string' && record.file.startsWith(prefix)) {
              cursor.update(Object.assign({}, record,
                { file: `${to}/${record.file.slice(prefix.length)}` }));
            }
            cursor.continue();
          };
        });
      } finally {
        db.close();
      }
    }
    const keptFrom = `${LEGACY_FOLDER}${prefix}`;
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      let piece = null;
      try {
        piece = key && key.startsWith(KEPT_PREFIX) ? JSON.parse(localStorage.getItem(key)) : null;
      } catch {
        // Not a piece: the module's next start removes it.
      }
      if (piece && typeof piece.file === 'string' && piece.file.startsWith(keptFrom)) {
        localStorage.setItem(key, JSON.stringify(Object.assign({}, piece,
          { file: `${LEGACY_FOLDER}${to}/${piece.file.slice(keptFrom.length)}` })));
      }
    }
  };
  Object.assign(SeulgiSessionStore, { readFiles, readEverywhere, moveFolder });
})();
