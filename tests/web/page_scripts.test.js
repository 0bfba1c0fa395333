'use strict';
// The build puts the page's classic scripts into one file (scripts/make_page_scripts.py): run in
// a browser, they still run in the markup's order, each in its own scope with its own strictness,
// and one that throws is reported while the ones after it run, as separate scripts did.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { launchBrowser, ROOT } = require('./harness');

const MAKER = path.join(ROOT, 'scripts', 'make_page_scripts.py');
const DIST = path.join(ROOT, 'build', 'web', 'dist');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
});

// A folder with the markup and the scripts as named, and the maker's run over them.
function make(markup, scripts, given = Object.keys(scripts)) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-page-scripts-'));
  fs.mkdirSync(path.join(folder, 'src'));
  fs.writeFileSync(path.join(folder, 'src', 'index.html'), markup);
  for (const [name, text] of Object.entries(scripts)) {
    fs.writeFileSync(path.join(folder, 'src', name), text);
  }
  const run = spawnSync('python3', [MAKER, path.join(folder, 'dist'),
    path.join(folder, 'src', 'index.html'), ...given.map((name) => path.join(folder, 'src', name))],
  { encoding: 'utf8' });
  return { folder, run };
}

const page = (lines) =>
  `<!doctype html>\n<html>\n<body>\n  <p>page</p>\n${lines}</body>\n</html>\n`;
const scriptLines = (names) => names.map((name) => `  <script src="${name}"></script>\n`).join('');

test('the one file runs the scripts in order, strict as written, past one that throws',
  async () => {
    // Each notes its name and whether it is strict (a plain call's `this` is then undefined).
    const strict = '(function () { return this; })() === undefined';
    const scripts = {
      'first.js': `'use strict';\n(() => {\n  window.ran = ['first', ${strict}];\n})();\n`,
      'throws.js': `window.ran.push('throws');\nthrow new Error('thrown on purpose');\n`,
      'sloppy.js': `window.ran.push('sloppy', ${strict});\nvar kept = 1;\n`,
      'last.js': `'use strict';\nwindow.ran.push('last', typeof kept);\n`,
    };
    const names = Object.keys(scripts);
    const { folder, run } = make(page(scriptLines(names)), scripts);
    try {
      assert.equal(run.status, 0, run.stderr);
      const markup = fs.readFileSync(path.join(folder, 'dist', 'index.html'), 'utf8');
      assert.equal(markup, page('  <script src="page_scripts.js"></script>\n'));
      const context = await browser.newContext();
      const tab = await context.newPage();
      const errors = [];
      tab.on('pageerror', (error) => errors.push(error.message));
      await tab.goto(pathToFileURL(path.join(folder, 'dist', 'index.html')).href);
      // Each script's top-level names stay its own.
      assert.deepEqual(await tab.evaluate(() => window.ran),
        ['first', true, 'throws', 'sloppy', false, 'last', 'undefined']);
      assert.deepEqual(errors, ['thrown on purpose']);
      await context.close();
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });

test('markup and scripts that do not agree make no page', () => {
  const cases = [
    ['a script the markup names is not given', page(scriptLines(['a.js', 'b.js'])), ['a.js']],
    ['a given script the markup does not name', page(scriptLines(['a.js'])), ['a.js', 'b.js']],
    ['no script lines', page(''), ['a.js']],
    ['the lines apart', page(`${scriptLines(['a.js'])}  <p>between</p>\n${scriptLines(['b.js'])}`),
      ['a.js', 'b.js']],
  ];
  for (const [name, markup, given] of cases) {
    const { folder, run } = make(markup, { 'a.js': '', 'b.js': '' }, given);
    try {
      assert.equal(run.status, 1, name);
      assert.match(run.stderr, /make_page_scripts\.py: /, name);
      assert.ok(!fs.existsSync(path.join(folder, 'dist', 'index.html')), name);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
  }
});

test('the build\'s page names one script, holding every script of the markup in order', () => {
  const source = fs.readFileSync(path.join(ROOT, 'web', 'index.html'), 'utf8');
  const built = fs.readFileSync(path.join(DIST, 'index.html'), 'utf8');
  const named = (text) =>
    [...text.matchAll(/<script src="([^"]+)"><\/script>/g)].map((match) => match[1]);
  assert.deepEqual(named(built), ['page_scripts.js']);
  const bundle = fs.readFileSync(path.join(DIST, 'page_scripts.js'), 'utf8');
  const held = [...bundle.matchAll(/^\/\/ (\S+\.js)\ntry \{$/gm)].map((match) => match[1]);
  assert.deepEqual(held, named(source));
  // Everything else of the markup is as written.
  const others = (text) => text.split('\n').filter((line) => !line.includes('<script src='));
  assert.deepEqual(others(built), others(source));
});
