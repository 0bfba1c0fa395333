'use strict';
// The guide, leaving a game through a dialog, the mouse on the options, which keys the game
// takes from the page, and the page at 200 % zoom.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { assertAccessible, CONTENT, GamePage, rightOption, serveGameInBrowser, situations } =
  require('./harness');

const site = serveGameInBrowser();

async function openGame(options = { viewport: { width: 1280, height: 860 } }) {
  const context = await site.browser.newContext(options);
  return { context, game: await GamePage.open(context, site.server.url) };
}

async function clickBlock(page, index) {
  const box = await page.locator('#blocks > div').nth(index).boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

test('the guide opens with I on the canvas and closes by Esc or its button', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await page.focus('#canvas');
  await page.keyboard.press('KeyI');
  const guide = await game.next((p) => p.modalVisible);
  assert.equal(guide.modalKicker, 'GUIDE');
  assert.equal(guide.modalTitle, '게임 안내');
  assert.equal(guide.modalBody, '메인으로 돌아가기 버튼이나 Esc 키로 빠져나올 수 있습니다.');
  assert.deepEqual(guide.modalLines, []);
  assert.equal(guide.hudVisible, false);
  assert.deepEqual(guide.contentBlocks, []);
  assert.equal(await page.locator('#modal').getAttribute('role'), 'dialog');
  assert.equal(await page.locator('#modal-title').textContent(), '게임 안내');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
  await game.screenshot('guide');
  await assertAccessible(page, 'the guide dialog');

  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');

  await page.keyboard.press('KeyI');
  await game.next((p) => p.modalVisible);
  await page.locator('#modal-primary').click();
  await game.next((p) => p.menuVisible);
  assert.deepEqual(await game.sessionRows(), []);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a game left through the level summary\'s menu button, played with the mouse', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  const answers = situations();
  await page.locator('#start-button').click();
  for (let question = 1; question <= 4; question++) {
    const shown = await game.next((p) => p.hudVisible && p.toastText === '');
    assert.deepEqual(shown.leftLines, ['단계 1', `문항 ${question} / 4`]);
    // The option blocks let the press through to the canvas, which maps it to the game's pixels.
    const right = rightOption(shown, answers);
    const pick = question % 2 === 1 ? right : (right + 2) % 3;
    await clickBlock(page, 1 + pick);
    const feedback = await game.next((p) => p.toastText !== '');
    assert.equal(feedback.toastText, pick === right ? '좋은 판단입니다.' : '다시 한 번 생각해 보세요.');
  }
  const summary = await game.next((p) => p.modalVisible);
  assert.deepEqual(summary.modalLines, ['이번 단계 점수 2 / 4']);
  // A press on the dimmed canvas stays on the page.
  await page.mouse.click(100, 100);
  await page.waitForTimeout(100);
  assert.equal(JSON.parse(await page.evaluate(() => window.__payloads.at(-1))).modalVisible, true);

  await page.locator('#modal-secondary').click();
  const menu = await game.next((p) => p.menuVisible);
  assert.equal(menu.modalVisible, false);
  await game.storageSettled();
  const rows = await game.sessionRows();
  assert.equal(rows.length, 2);
  assert.match(rows[1], /^tollen_50_everyday_problem_solving,stopped,/);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the game takes only its own keys, and none with Ctrl, Alt or Meta', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await page.evaluate(() => {
    window.__claimed = [];
    window.addEventListener('keydown', (event) => {
      window.__claimed.push(`${event.code}:${event.defaultPrevented}`);
    });
  });
  await page.focus('#canvas');
  for (const key of ['Control+KeyI', 'Alt+KeyI', 'PageDown', 'KeyA', 'Tab']) {
    await page.keyboard.press(key);
    await page.focus('#canvas');
  }
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('NumpadEnter');
  await page.waitForTimeout(200);
  const claimed = await page.evaluate(() => window.__claimed);
  assert.deepEqual(claimed, [
    'ControlLeft:false', 'KeyI:false', 'AltLeft:false', 'KeyI:false', 'PageDown:false',
    'KeyA:false', 'Tab:false', 'ArrowDown:true', 'NumpadEnter:true',
  ]);
  // Neither Ctrl+I nor the keypad's Enter did anything: still on the menu.
  const last = JSON.parse(await page.evaluate(() => window.__payloads.at(-1)));
  assert.equal(last.menuVisible, true);
  assert.equal(await game.payloadCount(), 1);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('at 200 % zoom the menu and the dialogs stay usable', async () => {
  // A 1280 x 860 window at 200 % zoom lays the page out in 640 x 430 CSS pixels.
  const { context, game } = await openGame({ viewport: { width: 640, height: 430 },
    deviceScaleFactor: 2 });
  const { page } = game;
  const fits = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    assert.ok(box.width >= 44 && box.height >= 44, `${selector} is a large target`);
    assert.ok(box.x >= 0 && box.x + box.width <= 640, `${selector} lies within the width`);
  };
  await fits('#start-button');
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
  await page.focus('#canvas');
  await page.keyboard.press('KeyI');
  await game.next((p) => p.modalVisible);
  await fits('#modal-primary');
  await game.screenshot('guide_zoom_200');
  await page.locator('#modal-primary').click();
  await game.next((p) => p.menuVisible);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the guide links the note on the research it cites, reachable by Tab', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await page.locator('#guide-button').click();
  await game.next((p) => p.modalVisible);
  const link = page.locator('#modal-guide a#guide-research-link');
  assert.equal(await link.getAttribute('href'), 'RESEARCH_BASIS.html');
  assert.equal(await link.textContent(), CONTENT.page.researchLink);

  // Tab goes round the link and the dialog's button, and nowhere else.
  assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
  const stops = [];
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press('Tab');
    stops.push(await page.evaluate(() => document.activeElement.id));
  }
  assert.deepEqual(stops, ['guide-research-link', 'modal-primary', 'guide-research-link',
    'modal-primary']);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'guide-research-link');
  await assertAccessible(page, 'the guide dialog with its link');

  // It opens beside the game: the note in Korean, its Markdown rendered.
  const [note] = await Promise.all([context.waitForEvent('page'), link.click()]);
  await note.waitForLoadState();
  assert.equal(await note.locator('h1').textContent(), '슬기곳간이 기대고 있는 연구');
  assert.equal(await page.locator('#modal').isVisible(), true);
  assert.deepEqual(game.errors, []);
  await context.close();
});
