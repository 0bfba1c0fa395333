'use strict';
// The practice's question bank, a file of its own beside the module: not fetched before the menu,
// fetched once when a practice first starts, kept by the service worker for playing offline. A
// bank file that is missing, cut short, damaged or out of reach leaves the menu saying that the
// practice cannot start, the game playing as ever, and the next press fetching it again.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { GamePage, ROOT, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

const BANK_FILE = 'practice_bank.txt';
const BANK_ROUTE = `**/${BANK_FILE}`;
const BANK_TEXT = fs.readFileSync(path.join(ROOT, 'build', 'web', 'dist', BANK_FILE));
const UNAVAILABLE = require(path.join(ROOT, 'build', 'web', 'generated', 'content.js'))
  .catalogue.practice_unavailable;

const isPractice = (p) => p.hudVisible && Array.isArray(p.leftLines) &&
  p.leftLines[0] === '오늘의 연습';

// The bank file's requests a context makes, counted.
function countBankRequests(context) {
  const seen = { count: 0 };
  context.on('request', (request) => {
    if (request.url().endsWith(`/${BANK_FILE}`)) {
      seen.count += 1;
    }
  });
  return seen;
}

async function startPractice(game) {
  await game.page.locator('#practice-button').click();
  return game.next(isPractice);
}

test('the bank comes when a practice first starts, once, and plays offline too', async () => {
  const context = await site.browser.newContext();
  const requests = countBankRequests(context);
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 10000 });
  // The worker's copying asks for every file it keeps; the page itself has not asked yet.
  const copied = requests.count;
  assert.ok(copied <= 1, `${copied} requests of the worker`);
  await startPractice(game);
  assert.equal(requests.count, copied + 1, 'the first practice fetches the bank');
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await startPractice(game);
  assert.equal(requests.count, copied + 1, 'the second practice has it already');

  await context.setOffline(true);
  await page.reload();
  const offline = new GamePage(page);
  await offline.next((p) => p.menuVisible);
  const question = await startPractice(offline);
  assert.ok(question.contentBlocks.length >= 4, 'a question with its options, from the cache');
  assert.deepEqual([...game.errors, ...offline.errors], []);
  await context.close();
});

const damaged = (from, to) => Buffer.from(BANK_TEXT.toString('utf8').replace(from, to), 'utf8');
const FAULTS = [
  ['missing', (route) => route.fulfill({ status: 404, body: 'not here' })],
  ['cut short', (route) => route.fulfill({ status: 200, contentType: 'text/plain',
    body: BANK_TEXT.subarray(0, Math.floor(BANK_TEXT.length / 2)) })],
  ['damaged in one field', (route) => route.fulfill({ status: 200, contentType: 'text/plain',
    body: damaged('\t1\t', '\t9\t') })],
  ['empty', (route) => route.fulfill({ status: 200, contentType: 'text/plain', body: '' })],
  ['out of reach', (route) => route.abort('failed')],
];

for (const [fault, answer] of FAULTS) {
  test(`a bank file ${fault}: the menu says so, the game plays, the next press asks again`,
    async () => {
      // Without the worker, so that the page's own requests meet the route.
      const context = await site.browser.newContext({ serviceWorkers: 'block' });
      await context.route(BANK_ROUTE, answer);
      const game = await GamePage.open(context, site.server.url);
      const { page } = game;
      await page.locator('#practice-button').click();
      const menu = await game.next((p) => p.toastText === UNAVAILABLE);
      assert.equal(menu.menuVisible, true);
      const notice = page.locator('#practice-notice');
      assert.equal(await notice.textContent(), UNAVAILABLE);
      assert.ok(await notice.isVisible(), 'the line is shown in the menu');
      assert.equal(await page.locator('#toast').isVisible(), false, 'not behind the menu');
      assert.ok(await page.locator('#practice-button').isVisible(), 'the menu stays');
      if (fault === 'missing') {
        await game.screenshot('practice_unavailable');
      }

      await page.focus('#canvas');
      await page.keyboard.press('Space');
      const played = await game.next((p) => p.hudVisible && !isPractice(p));
      assert.equal(played.toastText, '', 'the line goes with the menu');
      assert.deepEqual(played.leftLines, ['단계 1', '문항 1 / 4']);
      await page.keyboard.press('Escape');
      assert.equal((await game.next((p) => p.menuVisible)).toastText, '');
      assert.equal(await notice.isVisible(), false);

      await context.unroute(BANK_ROUTE);
      const question = await startPractice(game);
      assert.equal(question.toastText, '');
      // What the browser itself says of a request that failed is all the page reports.
      const others = game.errors.filter((error) =>
        !error.includes(BANK_FILE) && !error.startsWith('Failed to load resource'));
      assert.deepEqual(others, []);
      await context.close();
    });
}
