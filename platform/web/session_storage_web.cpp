#include "platform/web/session_storage_web.hpp"

#include <emscripten.h>

namespace seulgi {

// IDBFS's own write-back (FS.syncfs) first reads what IndexedDB holds and only then opens its
// write, so a write asked for while the page is being left never starts. The folder's files are
// therefore put in one transaction begun at once and committed explicitly. Even that is cut off
// by a reload or a navigation about half of the time, so on leaving the page the bytes IndexedDB
// has not confirmed are also kept in localStorage (written synchronously) together with the
// offset they follow; the next start puts them back unless IndexedDB already holds them there.

// clang-format off
EM_JS(void, _storage_mount, (const char* path), {
  var KEPT_KEY = 'seulgigotganUnsavedSessionRows';
  var storage = {ready: false, mounted: false, busy: 0, confirmed: {}};
  Module['sessionLogStorage'] = storage;

  var files = function () {
    return FS.readdir(storage.directory).map(function (name) {
      return PATH.join2(storage.directory, name);
    }).filter(function (file) {
      return FS.isFile(FS.stat(file).mode);
    });
  };

  storage.write = function () {
    var db = IDBFS.dbs[storage.directory];
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    var sizes = {};
    files().forEach(function (file) {
      var stat = FS.stat(file);
      var contents = FS.readFile(file);
      sizes[file] = contents.length;
      store.put({timestamp: stat.mtime, mode: stat.mode, contents: contents}, file);
    });
    storage.busy += 1;
    transaction.oncomplete = function () {
      storage.busy -= 1;
      Object.assign(storage.confirmed, sizes);
    };
    transaction.onabort = function () {
      storage.busy -= 1;
    };
    if (transaction.commit) {
      transaction.commit();
    }
  };

  storage.keep = function () {
    var kept = {};
    var any = false;
    files().forEach(function (file) {
      var contents = FS.readFile(file);
      var offset = storage.confirmed[file] || 0;
      if (contents.length > offset) {
        kept[file] = {offset: offset, rows: new TextDecoder().decode(contents.subarray(offset))};
        any = true;
      }
    });
    if (any) {
      localStorage.setItem(KEPT_KEY, JSON.stringify(kept));
    }
  };

  // The rows kept at the last leave go back where they were written, unless IndexedDB holds them
  // there already; anything else in their place means another copy of the page wrote the file,
  // and they follow its rows.
  var restore = function () {
    var kept = {};
    try {
      kept = JSON.parse(localStorage.getItem(KEPT_KEY)) || {};
    } catch (e) {
    }
    var changed = false;
    Object.keys(kept).forEach(function (file) {
      var entry = kept[file];
      if (file.indexOf(storage.directory + '/') !== 0 || !entry || typeof entry.rows !== 'string') {
        return;
      }
      var rows = new TextEncoder().encode(entry.rows);
      var offset = Number(entry.offset) || 0;
      var contents = FS.analyzePath(file).exists ? FS.readFile(file) : new Uint8Array(0);
      var there = contents.subarray(offset, offset + rows.length);
      var landed = there.length === rows.length && there.every(function (byte, i) {
        return byte === rows[i];
      });
      if (!landed) {
        var joined = new Uint8Array(contents.length + rows.length);
        joined.set(contents);
        joined.set(rows, contents.length);
        FS.writeFile(file, joined);
        changed = true;
      }
    });
    localStorage.removeItem(KEPT_KEY);
    if (changed) {
      storage.write();
    }
  };

  try {
    var directory = UTF8ToString(path);
    FS.mkdirTree(directory);
    FS.mount(IDBFS, {}, directory);
    storage.directory = FS.lookupPath(directory).node.mount.mountpoint;
    storage.mounted = true;
    Module['sessionLogDirectory'] = directory;
    FS.syncfs(true, function (error) {
      try {
        if (!error) {
          files().forEach(function (file) {
            storage.confirmed[file] = FS.stat(file).size;
          });
          restore();
        }
      } catch (e) {
      }
      storage.ready = true;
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
