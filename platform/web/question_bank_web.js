'use strict';
// The practice's question bank file beside the module (question_bank_web.cpp), found as the
// module finds its .wasm, and fetched when a practice first starts; the service worker keeps it for playing offline. Its bytes go to the
// module as they came, to be checked there; a failure, or a file longer than the module takes,
// goes over as no bytes at all.
//
// emscripten copies each function into the module by its source text, renaming it by its leading
// `function`, so each is a function expression that sees no other name of this file.
mergeInto(LibraryManager.library, {
  seulgi_fetch_question_bank: function (mostBytes) {
    const give = (bytes) => {
      const buffer = bytes && bytes.length <= mostBytes ? _malloc(Math.max(bytes.length, 1)) : 0;
      if (buffer) {
        HEAPU8.set(bytes, buffer);
      }
      // The module takes the buffer over, and frees it.
      _seulgigotgan_question_bank(buffer, buffer ? bytes.length : -1);
    };
    try {
      fetch(locateFile('practice_bank.txt'))
        .then((response) => (response.ok ? response.arrayBuffer() : undefined))
        .then((body) => give(body && new Uint8Array(body)), () => give(undefined));
    } catch {
      give(undefined);
    }
  },
});
