'use strict';
// On a returning visit the page opens the stored database before the module has arrived, and
// that connection gives way to a newer build's layout as the module's own does: another tab's
// upgrade is never held up, and the game still starts.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();
const DATABASE = 'seulgigotgan-sessions';

test('the page\'s early connection gives way to a newer layout before the module takes it',
  async () => {
    const context = await site.browser.newContext({ serviceWorkers: 'block' });
    // The first visit makes the database; the second one holds the module back meanwhile.
    await (await GamePage.open(context, site.server.url)).page.close();
    let release;
    const released = new Promise((resolve) => {
      release = resolve;
    });
    await context.route('**/seulgigotgan.js', async (route) => {
      await released;
      await route.continue();
    });
    const game = new GamePage(await context.newPage());
    await game.page.goto(site.server.url, { waitUntil: 'domcontentloaded' });
    const opened = await game.page.evaluate(async () =>
      (await globalThis.__seulgiSessionStoreOpening.appends) !== null);
    assert.equal(opened, true, 'the page opened the stored database');
    const upgrade = await game.page.evaluate((name) => new Promise((resolve) => {
      const request = indexedDB.open(name, 2);
      request.onblocked = () => resolve('blocked');
      request.onsuccess = () => {
        request.result.close();
        resolve('upgraded');
      };
      request.onerror = () => resolve(`failed: ${request.error}`);
    }), DATABASE);
    assert.equal(upgrade, 'upgraded');
    release();
    await game.next((p) => p.menuVisible, 15000);
    assert.deepEqual(game.errors, []);
    await context.close();
  });
