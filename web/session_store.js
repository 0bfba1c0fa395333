// The session files as the browser's IndexedDB holds them: one layout, for the game's module
// (which uses the page's copy of this script, or on a page without one loads it from beside its
// own script) and for the page's download and records dialog alike (which read the stored files
// through web/session_files.js).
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
          // Known to be missing now, not only once the abort has been told.
          request.transaction.abort();
          resolve(null);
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

  // This build's database opened where it is there already (only the module makes it, so that a
  // page whose module did not load stores nothing), and an earlier build's entries read, as soon
  // as this script first runs (on the game's page, before the module has arrived), so that both go
  // on while the module downloads and compiles; the module takes them over once. Meanwhile the
  // connection gives way to a newer build's layout as the module's does.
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
    // Whether this first look found anything stored, IndexedDB's or an earlier build's: the
    // module's making of the database, which takes over `appends`, changes nothing of it.
    opening.found = Promise.all([opening.appends, opening.legacy])
      .then(([db, legacy]) => db !== null || legacy.size > 0);
    // Their failures are the taker's to see, not unhandled meanwhile.
    opening.legacy.catch(() => {});
    opening.appends.catch(() => {});
    opening.found.catch(() => {});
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

  // [the database, what earlier builds stored, whether the first look found anything stored], the
  // first two as openAppends and readLegacy give them: what the first copy started, the first time
  // (made now where it was not there), and afresh after, when nothing is known of the third.
  const takeOpening = () => {
    const opening = globalThis[OPENING];
    globalThis[OPENING] = null;
    if (!opening) {
      return [openAppends(), readLegacy(), Promise.resolve(true)];
    }
    return [opening.appends.then((db) => (db && !opening.closed ? db : openAppends())),
      opening.legacy, opening.found];
  };

  // What the module uses, and the pieces the page's join of the stored files builds on
  // (web/session_files.js); a copy that runs again keeps what that join added.
  globalThis.SeulgiSessionStore = Object.assign(globalThis.SeulgiSessionStore || {}, {
    KEPT_PREFIX, openAppends, readLegacy, makeOpening, takeOpening, readKept, storedNames,
    readStored, append,
    DATABASE, STORE, LEGACY_FOLDER, EMPTY, joinBytes, bytesOf, readAll, openStoredAppends,
  });
})();
