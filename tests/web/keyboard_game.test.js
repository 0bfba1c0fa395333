'use strict';
// A whole game of twenty levels played with the keyboard, checking what the page is handed at
// every step, and the page's accessibility on each screen on the way.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { assertAccessible, GamePage, rightOption, serveGameInBrowser, situations } =
  require('./harness');

const site = serveGameInBrowser();

const EMPTY_DIALOG = {
  modalKicker: '',
  modalTitle: '',
  modalBody: '',
  modalLines: [],
  primaryAction: '',
  primaryLabel: '',
  secondaryAction: '',
  secondaryLabel: '',
};

test('a whole game by keyboard reaches the game summary', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  const answers = situations();

  const menu = JSON.parse(await page.evaluate(() => window.__payloads[0]));
  assert.deepEqual(menu, {
    menuVisible: true, hudVisible: false, modalVisible: false, blockPointer: true,
    leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
    ...EMPTY_DIALOG, textSize: 'normal',
  });
  assert.equal(await page.locator('#menu-title').textContent(), '슬기곳간');
  assert.ok(await page.locator('#start-button').isVisible());
  await game.screenshot('menu');
  await assertAccessible(page, 'the menu');

  // Idle on the menu no frame runs, and nothing is put on the canvas again.
  await game.framesStopped();
  const idleBefore = await page.evaluate(() => ({ ...Module.frameStats }));
  await page.waitForTimeout(1000);
  const idleAfter = await page.evaluate(() => ({ ...Module.frameStats }));
  assert.equal(idleAfter.frames, idleBefore.frames, 'no frame while idle');
  assert.equal(idleAfter.presented, idleBefore.presented, 'nothing put while idle');

  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  await page.keyboard.press('Space');
  let total = 0;
  for (let level = 1; level <= 20; level++) {
    let score = 0;
    for (let question = 1; question <= 4; question++) {
      const shown = await game.next((p) => p.hudVisible && p.toastText === '');
      assert.deepEqual(shown.leftLines, [`단계 ${level}`, `문항 ${question} / 4`]);
      assert.deepEqual(shown.rightLines, [`점수 ${score}`]);
      assert.equal(shown.centerLine, '가장 알맞은 방법을 골라 주세요.');
      assert.equal(shown.contentBlocks.length, level <= 10 ? 4 : 5);
      assert.equal(shown.blockPointer, false);
      const options = shown.contentBlocks.length - 1;
      const right = rightOption(shown, answers);
      const pickRight = question !== 2;
      const target = pickRight ? right : (right + 1) % options;
      if (level === 1 && question === 1) {
        await game.screenshot('play');
        await assertAccessible(page, 'the play screen');
      }
      for (let i = 0; i < target; i++) {
        await page.keyboard.press('ArrowDown');
      }
      await page.keyboard.press('Space');
      const feedback = await game.next((p) => p.toastText !== '');
      assert.equal(feedback.toastText, pickRight ? '좋은 판단입니다.' : '다시 한 번 생각해 보세요.');
      score += pickRight ? 1 : 0;
      assert.deepEqual(feedback.rightLines, [`점수 ${score}`]);
      assert.deepEqual(feedback.contentBlocks, shown.contentBlocks);
      if (level === 1 && question === 1) {
        assert.equal(await page.locator('#toast').textContent(), '좋은 판단입니다.');
        await game.screenshot('feedback');
      }
    }
    total += score;
    if (level < 20) {
      const summary = await game.next((p) => p.modalVisible);
      assert.deepEqual(summary, {
        menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true,
        leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
        modalKicker: 'ROUND CLEAR',
        modalTitle: '단계를 마쳤습니다',
        modalBody: '다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.',
        modalLines: [`이번 단계 점수 ${score} / 4`],
        primaryAction: 'next',
        primaryLabel: '다음 단계',
        secondaryAction: 'menu',
        secondaryLabel: '메인으로',
        textSize: 'normal',
      });
      if (level === 1) {
        assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
        await game.screenshot('level_complete');
        await assertAccessible(page, 'the level summary');
      }
      await page.keyboard.press('Space');
    }
  }

  const complete = await game.next((p) => p.modalVisible);
  assert.equal(complete.modalKicker, 'COMPLETE');
  assert.equal(complete.modalTitle, '모든 단계를 마쳤습니다');
  assert.deepEqual(complete.modalLines, [`전체 점수 ${total} / 80`]);
  assert.equal(total, 60);
  assert.equal(complete.secondaryLabel, '');
  assert.equal(await page.locator('#modal-secondary').isVisible(), false);
  await game.screenshot('game_complete');
  await assertAccessible(page, 'the game summary');

  await page.keyboard.press('Enter');
  await game.next((p) => p.menuVisible);
  const rows = await game.sessionRows();
  assert.equal(rows.length, 2);
  assert.match(rows[1], /^tollen_50_everyday_problem_solving,completed,/);
  assert.deepEqual(game.errors, []);
  await context.close();
});
