'use strict';
// A first visit asks for the module's script and its .wasm as soon as the page's HTML is read, not
// one after the other behind the page's scripts, and fetches each once: the page's preloads are
// the requests the module uses. The records view's scripts and the players' dialog's wait for their
// dialogs' first openings; the face's second file, for the menu to be drawn.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();
const MODULE_FILES = ['seulgigotgan.js', 'seulgigotgan.wasm'];

test('the module\'s files are asked for before any script runs, once each', async () => {
  // Without the worker, whose own requests would keep a copy of every file.
  const context = await site.browser.newContext({ serviceWorkers: 'block' });
  const asked = new Map();
  let bothAsked;
  const both = new Promise((resolve) => {
    bothAsked = resolve;
  });
  context.on('request', (request) => {
    const name = new URL(request.url()).pathname.slice(1);
    asked.set(name, (asked.get(name) || 0) + 1);
    if (MODULE_FILES.every((file) => asked.has(file))) {
      bothAsked();
    }
  });
  // The page's scripts are held until both files have been asked for; without the preloads
  // nothing would ask for them meanwhile.
  let whileHeld;
  await context.route('**/page_scripts.js', async (route) => {
    const timeout = new Promise((resolve) => setTimeout(() => resolve('timeout'), 5000));
    await Promise.race([both, timeout]);
    whileHeld = [...asked.keys()];
    await route.continue();
  });
  const warnings = [];
  context.on('console', (message) => warnings.push(message.text()));
  const game = await GamePage.open(context, site.server.url);
  for (const file of MODULE_FILES) {
    assert.ok(whileHeld.includes(file), `${file} asked for while the scripts wait: ${whileHeld}`);
  }
  // Chromium warns of a preload it did not use a few seconds after the page's load.
  await game.page.waitForTimeout(4000);
  for (const file of MODULE_FILES) {
    assert.equal(asked.get(file), 1, `${file} asked for once`);
  }
  // The module uses the page's session store, among its scripts, rather than a copy of its own.
  assert.equal(asked.get('session_store.js'), undefined, 'session_store.js not asked for');
  assert.deepEqual(warnings.filter((text) => /preload/i.test(text)), []);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the records view\'s scripts are asked for at the dialog\'s first opening, once', async () => {
  const context = await site.browser.newContext({ serviceWorkers: 'block' });
  const asked = [];
  context.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  const scripts = ['records_view.js', 'record_items.js', 'records_zip.js', 'players_text.js'];
  for (const script of scripts) {
    assert.ok(!asked.includes(script), `${script} asked for before the menu: ${asked}`);
  }
  for (let opening = 0; opening < 2; opening++) {
    await page.locator('#records-button').click();
    await page.waitForSelector('#records-dialog .seulgi-records');
    await page.locator('#records-close').click();
    await page.waitForFunction(() => !document.getElementById('records-dialog').open);
  }
  for (const script of scripts) {
    assert.equal(asked.filter((name) => name === script).length, 1, `${script}: ${asked}`);
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the menu shows only characters of the face\'s first file; the rest follows unasked, once', async () => {
  const context = await site.browser.newContext({ serviceWorkers: 'block' });
  const asked = [];
  context.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  const outside = () => page.evaluate(() => {
    const ranged = [...document.fonts].find((face) => face.unicodeRange !== 'U+0-10FFFF');
    const points = new Set();
    for (const part of ranged.unicodeRange.split(',')) {
      const [low, high] = part.trim().slice(2).split('-').map((hex) => parseInt(hex, 16));
      for (let point = low; point <= (high ?? low); point++) {
        points.add(point);
      }
    }
    const shown = document.body.innerText.replace(/\s/g, '');
    return [...new Set(shown)].filter((c) => !points.has(c.codePointAt(0))).join('');
  });
  assert.equal(await outside(), '', 'on the menu');
  await page.locator('#text-size-button').click();
  await page.waitForFunction(() =>
    document.getElementById('text-size-button').getAttribute('aria-pressed') === 'true');
  assert.equal(await outside(), '', 'on the menu in large text');
  await page.waitForFunction(() => {
    const faces = [...document.fonts].filter((face) => face.family.includes('Noto Sans KR'));
    return faces.length === 2 && faces.every((face) => face.status === 'loaded');
  });
  for (const file of ['menu', 'rest']) {
    const name = `fonts/noto-sans-cjk-kr-bold-${file}.woff2`;
    assert.equal(asked.filter((asked) => asked === name).length, 1, `${name}: ${asked}`);
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the players\' dialog\'s script is asked for at its first opening, once, and opens it', async () => {
  const context = await site.browser.newContext({ serviceWorkers: 'block' });
  const asked = [];
  context.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  assert.ok(!asked.includes('page_people.js'), `asked for before the menu: ${asked}`);
  for (let opening = 0; opening < 2; opening++) {
    await page.locator('#people-button').click();
    await page.waitForSelector('#people-dialog #people-add');
    await page.locator('#people-close').click();
    await page.waitForFunction(() => !document.getElementById('people-dialog').open);
  }
  assert.equal(asked.filter((name) => name === 'page_people.js').length, 1, `${asked}`);
  assert.deepEqual(game.errors, []);
  await context.close();
});
