'use strict';
// Leaving the page in the middle of a game (reload, navigation, closing the tab) ends the session
// as closing the window does: exactly one row "stopped" with the answers given reaches the
// session file, whether IndexedDB got the last write before the page went or not.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { GamePage, ROOT, rightOption, serveGameInBrowser, situations } = require('./harness');

const KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
const FILE = '/session_logs/tollen_50_everyday_problem_solving_sessions.csv';

const site = serveGameInBrowser();

// Starts a game and answers right or wrong as `picks` says; stays on the next question.
async function play(game, picks) {
  const answers = situations();
  const { page } = game;
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  for (const right of picks) {
    const shown = await game.next((p) => p.hudVisible && p.toastText === '');
    const options = shown.contentBlocks.length - 1;
    const index = rightOption(shown, answers);
    const target = right ? index : (index + 1) % options;
    for (let i = 0; i < target; i++) {
      await page.keyboard.press('ArrowDown');
    }
    await page.keyboard.press('Space');
    await game.next((p) => p.toastText !== '');
  }
  await game.next((p) => p.hudVisible && p.toastText === '');
}

// The rows kept aside in localStorage when the page was left, one entry for each append.
function keptRows(page) {
  return page.evaluate((prefix) => Object.keys(localStorage).filter((key) => key.startsWith(prefix))
    .map((key) => JSON.parse(localStorage.getItem(key))), KEPT_PREFIX);
}

// The game on the page that `page` shows now, its payloads read from the start.
async function arrived(page) {
  const game = new GamePage(page);
  await game.next((p) => p.menuVisible);
  return game;
}

const LEAVES = [
  ['reload', async (game) => {
    await game.page.reload();
    return arrived(game.page);
  }],
  ['navigation away and back', async (game) => {
    await game.page.goto(`${site.server.url}fonts/OFL.txt`);
    await game.page.goto(site.server.url);
    return arrived(game.page);
  }],
  ['closing the page', async (game, context) => {
    await game.page.close();
    const page = await context.newPage();
    await page.goto(site.server.url);
    return arrived(page);
  }],
];

function fields(row) {
  const [game, status, , , , language, levels, correct, wrong, hints, restarts, score] =
    row.split(',');
  return { game, status, language, levels, correct, wrong, hints, restarts, score };
}

for (const [name, leave] of LEAVES) {
  test(`${name} during a game writes one row "stopped" with its answers`, async () => {
    const context = await site.browser.newContext();
    let game = await GamePage.open(context, site.server.url);
    await play(game, [true, false, true]);
    game = await leave(game, context);

    const rows = await game.sessionRows();
    assert.equal(rows.length, 2, rows.join('\n'));
    assert.match(rows[0], /^game,status,started_at,ended_at,/);
    assert.deepEqual(fields(rows[1]), {
      game: 'tollen_50_everyday_problem_solving', status: 'stopped', language: 'ko',
      levels: '0', correct: '2', wrong: '1', hints: '0', restarts: '0', score: '2',
    });
    assert.deepEqual(await keptRows(game.page), []);
    await game.storageSettled();

    // Once put back, the row is not put back again, and leaving from the menu adds nothing.
    game = await leave(game, context);
    assert.deepEqual(await game.sessionRows(), rows);
    assert.deepEqual(await keptRows(game.page), []);
    assert.deepEqual(game.errors, []);
    await context.close();
  });
}

// The row kept aside when leaving, and IndexedDB's copy of the file: both may hold the row, or
// only the kept one. The page is hidden here without going, so that IndexedDB's side can be set.
const OUTCOMES = [
  ['IndexedDB got the row as well', false],
  ['IndexedDB lost the row', true],
];

for (const [name, lose] of OUTCOMES) {
  test(`the kept row is put back exactly once when ${name}`, async () => {
    const context = await site.browser.newContext();
    const game = await GamePage.open(context, site.server.url);
    const { page } = game;
    await play(game, []);
    await page.keyboard.press('Escape');
    await game.next((p) => p.menuVisible);
    await game.storageSettled();
    const before = await game.sessionRows();
    assert.equal(before.length, 2);

    await play(game, [false]);
    await page.evaluate(() => {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    });
    // Back from the back/forward cache the game is on its menu: no answer joins the closed row.
    const menu = await game.next((p) => p.menuVisible);
    assert.equal(menu.toastText, '');
    await game.storageSettled();
    const rows = await game.sessionRows();
    assert.equal(rows.length, 3);
    assert.deepEqual(rows.slice(0, 2), before);
    assert.equal(fields(rows[2]).wrong, '1');
    const kept = await keptRows(page);
    assert.deepEqual(kept.map((piece) => [piece.file, piece.rows]), [[FILE, `${rows[2]}\r\n`]]);

    if (lose) {
      // IndexedDB goes back to the file as it was before the row: its append is taken out.
      await page.evaluate(async (id) => {
        const db = await new Promise((resolve, reject) => {
          const request = indexedDB.open('seulgigotgan-sessions');
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        const transaction = db.transaction('appends', 'readwrite');
        const store = transaction.objectStore('appends');
        store.index('id').getKey(id).onsuccess = (event) => store.delete(event.target.result);
        await new Promise((resolve) => {
          transaction.oncomplete = resolve;
        });
        db.close();
      }, kept[0].id);
      assert.deepEqual(await game.sessionRows(), before);
    }

    await page.reload();
    const again = await arrived(page);
    assert.deepEqual(await again.sessionRows(), rows);
    assert.deepEqual(await keptRows(page), []);
    await again.storageSettled();
    await page.reload();
    assert.deepEqual(await (await arrived(page)).sessionRows(), rows);
    assert.deepEqual([...game.errors, ...again.errors], []);
    await context.close();
  });
}

test('leaving from the menu or the guide writes and keeps nothing', async () => {
  const context = await site.browser.newContext();
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  const leaveNow = () => page.evaluate(() => {
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
  });
  await leaveNow();
  await page.focus('#canvas');
  await page.keyboard.press('i');
  await game.next((p) => p.modalVisible);
  await leaveNow();
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await page.reload();
  const again = await arrived(page);
  assert.deepEqual(await again.sessionRows(), []);
  assert.deepEqual(await keptRows(page), []);
  assert.deepEqual([...game.errors, ...again.errors], []);
  await context.close();
});

// Where the browser refuses the page IndexedDB, localStorage is the only place the rows stay:
// each append is written there at once under a key of its own, and only once, however many came
// before it in the run; a leave adds only the row it wrote, and the next run finds every row.
test('without IndexedDB each finish keeps its row once, and the next run reads every row',
  async () => {
    const context = await site.browser.newContext();
    await context.addInitScript((prefix) => {
      IDBFactory.prototype.open = () => {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      };
      // The kept keys written, in order, to tell a piece written again from a new one.
      window.__keptWrites = [];
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        if (String(key).startsWith(prefix)) {
          window.__keptWrites.push(String(key));
        }
        return setItem.call(this, key, value);
      };
    }, KEPT_PREFIX);
    const game = await GamePage.open(context, site.server.url);
    const { page } = game;
    await game.storageSettled();
    const played = [];
    for (let i = 0; i < 8; i++) {
      const picks = i % 3 === 0 ? [true] : [];
      await play(game, picks);
      await page.keyboard.press('Escape');
      await game.next((p) => p.menuVisible);
      played.push(picks);
    }
    await play(game, [false]);
    await page.evaluate(() => {
      window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
    });
    await game.next((p) => p.menuVisible);
    played.push([false]);
    const writes = await page.evaluate(() => window.__keptWrites);
    // A piece for each session's row, and one for each answer's row of answers.csv.
    const pieces = () => played.length + played.flat().length;
    assert.equal(writes.length, pieces(), writes.join('\n'));
    assert.equal(new Set(writes).size, writes.length, 'no piece written twice');

    await page.reload();
    const again = await arrived(page);
    await again.storageSettled();
    await play(again, [true]);
    await page.keyboard.press('Escape');
    await again.next((p) => p.menuVisible);
    played.push([true]);
    assert.equal((await keptRows(page)).length, pieces());

    const text = await page.evaluate(async () => {
      const decoder = new TextDecoder();
      const { files } = await SeulgiSessionStore.readEverywhere();
      return files.filter((file) => /_sessions\.csv$/.test(file.name))
        .map((file) => decoder.decode(file.contents) + decoder.decode(file.kept)).join('');
    });
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-kept-'));
    let records;
    try {
      const file = path.join(folder, 'sessions.csv');
      fs.writeFileSync(file, text);
      records = JSON.parse(execFileSync('/usr/bin/python3',
        [path.join(ROOT, 'tests/tools/read_csv.py'), file], { encoding: 'utf8' }));
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }
    assert.equal(text.split('\r\n').length - 1, records.length, 'every record ends in CR LF');
    // One header, then the rows in the order they were written, whatever order localStorage
    // gives its keys in.
    assert.deepEqual(records[0].slice(0, 2), ['game', 'status']);
    assert.equal(records.filter((record) => record[0] === 'game').length, 1);
    assert.deepEqual(records.slice(1).map((row) => [row[1], row[7], row[8]]), played.map(
      (picks) => ['stopped', String(picks.filter(Boolean).length),
        String(picks.filter((right) => !right).length)]));
    const started = records.slice(1).map((row) => row[2]);
    assert.deepEqual(started, [...started].sort());
    assert.deepEqual([...game.errors, ...again.errors], []);
    await context.close();
  });
