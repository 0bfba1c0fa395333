'use strict';
// Finger taps on the options: each tap answers once, through the page's pointer report, and the
// browser sends no emulated mouse press after it.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, rightOption, serveGameInBrowser, situations } = require('./harness');

const site = serveGameInBrowser();

async function tapBlock(page, index) {
  const box = await page.locator('#blocks > div').nth(index).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

test('taps on the options answer the question under the finger', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1024, height: 700 },
    hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await page.evaluate(() => {
    window.__canvasPresses = { touchstart: 0, mousedown: 0 };
    const canvas = document.getElementById('canvas');
    for (const type of ['touchstart', 'mousedown']) {
      canvas.addEventListener(type, () => window.__canvasPresses[type]++);
    }
  });
  const answers = situations();

  await page.locator('#start-button').tap();
  let score = 0;
  for (let question = 1; question <= 4; question++) {
    const shown = await game.next((p) => p.hudVisible && p.toastText === '');
    assert.deepEqual(shown.leftLines, ['단계 1', `문항 ${question} / 4`]);
    const right = rightOption(shown, answers);
    const pick = question === 3 ? (right + 1) % 3 : right;
    await tapBlock(page, 1 + pick);
    const feedback = await game.next((p) => p.toastText !== '');
    assert.equal(feedback.toastText, pick === right ? '좋은 판단입니다.' : '다시 한 번 생각해 보세요.');
    score += pick === right ? 1 : 0;
    assert.deepEqual(feedback.rightLines, [`점수 ${score}`]);
    if (question === 1) {
      await game.screenshot('touch_feedback');
    }
  }
  const summary = await game.next((p) => p.modalVisible);
  assert.deepEqual(summary.modalLines, ['이번 단계 점수 3 / 4']);
  await page.locator('#modal-primary').tap();
  const next = await game.next((p) => p.hudVisible);
  assert.deepEqual(next.leftLines, ['단계 2', '문항 1 / 4']);

  assert.deepEqual(await page.evaluate(() => window.__canvasPresses),
    { touchstart: 4, mousedown: 0 });
  const metrics = await page.evaluate(() => ({ ...window.__marloCanvasMetrics }));
  assert.ok(metrics.width > 0 && metrics.height > 0 && metrics.left > 0);
  assert.equal(typeof metrics.clientX, 'number');
  assert.deepEqual(game.errors, []);
  await context.close();
});
