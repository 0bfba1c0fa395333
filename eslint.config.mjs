// The JavaScript of the repository, linted by scripts/check_code: eslint's recommended rules
// everywhere, each file with the globals of the place it runs in.
import js from '@eslint/js';
import globals from 'globals';

// The page's scripts share the page's global object: each defines one namespace there.
const PAGE_NAMESPACES = {
  SeulgiCanvas: 'readonly',
  SeulgiLoading: 'readonly',
  SeulgiReadAloud: 'readonly',
  SeulgiRecords: 'readonly',
  SeulgiRecordsDialog: 'readonly',
  SeulgiSessionStore: 'readonly',
  SeulgiView: 'readonly',
};

// What emscripten's runtime gives the library files: the module object, views on the wasm
// memory, its string helpers, and the module's own exports.
const EMSCRIPTEN_LIBRARY = {
  mergeInto: 'readonly',
  LibraryManager: 'readonly',
  Module: 'readonly',
  HEAPU8: 'readonly',
  HEAP32: 'readonly',
  HEAPU32: 'readonly',
  HEAPF64: 'readonly',
  UTF8ToString: 'readonly',
  stringToUTF8: 'readonly',
  lengthBytesUTF8: 'readonly',
  FS: 'readonly',
  _malloc: 'readonly',
  _seulgigotgan_leave_page: 'readonly',
};

export default [
  { ignores: ['build/', 'node_modules/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    rules: {
      // An empty catch is how a call into the page or the browser absorbs its failure: the
      // fallback is the code after it, and the comment beside it says so.
      'no-empty': ['error', { allowEmptyCatch: true }],
    },
  },
  {
    files: ['web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...PAGE_NAMESPACES },
    },
  },
  {
    // Written out as sw.js with the build's version and file list set above it.
    files: ['web/service_worker.js'],
    languageOptions: {
      globals: { ...globals.serviceworker, BUILD_VERSION: 'readonly', BUILD_FILES: 'readonly' },
    },
  },
  {
    files: ['platform/web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...EMSCRIPTEN_LIBRARY, SeulgiSessionStore: 'readonly' },
    },
  },
  {
    // Node's test runner and benchmarks; the functions they hand to page.evaluate run in the page
    // and see its globals.
    files: ['tests/**/*.js', 'bench/**/*.js'],
    languageOptions: {
      sourceType: 'commonjs',
      globals: { ...globals.node, ...globals.browser, ...PAGE_NAMESPACES, Module: 'readonly' },
    },
  },
  {
    files: ['eslint.config.mjs'],
    languageOptions: { globals: globals.node },
  },
];
