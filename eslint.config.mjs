// The repository's JavaScript, linted by scripts/check_code: eslint's recommended rules
// everywhere, each file with the globals of the place it runs in. Any finding fails.
import js from '@eslint/js';
import globals from 'globals';

// The page's scripts share the page's global object: each defines one namespace there.
const PAGE_NAMESPACES = {
  // content.js, made from game/content/ at build time and loaded first.
  SeulgiContent: 'readonly',
  SeulgiCanvas: 'readonly',
  SeulgiInput: 'readonly',
  SeulgiLoading: 'readonly',
  SeulgiPeople: 'readonly',
  SeulgiPlayers: 'readonly',
  SeulgiPractice: 'readonly',
  SeulgiReadAloud: 'readonly',
  SeulgiRecordItems: 'readonly',
  SeulgiRecords: 'readonly',
  SeulgiRecordsDialog: 'readonly',
  SeulgiSessionStore: 'readonly',
  SeulgiTextSize: 'readonly',
  SeulgiView: 'readonly',
  SeulgiZip: 'readonly',
};

// What the module's script gives its library functions: emscripten's runtime (the module object,
// views on the wasm memory, string helpers), the module's own exports, the
// library objects of ours that the functions list in their __deps, and the store of
// web/session_store.js, which the page's script or the module's own load of it defines.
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
  _malloc: 'readonly',
  _free: 'readonly',
  locateFile: 'readonly',
  addOnPreRun: 'readonly',
  addRunDependency: 'readonly',
  removeRunDependency: 'readonly',
  _seulgigotgan_leave_page: 'readonly',
  _seulgigotgan_frame: 'readonly',
  _seulgigotgan_question_bank: 'readonly',
  _seulgigotgan_key_down: 'readonly',
  _seulgigotgan_mouse_down: 'readonly',
  _seulgigotgan_mouse_move: 'readonly',
  _seulgigotgan_mouse_leave: 'readonly',
  _seulgigotgan_touch_start: 'readonly',
  _seulgigotgan_wheel: 'readonly',
  PageInput: 'readonly',
  _seulgi_files_put: 'readonly',
  _seulgi_files_read: 'readonly',
  _seulgi_files_paths: 'readonly',
  SessionStorage: 'readonly',
  SessionFiles: 'readonly',
  CanvasWatch: 'readonly',
  FrameLoop: 'readonly',
  SeulgiSessionStore: 'readonly',
};

// Debian's emscripten (3.1.6) minifies the module's JavaScript with an optimiser that drops a
// destructuring pattern in the head of a for...of loop, so the code it takes in spells it out.
const EMSCRIPTEN_OPTIMISER_SAFE = {
  'no-restricted-syntax': ['error', {
    selector: 'ForOfStatement > VariableDeclaration > VariableDeclarator > :matches(ArrayPattern, ObjectPattern)',
    message: 'emscripten\'s optimiser drops destructuring in a for...of head',
  }],
};

export default [
  { ignores: ['build/', 'node_modules/'] },
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  {
    files: ['web/**/*.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, ...PAGE_NAMESPACES },
    },
  },
  {
    // Node's tests read these as modules of their own.
    files: ['web/records_view.js', 'web/players_text.js', 'web/records_zip.js'],
    languageOptions: { globals: { module: 'writable' } },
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
      globals: { ...globals.browser, ...EMSCRIPTEN_LIBRARY },
    },
  },
  {
    files: ['platform/web/**/*.js'],
    rules: EMSCRIPTEN_OPTIMISER_SAFE,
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
    // Build steps that run in node.
    files: ['scripts/**/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: globals.node },
  },
  {
    files: ['eslint.config.mjs'],
    languageOptions: { globals: globals.node },
  },
];
