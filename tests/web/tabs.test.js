'use strict';
// The game open in two tabs at once: every session finished in either is kept in the stored
// session file, in the order finished, none twice, and the download holds them all.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { GamePage, rightOption, serveGameInBrowser, situations } = require('./harness');

const site = serveGameInBrowser();

// Starts a game in `game`, answers `wrong` questions wrongly, and leaves it with Esc.
async function playAndLeave(game, wrong) {
  const { page } = game;
  await page.bringToFront();
  await page.locator('#canvas').focus();
  await page.keyboard.press('Space');
  for (let i = 0; i < wrong; i++) {
    const shown = await game.next((p) => p.hudVisible && p.toastText === '');
    const target = (rightOption(shown, situations()) + 1) % (shown.contentBlocks.length - 1);
    for (let step = 0; step < target; step++) {
      await page.keyboard.press('ArrowDown');
    }
    await page.keyboard.press('Space');
    await game.next((p) => p.toastText !== '');
  }
  await game.next((p) => p.hudVisible && p.toastText === '');
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await game.storageSettled();
}

const wrongCount = (row) => Number(row.split(',')[8]);

test('two tabs that finish two sessions each keep all four rows, in order', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 },
    acceptDownloads: true });
  // Both tabs have read the (still missing) file before either writes.
  const first = await GamePage.open(context, site.server.url);
  const second = new GamePage(await context.newPage());
  await second.page.goto(site.server.url);
  await second.next((p) => p.menuVisible);

  const order = [[first, 0], [second, 1], [first, 2], [second, 3]];
  for (const [game, wrong] of order) {
    await playAndLeave(game, wrong);
  }
  const rows = await first.sessionRows();
  assert.equal(rows.length, 5, rows.join('\n'));
  assert.match(rows[0], /^game,status,started_at,/);
  assert.equal(rows.filter((row) => row.startsWith('game,')).length, 1);
  assert.deepEqual(rows.slice(1).map(wrongCount), [0, 1, 2, 3]);
  assert.deepEqual(await second.sessionRows(), rows);

  const [download] = await Promise.all([
    second.page.waitForEvent('download'),
    second.page.locator('#download-button').click(),
  ]);
  const saved = fs.readFileSync(await download.path(), 'utf8');
  assert.ok(saved.endsWith('\r\n'));
  assert.deepEqual(saved.split('\r\n').slice(0, -1), rows);

  // A new tab starts from the stored file with all of them.
  const third = await GamePage.open(context, site.server.url);
  assert.deepEqual(await third.sessionRows(), rows);
  assert.deepEqual([...first.errors, ...second.errors, ...third.errors], []);
  await context.close();
});
