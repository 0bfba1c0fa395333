// The session files as the browser's IndexedDB holds them: one layout, for the game's module
// (which gets this file with --pre-js) and for the page's download and records dialog alike.
// Each write of the game's logger is a record of its own, appended in one transaction, so that a
// write costs the same however many rows are stored, and no tab ever writes another tab's rows
// back. A file is what an earlier build stored of it (IDBFS: one entry per file) followed by its
// records in the order they landed.
(() => {
  'use strict';

  const DATABASE = 'seulgigotgan-sessions';
  const VERSION = 1;
  const STORE = 'appends';
  // Indexes of the store: a file's records, and an append by its id (so that one tried twice
  // lands once).
  const BY_FILE = 'file';
  const BY_ID = 'id';

  // Earlier builds mounted the session folder on IDBFS: a database named after the folder, and in
  // it one entry { contents, mode, timestamp } per file, keyed by the file's path.
  const LEGACY_DATABASE = '/session_logs';
  const LEGACY_STORE = 'FILE_DATA';
  const LEGACY_FOLDER = '/session_logs/';
  const FILE_TYPE = 0o170000;
  const REGULAR_FILE = 0o100000;

  // Where the game's module keeps the appends IndexedDB has not confirmed (all of them where the
  // browser refuses the page IndexedDB, as some private windows do): localStorage, which is
  // written at once, one key each, { id, file, header, rows, at }, `file` the path in the module's
  // folder, `at` the time it was kept (rising within a tab: localStorage gives its keys in no
  // order of their own) and the rest text. Earlier versions kept one key, the unsaved end of each
  // file after its offset, and no time.
  const KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
  const OLD_KEPT_KEY = 'seulgigotganUnsavedSessionRows';

  const EMPTY = new Uint8Array(0);

  const result = (request) => new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });

  const joinBytes = (parts) => {
    const joined = new Uint8Array(parts.reduce((length, part) => length + part.length, 0));
    let at = 0;
    for (const part of parts) {
      joined.set(part, at);
      at += part.length;
    }
    return joined;
  };

  const bytesOf = (value) => {
    if (ArrayBuffer.isView(value)) {
      return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    }
    return value instanceof ArrayBuffer ? new Uint8Array(value) : null;
  };

  // Opens a database, at `version` when given. With `upgrade` it is made (or brought to VERSION)
  // when needed; without, a database that is not there (or older than `version`), or a browser
  // that keeps none for the page, is none (null) and nothing is made.
  const openDatabase = (name, upgrade, version = upgrade ? VERSION : undefined) =>
    new Promise((resolve, reject) => {
      let request;
      try {
        request = version ? indexedDB.open(name, version) : indexedDB.open(name);
      } catch (error) {
        if (upgrade) {
          reject(error);
        } else {
          resolve(null);
        }
        return;
      }
      request.onupgradeneeded = () => {
        if (upgrade) {
          upgrade(request.result);
        } else {
          request.transaction.abort();
        }
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = (event) => {
        event.preventDefault();
        if (request.error && request.error.name === 'AbortError') {
          resolve(null);
        } else {
          reject(request.error);
        }
      };
    });

  // This build's database, made when missing: what the game's module appends to.
  const openAppends = () => openDatabase(DATABASE, (db) => {
    const store = db.createObjectStore(STORE, { autoIncrement: true });
    store.createIndex(BY_FILE, 'file');
    store.createIndex(BY_ID, 'id', { unique: true });
  });
  // This build's database where it is there already, or null; makes none.
  const openStoredAppends = () => openDatabase(DATABASE, null, VERSION);

  // An earlier build's entry as a session file ({ name, contents, appended }), or null for an
  // entry that is none: the folder itself, a device, a key outside the folder, contents that are
  // not bytes. Those are left in the store as they are.
  const legacyFile = (key, entry) => {
    if (typeof key !== 'string' || !key.startsWith(LEGACY_FOLDER) || !entry ||
        typeof entry !== 'object' || typeof entry.mode !== 'number' ||
        (entry.mode & FILE_TYPE) !== REGULAR_FILE) {
      return null;
    }
    const name = key.slice(LEGACY_FOLDER.length);
    const contents = bytesOf(entry.contents);
    if (name === '' || name.includes('/') || !contents) {
      return null;
    }
    return { name, contents, appended: Array.isArray(entry.appended) ? entry.appended : [] };
  };

  // The values of the store `storeName` of the database `name` (and their keys, when `withKeys`),
  // or none when the database or the store is not there; makes no database.
  const readAll = async (name, storeName, withKeys) => {
    const db = await openDatabase(name, null);
    if (!db) {
      return { keys: [], values: [] };
    }
    try {
      if (!db.objectStoreNames.contains(storeName)) {
        return { keys: [], values: [] };
      }
      const store = db.transaction(storeName, 'readonly').objectStore(storeName);
      const [keys, values] = await Promise.all([withKeys ? result(store.getAllKeys()) : [],
        result(store.getAll())]);
      return { keys, values };
    } finally {
      db.close();
    }
  };

  // What earlier builds stored, as a map from file name to legacyFile's record.
  const readLegacy = async () => {
    const files = new Map();
    const { keys, values } = await readAll(LEGACY_DATABASE, LEGACY_STORE, true);
    keys.forEach((key, i) => {
      const file = legacyFile(key, values[i]);
      if (file) {
        files.set(file.name, file);
      }
    });
    return files;
  };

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

  // The appends kept in localStorage for files of `folder` (a path ending in '/'), as
  // { key, id, file, header, rows, at }, `file` the name in the folder and `header` and `rows`
  // bytes, in the order they were kept (those kept without a time first, at -Infinity). With
  // `removeOthers`, entries that are no such piece are removed.
  const readKept = (folder, removeOthers) => {
    const encoder = new TextEncoder();
    const pieces = [];
    const take = (key, piece) => {
      if (piece && typeof piece.file === 'string' && typeof piece.rows === 'string' &&
          piece.file.startsWith(folder)) {
        pieces.push({
          key,
          id: String(piece.id),
          file: piece.file.slice(folder.length),
          header: encoder.encode(typeof piece.header === 'string' ? piece.header : ''),
          rows: encoder.encode(piece.rows),
          at: Number.isFinite(piece.at) ? piece.at : -Infinity,
        });
      } else if (removeOthers) {
        localStorage.removeItem(key);
      }
    };
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      if (key && key.startsWith(KEPT_PREFIX)) {
        try {
          take(key, JSON.parse(localStorage.getItem(key)));
        } catch {
          take(key, null);
        }
      }
    }
    try {
      const old = JSON.parse(localStorage.getItem(OLD_KEPT_KEY)) || {};
      for (const file of Object.keys(old)) {
        const kept = old[file];
        const rows = kept && typeof kept.rows === 'string' ? kept.rows : '';
        const headerEnd = Number(kept.offset) === 0 ? rows.indexOf('\n') + 1 : 0;
        take(OLD_KEPT_KEY, { id: `kept-${file}`, file, header: rows.slice(0, headerEnd),
          rows: rows.slice(headerEnd) });
      }
    } catch {
      if (removeOthers) {
        localStorage.removeItem(OLD_KEPT_KEY);
      }
    }
    // A stable sort: pieces of the same time stay in the order read.
    pieces.sort((a, b) => (a.at === b.at ? 0 : a.at - b.at));
    return pieces;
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

  // The names of the files that have records in `db` (a database from openAppends).
  const storedNames = (db) => new Promise((resolve, reject) => {
    const names = [];
    const request = db.transaction(STORE, 'readonly').objectStore(STORE).index(BY_FILE)
      .openKeyCursor(null, 'nextunique');
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) {
        resolve(names);
        return;
      }
      if (typeof cursor.key === 'string') {
        names.push(cursor.key);
      }
      cursor.continue();
    };
    request.onerror = () => reject(request.error);
  });

  // One file's bytes: `earlier` (what an earlier build stored of it), then its records in `db` (a
  // database from openAppends) in the order they landed.
  const readStored = (db, name, earlier) => new Promise((resolve, reject) => {
    const request = db.transaction(STORE, 'readonly').objectStore(STORE).index(BY_FILE)
      .getAll(name);
    request.onsuccess = () => resolve(joinBytes([earlier,
      ...request.result.map((record) => (record ? bytesOf(record.bytes) : null))
        .filter((bytes) => bytes !== null)]));
    request.onerror = () => reject(request.error);
  });

  // Appends `piece` ({ id, file, header, rows }, the last two bytes) to `db` in one transaction,
  // begun before this returns. The header goes in only while the file has nothing stored: not
  // when `storedBefore` (an earlier build holds the file) and not when another tab's append landed
  // first. Resolves once the piece is stored (or was already), rejects when the append failed.
  const append = (db, piece, storedBefore) => new Promise((resolve, reject) => {
    const transaction = db.transaction(STORE, 'readwrite');
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error);
    const store = transaction.objectStore(STORE);
    store.index(BY_ID).getKey(piece.id).onsuccess = (landed) => {
      if (landed.target.result !== undefined) {
        return;
      }
      store.index(BY_FILE).getKey(piece.file).onsuccess = (earlier) => {
        const header = storedBefore || earlier.target.result !== undefined ? EMPTY : piece.header;
        store.add({ file: piece.file, id: piece.id, bytes: joinBytes([header, piece.rows]) });
        // Committed at once, not when the page next idles: the page may be going away.
        if (transaction.commit) {
          transaction.commit();
        }
      };
    };
  });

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
    // Object.assign, not a spread: emscripten's optimiser, which reads this file too, takes none.
    return { files: [...files.entries()].map(([path, file]) => Object.assign(file, placeOf(path))),
      stored };
  };

  // This build's database opened where it is there already (only the module makes it, so that a
  // page whose module did not load stores nothing), and an earlier build's entries read, as soon
  // as the first copy of this script runs (the page's), so that both go on while the module
  // downloads and compiles; the module's copy, which runs later and finds them here, takes them
  // over once. Meanwhile the connection gives way to a newer build's layout as the module's does.
  const OPENING = '__seulgiSessionStoreOpening';
  const watched = (opening, db) => {
    if (db) {
      db.onversionchange = () => {
        db.close();
        opening.closed = true;
      };
    }
    return db;
  };
  const startOpening = () => {
    const opening = { closed: false, legacy: readLegacy() };
    opening.appends = openStoredAppends().then((db) => watched(opening, db));
    // Their failures are the taker's to see, not unhandled meanwhile.
    opening.legacy.catch(() => {});
    opening.appends.catch(() => {});
    return opening;
  };
  if (!(OPENING in globalThis)) {
    globalThis[OPENING] = startOpening();
  }

  // Once the module has loaded, before its program starts, the database is made where the page
  // found none (or lost it to a newer layout), so that the making goes on while the program
  // starts. The making is asked for at once, while the page's open may still be telling; where
  // that open has the database after all, the second connection is closed.
  const makeOpening = () => {
    const opening = globalThis[OPENING];
    if (!opening) {
      return;
    }
    const making = openAppends();
    making.catch(() => {});
    const spare = () => making.then((made) => made.close(), () => {});
    opening.appends = opening.appends.then((db) => {
      if (db && !opening.closed) {
        spare();
        return db;
      }
      return making.then((made) => {
        opening.closed = false;
        return watched(opening, made);
      });
    }, (error) => {
      spare();
      throw error;
    });
    opening.appends.catch(() => {});
  };

  // [the database, what earlier builds stored], as openAppends and readLegacy give them: what the
  // first copy started, the first time (made now where it was not there), and afresh after.
  const takeOpening = () => {
    const opening = globalThis[OPENING];
    globalThis[OPENING] = null;
    if (!opening) {
      return [openAppends(), readLegacy()];
    }
    return [opening.appends.then((db) => (db && !opening.closed ? db : openAppends())),
      opening.legacy];
  };

  globalThis.SeulgiSessionStore = {
    KEPT_PREFIX, openAppends, readLegacy, makeOpening, takeOpening, readKept, storedNames,
    readStored, append, readFiles, readEverywhere,
  };

  // Moves every file of the folder `from` (a player's id) into the folder `to` (a path such as
  // `removed/p1`): its records in IndexedDB, in one transaction, and the appends kept for it in
  // localStorage. Nothing is deleted. Makes no database where there is none. (No object spread:
  // the module's build reads this file with an older parser.)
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
  globalThis.SeulgiSessionStore.moveFolder = moveFolder;
})();
