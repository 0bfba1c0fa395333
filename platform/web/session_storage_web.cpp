#include "platform/web/session_storage_web.hpp"

#include <emscripten.h>

namespace seulgi {

// Several tabs may run the game at once, each with its own copy of the folder in memory, so no tab
// ever writes its whole copy back. Each finished session's rows are appended instead, in one
// IndexedDB transaction that reads the stored file afresh and writes it back longer; IndexedDB runs
// such transactions one after another, so every tab's rows are kept, in the order they landed.
// Each append carries an id that the stored entry remembers, so that an append tried twice lands
// once. IDBFS's own write-back (FS.syncfs) would also start too late while the page is being left.
// A reload or a navigation still cuts off about half of the appends begun while leaving, so those
// not confirmed are also kept in localStorage (written synchronously), one key each; the next
// start appends them unless IndexedDB holds them already, before the folder is read back.

// clang-format off
EM_JS(void, _storage_mount, (const char* path), {
  var KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
  // What earlier versions kept: one key, the unsaved end of each file after its offset.
  var OLD_KEPT_KEY = 'seulgigotganUnsavedSessionRows';
  var APPLIED_KEPT = 64;
  var storage = {ready: false, mounted: false, busy: 0, pushed: {}, pending: {}};
  Module['sessionLogStorage'] = storage;
  var encoder = new TextEncoder();
  var decoder = new TextDecoder();

  var files = function () {
    return FS.readdir(storage.directory).map(function (name) {
      return PATH.join2(storage.directory, name);
    }).filter(function (file) {
      return FS.isFile(FS.stat(file).mode);
    });
  };

  var newId = function () {
    if (typeof crypto === 'object' && crypto.randomUUID) {
      return crypto.randomUUID();
    }
    return Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  };

  // Appends `piece` ({id, file, header, rows}) to what IndexedDB holds now; a file that is not
  // there yet starts with the header. `done(true)` once the rows are stored (or were already),
  // `done(false)` when the append failed.
  var append = function (piece, done) {
    var transaction;
    try {
      transaction = IDBFS.dbs[storage.directory].transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      done(false);
      return;
    }
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    piece.sending = true;
    storage.busy += 1;
    var finished = function (stored) {
      storage.busy -= 1;
      piece.sending = false;
      done(stored);
    };
    transaction.oncomplete = function () {
      finished(true);
    };
    transaction.onabort = function () {
      finished(false);
    };
    var request = store.get(piece.file);
    request.onsuccess = function () {
      var entry = request.result;
      var contents = entry && entry.contents ? new Uint8Array(entry.contents) : new Uint8Array(0);
      var applied = entry && Array.isArray(entry.appended) ? entry.appended : [];
      if (applied.indexOf(piece.id) >= 0 && decoder.decode(contents).indexOf(piece.rows) >= 0) {
        return;
      }
      var added = encoder.encode(contents.length === 0 ? piece.header + piece.rows : piece.rows);
      var joined = new Uint8Array(contents.length + added.length);
      joined.set(contents);
      joined.set(added, contents.length);
      store.put({
        timestamp: new Date(),
        mode: entry ? entry.mode : 33188,
        contents: joined,
        appended: applied.concat([piece.id]).slice(-APPLIED_KEPT)
      }, piece.file);
      // Committed at once, not when the page next idles: the page may be going away.
      if (transaction.commit) {
        transaction.commit();
      }
    };
  };

  var send = function (piece) {
    append(piece, function (stored) {
      if (stored) {
        delete storage.pending[piece.id];
      }
    });
  };

  // The records this copy of the page added to its files since the last call.
  storage.write = function () {
    files().forEach(function (file) {
      var contents = FS.readFile(file);
      var pushed = storage.pushed[file] || 0;
      if (contents.length <= pushed) {
        return;
      }
      var headerEnd = contents.indexOf(10) + 1;
      var piece = {
        id: newId(),
        file: file,
        header: decoder.decode(contents.subarray(0, headerEnd)),
        rows: decoder.decode(contents.subarray(Math.max(pushed, headerEnd)))
      };
      storage.pushed[file] = contents.length;
      storage.pending[piece.id] = piece;
    });
    Object.keys(storage.pending).forEach(function (id) {
      if (!storage.pending[id].sending) {
        send(storage.pending[id]);
      }
    });
  };

  storage.keep = function () {
    Object.keys(storage.pending).forEach(function (id) {
      var piece = storage.pending[id];
      localStorage.setItem(KEPT_PREFIX + id, JSON.stringify(
          {id: id, file: piece.file, header: piece.header, rows: piece.rows}));
    });
  };

  var keptPieces = function () {
    var pieces = [];
    var take = function (key, piece) {
      if (piece && typeof piece.file === 'string' && typeof piece.rows === 'string' &&
          piece.file.indexOf(storage.directory + '/') === 0) {
        pieces.push({key: key, id: String(piece.id), file: piece.file,
                     header: typeof piece.header === 'string' ? piece.header : "",
                     rows: piece.rows});
      } else {
        localStorage.removeItem(key);
      }
    };
    for (var i = 0; i < localStorage.length; i++) {
      var key = localStorage.key(i);
      if (key && key.indexOf(KEPT_PREFIX) === 0) {
        try {
          take(key, JSON.parse(localStorage.getItem(key)));
        } catch (e) {
          take(key, null);
        }
      }
    }
    try {
      var old = JSON.parse(localStorage.getItem(OLD_KEPT_KEY)) || {};
      Object.keys(old).forEach(function (file) {
        var rows = old[file] && typeof old[file].rows === 'string' ? old[file].rows : "";
        var headerEnd = Number(old[file].offset) === 0 ? rows.indexOf('\n') + 1 : 0;
        take(OLD_KEPT_KEY, {id: 'kept-' + file, file: file, header: rows.slice(0, headerEnd),
                            rows: rows.slice(headerEnd)});
      });
    } catch (e) {
      localStorage.removeItem(OLD_KEPT_KEY);
    }
    return pieces;
  };

  // The rows kept at an earlier leave, appended before the folder is read back.
  var restore = function (then) {
    var pieces = keptPieces();
    var left = pieces.length;
    if (left === 0) {
      then();
      return;
    }
    pieces.forEach(function (piece) {
      append(piece, function (stored) {
        if (stored) {
          localStorage.removeItem(piece.key);
        }
        left -= 1;
        if (left === 0) {
          then();
        }
      });
    });
  };

  var load = function () {
    FS.syncfs(true, function (error) {
      try {
        if (!error) {
          files().forEach(function (file) {
            storage.pushed[file] = FS.stat(file).size;
          });
        }
      } catch (e) {
      }
      storage.ready = true;
    });
  };

  try {
    var directory = UTF8ToString(path);
    FS.mkdirTree(directory);
    FS.mount(IDBFS, {}, directory);
    storage.directory = FS.lookupPath(directory).node.mount.mountpoint;
    storage.mounted = true;
    Module['sessionLogDirectory'] = directory;
    IDBFS.getDB(storage.directory, function (error) {
      if (error) {
        load();
        return;
      }
      try {
        restore(load);
      } catch (e) {
        load();
      }
    });
  } catch (e) {
    storage.ready = true;
  }
});

EM_JS(int, _storage_ready, (), {
  var storage = Module['sessionLogStorage'];
  return storage && storage.ready ? 1 : 0;
});

EM_JS(void, _storage_persist, (), {
  var storage = Module['sessionLogStorage'];
  if (storage && storage.mounted && storage.ready) {
    try {
      storage.write();
    } catch (e) {
    }
  }
});

EM_JS(void, _storage_keep, (), {
  var storage = Module['sessionLogStorage'];
  if (storage && storage.mounted && storage.ready) {
    try {
      storage.keep();
    } catch (e) {
    }
  }
});
// clang-format on

void mount_session_storage(const std::filesystem::path& directory) {
  _storage_mount(directory.string().c_str());
}

bool session_storage_ready() {
  return _storage_ready() != 0;
}

void persist_session_storage() {
  _storage_persist();
}

void keep_unsaved_session_rows() {
  _storage_keep();
}

}  // namespace seulgi
