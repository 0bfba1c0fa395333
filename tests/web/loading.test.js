'use strict';
// While the module loads the page says so; when it cannot be had (missing, cut short) the page
// says what to do in Korean, and the carer's download still gives the stored records. Without
// JavaScript the page says what is needed.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { assertAccessible, GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();
const VIEWPORT = { width: 1280, height: 860 };

// One session row stored in the context's IndexedDB by a page that loaded normally.
async function storeOneRow(context) {
  const game = await GamePage.open(context, site.server.url);
  await game.page.locator('#start-button').click();
  await game.next((p) => p.hudVisible);
  await game.page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await game.storageSettled();
  const rows = await game.sessionRows();
  assert.equal(rows.length, 2);
  await game.page.close();
  return rows;
}

const FAILURES = [
  ['the module\'s .wasm is missing', '**/seulgigotgan.wasm', (route) => route.fulfill({ status: 404 })],
  ['the module\'s .wasm is cut short', '**/seulgigotgan.wasm', async (route) => {
    const response = await route.fetch();
    const body = await response.body();
    await route.fulfill({ response, body: body.subarray(0, 4096) });
  }],
  ['the module\'s script is missing', '**/seulgigotgan.js', (route) => route.fulfill({ status: 404 })],
];

for (const [name, pattern, handler] of FAILURES) {
  test(`when ${name} the page says what to do, and the records still download`, async () => {
    // Without the service worker: once it has the page, the module no longer goes missing.
    const context = await site.browser.newContext({ viewport: VIEWPORT, acceptDownloads: true,
      serviceWorkers: 'block' });
    const rows = await storeOneRow(context);
    await context.route(pattern, handler);
    const page = await context.newPage();
    await page.goto(site.server.url);
    const loading = page.locator('#loading');
    await page.locator('#reload-button').waitFor({ state: 'visible' });
    assert.equal(await loading.getAttribute('role'), 'alert');
    assert.equal(await page.locator('#loading-title').textContent(), '게임을 불러오지 못했습니다.');
    assert.match(await page.locator('#loading-text').textContent(), /다시 불러오기/);
    await assertAccessible(page, `the page when ${name}`);

    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.locator('#download-button').click(),
    ]);
    assert.equal(download.suggestedFilename(), 'tollen_50_everyday_problem_solving_sessions.csv');
    const saved = fs.readFileSync(await download.path(), 'utf8');
    assert.deepEqual(saved.split('\r\n').slice(0, -1), rows);
    assert.equal(await page.locator('#download-status').textContent(), '기록 파일을 내려받았습니다.');
    await context.close();
  });
}

test('a slow module shows the loading message at once, then the game', async () => {
  const context = await site.browser.newContext({ viewport: VIEWPORT });
  let release;
  const held = new Promise((resolve) => {
    release = resolve;
  });
  await context.route('**/seulgigotgan.wasm', async (route) => {
    await held;
    await route.continue();
  });
  const page = await context.newPage();
  await page.goto(site.server.url);
  assert.equal(await page.locator('#loading').isVisible(), true);
  assert.equal(await page.locator('#loading-title').textContent(), '게임을 불러오는 중입니다.');
  assert.equal(await page.locator('#menu').isVisible(), false);
  await assertAccessible(page, 'the page while the game loads');
  release();
  await page.locator('#start-button').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#loading').isVisible(), false);
  await context.close();
});

test('without JavaScript the page says it is needed, and nothing says it is loading', async () => {
  const context = await site.browser.newContext({ viewport: VIEWPORT, javaScriptEnabled: false });
  const page = await context.newPage();
  await page.goto(site.server.url);
  assert.equal(await page.locator('#loading').isVisible(), false);
  const notice = page.locator('noscript .loading-title');
  assert.equal(await notice.isVisible(), true);
  assert.equal(await notice.textContent(), '이 게임은 자바스크립트가 켜져 있어야 합니다.');
  await context.close();
});

test('a download with nothing stored says so and creates no database', async () => {
  const context = await site.browser.newContext({ viewport: VIEWPORT });
  await context.route('**/seulgigotgan.wasm', (route) => route.fulfill({ status: 404 }));
  const page = await context.newPage();
  await page.goto(site.server.url);
  await page.locator('#reload-button').waitFor({ state: 'visible' });
  await page.locator('#download-button').click();
  await page.locator('#download-status').filter({ hasText: '아직 저장된 기록이 없습니다.' })
    .waitFor();
  assert.deepEqual(await page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name)),
    []);
  await context.close();
});
