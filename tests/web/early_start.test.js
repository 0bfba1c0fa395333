'use strict';
// Where nothing is stored yet, the game's menu shows while IndexedDB is still making the database:
// what is pressed meanwhile is played at once, and the rows it writes wait for the database and
// land in it in the order they were written, also across a reload made meanwhile. Where anything
// is stored, the menu waits for the database, as the game's folder in memory needs its files.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const {
  GamePage, legacySessionFile, recordPayloads, serveGameInBrowser, storeLegacyEntries,
} = require('./harness');

const site = serveGameInBrowser();
const DATABASE = 'seulgigotgan-sessions';
const KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
const FILE = 'tollen_50_everyday_problem_solving_sessions.csv';
const HEADER = /^game,status,/;

// A page of the game's origin, for what a test plants before the game's page opens and for holding
// the database's making: an upgrade whose transaction is kept busy, so that every other opening
// waits behind it, until `release` closes the page, which lets the upgrade fail and the game's
// module make the database itself.
async function helperPage(context) {
  const page = await context.newPage();
  await page.goto(`${site.server.url}RESEARCH_BASIS.html`);
  return {
    page,
    holdMaking: () => page.evaluate((name) => new Promise((resolve, reject) => {
      const request = indexedDB.open(name, 1);
      request.onupgradeneeded = () => {
        const store = request.result.createObjectStore('held');
        const busy = () => {
          store.get(0).onsuccess = busy;
        };
        busy();
        resolve();
      };
      request.onsuccess = () => reject(new Error('the database was made already'));
      request.onerror = (event) => event.preventDefault();
    }), DATABASE),
    release: () => page.close(),
  };
}

// The game's page opened with the database's making held once the page's first look at what is
// stored has answered (the module waits for that look, so that only the making is held). Returns
// the game, its look's answer and the helper that holds the making.
async function openWithMakingHeld(context, helper) {
  let arrive;
  const looked = new Promise((resolve) => {
    arrive = resolve;
  });
  await context.route('**/seulgigotgan.wasm', async (route) => {
    await looked;
    await route.continue();
  });
  await context.addInitScript(recordPayloads);
  const game = new GamePage(await context.newPage());
  await game.page.goto(site.server.url, { waitUntil: 'domcontentloaded' });
  const found = await game.page.evaluate(() => globalThis.__seulgiSessionStoreOpening.found);
  await helper.holdMaking();
  arrive();
  return { game, found };
}

// The storage's state, with the files of the appends waiting for IndexedDB, in order.
function storage(game) {
  return game.page.evaluate(() => ({
    ready: Module.sessionLogStorage.ready,
    mayStart: Module.sessionLogStorage.mayStart,
    waiting: [...Module.sessionLogStorage.pending.values()].map((piece) => piece.file),
  }));
}

// Two games, each left with Esc: the first at its first question, the second after one answer, so
// that their rows differ. Returns the rows the page's game wrote into its folder in memory.
async function playTwoGames(game) {
  const { page } = game;
  await page.focus('#canvas');
  for (const answers of [0, 1]) {
    await page.keyboard.press('Space');
    await game.next((p) => p.hudVisible && p.toastText === '');
    if (answers > 0) {
      await page.keyboard.press('Space');
      await game.next((p) => p.toastText !== '');
    }
    await page.keyboard.press('Escape');
    await game.next((p) => p.menuVisible);
  }
  return (await game.writtenText()).split(/\r?\n/).filter((line) => line !== '');
}

// The module runs, and for thirty animation frames its game has not started: no menu, no frame.
async function assertWaiting(game) {
  await game.page.waitForFunction(() => window.Module && Module.sessionLogStorage);
  const shown = await game.page.evaluate(() => new Promise((resolve) => {
    let left = 30;
    const look = () => {
      if (--left > 0) {
        requestAnimationFrame(look);
      } else {
        resolve({ menu: !document.getElementById('menu').hidden, frames: Boolean(Module.frameStats) });
      }
    };
    requestAnimationFrame(look);
  }));
  assert.deepEqual(shown, { menu: false, frames: false });
  assert.equal((await storage(game)).mayStart, false);
}

function keptKeys(page) {
  return page.evaluate((prefix) => Object.keys(localStorage)
    .filter((key) => key.startsWith(prefix)), KEPT_PREFIX);
}

test('the menu shows before the database is made; its games\' rows then land in order', async () => {
  const context = await site.browser.newContext({ serviceWorkers: 'block' });
  const helper = await helperPage(context);
  const { game, found } = await openWithMakingHeld(context, helper);
  assert.equal(found, false);
  await game.next((p) => p.menuVisible, 15000);
  assert.deepEqual(await storage(game), { ready: false, mayStart: true, waiting: [] });

  const written = await playTwoGames(game);
  assert.equal(written.length, 3);
  assert.match(written[0], HEADER);
  assert.notEqual(written[1], written[2]);
  // The second game's answer went to the answers file between the two rows.
  assert.deepEqual(await storage(game),
    { ready: false, mayStart: true, waiting: [FILE, 'answers.csv', FILE] });

  await helper.release();
  assert.deepEqual(await game.sessionRows(), written);
  assert.deepEqual(await storage(game), { ready: true, mayStart: true, waiting: [] });
  // The answer's row too, under its header, as the game wrote it.
  const answers = await game.page.evaluate(async () => {
    const text = (bytes) => new TextDecoder().decode(bytes);
    const file = (await SeulgiSessionStore.readFiles()).find((f) => f.name === 'answers.csv');
    return {
      stored: text(file.contents),
      written: text(Module.sessionFiles.read(`${Module.sessionLogStorage.directory}/answers.csv`)),
    };
  });
  assert.equal(answers.stored, answers.written);
  assert.equal(answers.stored.split(/\r?\n/).filter((line) => line !== '').length, 2);
  assert.deepEqual(await keptKeys(game.page), []);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('rows written before the database is made survive a reload made meanwhile, once each',
  async () => {
    const context = await site.browser.newContext({ serviceWorkers: 'block' });
    const helper = await helperPage(context);
    const { game } = await openWithMakingHeld(context, helper);
    await game.next((p) => p.menuVisible, 15000);
    const written = await playTwoGames(game);

    // Leaving keeps the waiting rows; the next start finds them stored and waits for the database.
    await game.page.reload();
    game.seen = 0;
    assert.equal((await keptKeys(game.page)).length, 3);
    await assertWaiting(game);

    await helper.release();
    await game.next((p) => p.menuVisible, 15000);
    assert.deepEqual(await game.sessionRows(), written);
    assert.deepEqual(await keptKeys(game.page), []);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

// What may be stored before a first start of this build, none of it in its database.
const STORED = [
  ['an earlier build\'s session file', true, async (page) => {
    await storeLegacyEntries(page, [legacySessionFile('game,status\r\nearlier,row\r\n')]);
  }],
  ['rows kept at an earlier leave', false, async (page) => {
    await page.evaluate(([key, file]) => localStorage.setItem(key, JSON.stringify({
      id: 'kept-1', file, header: 'game,status\r\n', rows: 'earlier,row\r\n', at: 1,
    })), [`${KEPT_PREFIX}kept-1`, `/session_logs/${FILE}`]);
  }],
];

for (const [name, found, plant] of STORED) {
  test(`with ${name}, the menu waits for the database and the rows go after them`, async () => {
    const context = await site.browser.newContext({ serviceWorkers: 'block' });
    const helper = await helperPage(context);
    await plant(helper.page);
    const { game, found: seen } = await openWithMakingHeld(context, helper);
    assert.equal(seen, found);
    await assertWaiting(game);

    await helper.release();
    await game.next((p) => p.menuVisible, 15000);
    const written = await playTwoGames(game);
    // Into a file that is stored, the game writes no header of its own.
    assert.equal(written.length, 2);
    assert.deepEqual(await game.sessionRows(), ['game,status', 'earlier,row', ...written]);
    assert.deepEqual(game.errors, []);
    await context.close();
  });
}
