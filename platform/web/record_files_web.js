'use strict';
// The session folder in memory that the module holds (record_files_web.cpp): the session storage
// puts the stored files in it, and the browser tests read it as Module.sessionFiles.
//
// emscripten copies each function into the module by its source text, so what they share is the
// library object SessionFiles.
mergeInto(LibraryManager.library, {
  $SessionFiles__postset: "Module['sessionFiles'] = SessionFiles;",
  $SessionFiles: {
    // Puts `bytes` (a Uint8Array) in the file at `path`, in place of what it held.
    put: (path, bytes) => {
      const size = lengthBytesUTF8(path) + 1;
      const buffer = _malloc(size + bytes.length);
      if (!buffer) {
        throw new RangeError(`no room for ${path}`);
      }
      stringToUTF8(path, buffer, size);
      HEAPU8.set(bytes, buffer + size);
      _seulgi_files_put(buffer, buffer + size, bytes.length);
      _free(buffer);
    },

    // The bytes of the file at `path` (a copy), or null when there is none.
    read: (path) => {
      const size = lengthBytesUTF8(path) + 1;
      // The count first, where malloc's alignment suits it.
      const buffer = _malloc(4 + size);
      stringToUTF8(path, buffer + 4, size);
      const bytes = _seulgi_files_read(buffer + 4, buffer);
      const file = bytes ? HEAPU8.slice(bytes, bytes + HEAP32[buffer >> 2]) : null;
      _free(buffer);
      return file;
    },

    // Every file's path, in order.
    paths: () => UTF8ToString(_seulgi_files_paths()).split('\n').filter((path) => path !== ''),
  },
});
