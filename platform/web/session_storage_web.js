'use strict';
// The browser build's session storage (session_storage_web.hpp). Several tabs may run the game at
// once, each with its own copy of the session folder in memory, so no tab writes its copy back:
// each write of the logger is handed over as the bytes it wrote and appended as a record of its
// own by SeulgiSessionStore (web/session_store.js), which owns the IndexedDB layout: the page's
// own copy of it, or, on a page without one, the copy beside the module's script, which the
// module loads before its program starts. IndexedDB runs the appends one after another, so every
// tab's rows are kept, in the order they landed.
//
// A reload or a navigation still cuts off about half of the appends begun while leaving, so those
// not confirmed are also kept in localStorage (written synchronously), one key each, in the
// layout of SeulgiSessionStore; the next start appends them, unless IndexedDB holds them already,
// before the game starts. Where there is no IndexedDB, each append is kept there at once.
//
// emscripten copies each function into the module by its source text, so what they share is the
// library object SessionStorage; the C functions are function expressions, as emscripten renames
// them by their leading `function`.
mergeInto(LibraryManager.library, {
  // The database is made (where there is none) as soon as the module has loaded, not when the
  // program asks for it, and the game's first frame runs as soon as the stored files are known:
  // where the page's first look found nothing stored, before the database is open, as the
  // game's folder in memory is then already what the stored files would make it.
  $SessionStorage__deps: ['$FrameLoop', '$SessionFiles'],
  $SessionStorage__postset: 'SessionStorage.loadStore();',
  $SessionStorage: {
    // The page's store, or on a page without one (the module alone beside its files) the one
    // beside the module's script, loaded while the .wasm downloads and holding the program's
    // start until it has run; where it cannot be loaded the rows stay in memory only.
    loadStore: () => {
      addOnPreRun(() => {
        if (globalThis.SeulgiSessionStore) {
          SeulgiSessionStore.makeOpening();
        }
      });
      if (globalThis.SeulgiSessionStore) {
        return;
      }
      addRunDependency('session_store.js');
      const script = document.createElement('script');
      script.src = locateFile('session_store.js');
      script.onload = script.onerror = () => removeRunDependency('session_store.js');
      document.head.append(script);
    },

    // This run's storage, also Module.sessionLogStorage for the browser tests: `ready` once the
    // kept rows are back and the stored files are known, `mayStart` once the game may start (at
    // `ready` or before), `busy` appends in flight.
    state: null,
    // The files put back with their stored bytes (the rest are empty marks): name -> most bytes.
    // Null until the first is named: emscripten writes this object out as source text, which
    // would turn a Map into a plain object.
    readBack: null,

    open: (directory) => {
      const state = {
        ready: false,
        mayStart: false,
        busy: 0,
        directory,
        db: null,
        // What earlier builds stored, by file name.
        legacy: new Map(),
        // Appends not confirmed yet, by id, oldest first.
        pending: new Map(),
      };
      SessionStorage.state = state;
      Module['sessionLogStorage'] = state;
      const start = () => {
        if (!state.mayStart) {
          state.mayStart = true;
          setTimeout(FrameLoop.now);
        }
      };
      let opened = Promise.resolve();
      if (globalThis.SeulgiSessionStore) {
        const [opening, earlier, found] = SeulgiSessionStore.takeOpening();
        // Rows kept at an earlier leave are stored files too, and go back before the game's own.
        found.then((any) => {
          if (!any && SeulgiSessionStore.readKept(`${directory}/`, false).length === 0) {
            start();
          }
        }, () => {});
        opened = Promise.allSettled([opening, earlier]).then(([appends, legacy]) => {
          if (appends.status === 'fulfilled') {
            state.db = appends.value;
            // A newer build's layout waits for no tab of this one; rows after it are kept aside.
            state.db.onversionchange = () => {
              state.db.close();
              state.db = null;
            };
          }
          if (legacy.status === 'fulfilled') {
            state.legacy = legacy.value;
          }
          return SessionStorage.restore();
        });
      }
      opened
        .then(() => SessionStorage.markStoredFiles())
        .catch(() => {
          // The game runs all the same; rows IndexedDB does not take are kept on leaving.
        })
        .finally(() => {
          state.ready = true;
          // The rows a game started early wrote meanwhile, in the order they were written.
          SessionStorage.sendPending();
          start();
        });
    },

    // A stored file is in the folder in memory as an empty file, so that the logger writes no
    // second header into it; the game never reads such a file back. A file it reads back holds its
    // stored bytes, when not too many (an earlier build's, then the appends that have landed), in
    // the top folder and in each player's alike.
    storedContents: async (name) => {
      const state = SessionStorage.state;
      const most = SessionStorage.readBack ?
        SessionStorage.readBack.get(name.slice(name.lastIndexOf('/') + 1)) : undefined;
      if (most === undefined || !state.db) {
        return new Uint8Array(0);
      }
      const earlier = state.legacy.has(name) ? state.legacy.get(name).contents : new Uint8Array(0);
      const contents = await SeulgiSessionStore.readStored(state.db, name, earlier);
      return contents.length <= most ? contents : new Uint8Array(0);
    },

    markStoredFiles: async () => {
      const state = SessionStorage.state;
      const names = new Set(state.legacy.keys());
      if (state.db) {
        for (const name of await SeulgiSessionStore.storedNames(state.db)) {
          names.add(name);
        }
      }
      for (const name of names) {
        if (SessionStorage.folderOf(name) === null) {
          continue;
        }
        try {
          SessionFiles.put(`${state.directory}/${name}`, await SessionStorage.storedContents(name));
        } catch {
          // A file whose bytes cannot be read back is not read by the game either.
        }
      }
    },

    // The folder a stored name is in: '' for the session folder itself, the player's id for a
    // player's folder; null for any other name (the files of removed players among them), which
    // the game never writes to.
    folderOf: (name) => {
      const parts = name.split('/');
      if (parts.length === 1) {
        return parts[0] === '' ? null : '';
      }
      const player = /^p(?:0|[1-9][0-9]*)$/;
      return parts.length === 2 && player.test(parts[0]) && parts[1] !== '' ? parts[0] : null;
    },

    // A time for each piece, later than the one before: the order its rows go back in.
    lastAt: 0,
    keptAt: () => {
      SessionStorage.lastAt = Math.max(Date.now(), SessionStorage.lastAt + 0.001);
      return SessionStorage.lastAt;
    },

    newId: () => {
      if (typeof crypto === 'object' && typeof crypto.randomUUID === 'function') {
        return crypto.randomUUID();
      }
      return `${Date.now().toString(36)}-${Math.random().toString(36).slice(2)}`;
    },

    // Appends `piece` through SeulgiSessionStore; resolves to whether it is stored now.
    send: (piece) => {
      const state = SessionStorage.state;
      if (!state.db) {
        return Promise.resolve(false);
      }
      piece.sending = true;
      state.busy += 1;
      let landing;
      try {
        landing = SeulgiSessionStore.append(state.db, piece, state.legacy.has(piece.file));
      } catch (error) {
        landing = Promise.reject(error);
      }
      return landing.then(() => true, () => false).then((stored) => {
        state.busy -= 1;
        piece.sending = false;
        if (stored) {
          state.pending.delete(piece.id);
        }
        return stored;
      });
    },

    // The bytes one write of the logger added to the file at `path`; with them, every earlier
    // append that has not landed yet is tried again, in order. A file is stored by its name in
    // the session folder (`<player id>/<name>` for a player's); one outside it is not stored.
    append: (path, header, rows) => {
      const state = SessionStorage.state;
      const folder = `${state.directory}/`;
      const file = path.startsWith(folder) ? path.slice(folder.length) : '';
      if (SessionStorage.folderOf(file) === null) {
        return;
      }
      const piece = { id: SessionStorage.newId(), file, header, rows, at: SessionStorage.keptAt(),
        sending: false, kept: false };
      state.pending.set(piece.id, piece);
      // Until the storage is ready the piece waits with those before it.
      if (state.ready) {
        SessionStorage.sendPending();
      }
    },

    sendPending: () => {
      const state = SessionStorage.state;
      state.pending.forEach((waiting) => {
        if (!waiting.sending) {
          SessionStorage.send(waiting);
        }
      });
      // Where the browser refuses IndexedDB, localStorage is the only place the rows can stay,
      // and the page's records read them there at once.
      if (!state.db) {
        SessionStorage.keep();
      }
    },

    // Each piece is written once: its key stays until its rows are in IndexedDB, so writing the
    // unconfirmed ones again at every append would cost each finish all the rows of the run.
    // Without the store there is no layout to keep them in.
    keep: () => {
      if (!globalThis.SeulgiSessionStore) {
        return;
      }
      const state = SessionStorage.state;
      const decoder = new TextDecoder();
      state.pending.forEach((piece) => {
        if (piece.kept) {
          return;
        }
        localStorage.setItem(SeulgiSessionStore.KEPT_PREFIX + piece.id, JSON.stringify({
          id: piece.id,
          file: `${state.directory}/${piece.file}`,
          header: decoder.decode(piece.header),
          rows: decoder.decode(piece.rows),
          at: piece.at,
        }));
        piece.kept = true;
      });
    },

    // The pieces kept at earlier leaves, in the order they were kept, as readKept gives them;
    // entries that are no such piece are removed.
    keptPieces: () => SeulgiSessionStore.readKept(`${SessionStorage.state.directory}/`, true),

    // Whether an earlier build's IDBFS entry got the piece it kept after all.
    landedBefore: (piece) => {
      const file = SessionStorage.state.legacy.get(piece.file);
      const decoder = new TextDecoder();
      return Boolean(file) && file.appended.includes(piece.id) &&
        decoder.decode(file.contents).includes(decoder.decode(piece.rows));
    },

    // The rows kept at an earlier leave, appended before the game starts; each leaves
    // localStorage once it is stored.
    restore: () => Promise.all(SessionStorage.keptPieces().map((piece) => {
      if (SessionStorage.landedBefore(piece)) {
        localStorage.removeItem(piece.key);
        return null;
      }
      return SessionStorage.send(piece).then((stored) => {
        if (stored) {
          localStorage.removeItem(piece.key);
        }
      });
    })),
  },

  seulgi_storage_read_back__deps: ['$SessionStorage'],
  seulgi_storage_read_back: function (file, mostBytes) {
    try {
      SessionStorage.readBack = SessionStorage.readBack || new Map();
      SessionStorage.readBack.set(UTF8ToString(file), mostBytes);
    } catch {
      // The file is marked empty like the others; the game then rebuilds from nothing.
    }
  },

  seulgi_storage_open__deps: ['$SessionStorage'],
  seulgi_storage_open: function (directory) {
    try {
      SessionStorage.open(UTF8ToString(directory));
    } catch {
      // Without storage the game keeps its rows in memory only.
      if (SessionStorage.state) {
        SessionStorage.state.ready = true;
        SessionStorage.state.mayStart = true;
      }
    }
  },

  seulgi_storage_may_start__deps: ['$SessionStorage'],
  seulgi_storage_may_start: function () {
    return SessionStorage.state && SessionStorage.state.mayStart ? 1 : 0;
  },

  seulgi_storage_append__deps: ['$SessionStorage'],
  seulgi_storage_append: function (path, header, headerLength, rows, rowsLength) {
    try {
      if (SessionStorage.state) {
        SessionStorage.append(UTF8ToString(path), HEAPU8.slice(header, header + headerLength),
          HEAPU8.slice(rows, rows + rowsLength));
      }
    } catch {
      // The rows stay in the game's own copy of the folder.
    }
  },

  seulgi_storage_keep__deps: ['$SessionStorage'],
  seulgi_storage_keep: function () {
    try {
      // Also before the storage is ready, for the rows of a game started early.
      if (SessionStorage.state) {
        SessionStorage.keep();
      }
    } catch {
      // localStorage is full or forbidden: nothing is left to keep the rows in.
    }
  },
});
