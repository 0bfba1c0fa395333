'use strict';
// localStorage for the module (local_storage_web.cpp): the practice states and the list of
// players. Every failure (a page that may not use localStorage, a full one) counts as no text,
// and nothing crosses into the game.
//
// emscripten copies each function into the module by its source text, renaming it by its leading
// `function`, so each is a function expression that sees no other name of this file.
mergeInto(LibraryManager.library, {
  // The text kept under `key`, UTF-8 in a buffer from malloc with its byte length at *length; 0
  // for none.
  seulgi_local_load: function (key, length) {
    try {
      const text = localStorage.getItem(UTF8ToString(key));
      if (typeof text !== 'string') {
        return 0;
      }
      const size = lengthBytesUTF8(text) + 1;
      const buffer = _malloc(size);
      if (!buffer) {
        return 0;
      }
      stringToUTF8(text, buffer, size);
      HEAP32[length >> 2] = size - 1;
      return buffer;
    } catch {
      return 0;
    }
  },

  // Keeps the `length` bytes at `text` (UTF-8) under `key`; 1 when localStorage took them.
  seulgi_local_save: function (key, text, length) {
    try {
      const bytes = HEAPU8.slice(text, text + length);
      localStorage.setItem(UTF8ToString(key), new TextDecoder().decode(bytes));
      return 1;
    } catch {
      return 0;
    }
  },
});
