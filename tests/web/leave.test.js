'use strict';
// Leaving the page in the middle of a game (reload, navigation, closing the tab) ends the session
// as closing the window does: exactly one row "stopped" with the answers given reaches the
// session file, whether IndexedDB got the last write before the page went or not.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, rightOption, serveGameInBrowser, situations } = require('./harness');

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
