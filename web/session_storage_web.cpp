/*
 * Mirrors a folder of Emscripten's in-memory file system into IndexedDB through IDBFS. Mounting
 * starts an asynchronous load, whose end callers poll for; persisting copies the folder back. The
 * three share one state object on Module, so mounting comes first.
 */
#include "session_storage_web.hpp"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, _storage_mount, (const char* path), {
  var storage = {ready: false, mounted: false, busy: false, again: false};
  Module['sessionLogStorage'] = storage;
  try {
    var directory = UTF8ToString(path);
    FS.mkdirTree(directory);
    FS.mount(IDBFS, {}, directory);
    storage.mounted = true;
    Module['sessionLogDirectory'] = directory;
    // True loads from IndexedDB into memory; the callback ignores its error argument, so a failed
    // load also ends the wait.
    FS.syncfs(true, function () { storage.ready = true; });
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
  if (!storage || !storage.mounted) {
    return;
  }
  if (storage.busy) {
    // Three calls during one write set this flag once, so a single further write follows.
    storage.again = true;
    return;
  }
  storage.busy = true;
  var write = function () {
    try {
      FS.syncfs(false, function () {
        if (storage.again) {
          storage.again = false;
          write();
        } else {
          storage.busy = false;
        }
      });
    } catch (e) {
      storage.busy = false;
    }
  };
  write();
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
