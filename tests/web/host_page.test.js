'use strict';
// The host page as players and carers meet it: keys wherever focus is, the answer messages, the
// guide, Korean headings, action words with a NUL, finger positions, zoom and portrait screens.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { assertAccessible, CONTENT, GamePage, rightOption, serveGameInBrowser, setZoom, situations } =
  require('./harness');

const site = serveGameInBrowser();

async function openGame(options = { viewport: { width: 1280, height: 860 } }) {
  const context = await site.browser.newContext(options);
  return { context, game: await GamePage.open(context, site.server.url) };
}

function lastPayload(page) {
  return page.evaluate(() => JSON.parse(window.__payloads.at(-1)));
}

// Answers the question on screen by keyboard, right or wrong; returns the feedback payload.
async function answer(game, right) {
  const { page } = game;
  const shown = await game.next((p) => p.hudVisible && p.toastText === '');
  const index = rightOption(shown, situations());
  const options = shown.contentBlocks.length - 1;
  const target = right ? index : (index + 1) % options;
  for (let i = 0; i < target; i++) {
    await page.keyboard.press('ArrowDown');
  }
  await page.keyboard.press('Space');
  return game.next((p) => p.toastText !== '');
}

// WCAG's contrast ratio of two CSS colours "rgb(r, g, b)".
function contrast(first, second) {
  const luminance = (css) => {
    const [r, g, b] = css.match(/\d+/g).slice(0, 3).map((v) => {
      const c = Number(v) / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

test('the game\'s keys work wherever focus is, but Space and Enter press a focused button',
  async () => {
    const { context, game } = await openGame();
    const { page } = game;
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

    // A press on the title takes focus off the canvas; Space still starts the game.
    await page.locator('#menu-title').click();
    assert.equal(await focused(), 'BODY');
    await page.keyboard.press('Space');
    await game.next((p) => p.hudVisible);
    await page.locator('.footer').click({ position: { x: 2, y: 2 } });
    await page.keyboard.press('Escape');
    await game.next((p) => p.menuVisible);

    // In the guide, a press on its text leaves focus nowhere; Esc still leaves it.
    await page.locator('#menu-title').click();
    await page.keyboard.press('KeyI');
    await game.next((p) => p.modalVisible);
    await page.locator('#modal-title').click();
    assert.notEqual(await focused(), 'modal-primary');
    await page.keyboard.press('Escape');
    await game.next((p) => p.menuVisible);

    // Space on the guide button presses it, and does not also start a game.
    await page.locator('#guide-button').focus();
    await page.keyboard.press('Space');
    await game.next((p) => p.modalVisible);
    await page.waitForTimeout(200);
    assert.equal((await lastPayload(page)).modalKicker, 'GUIDE');
    await page.keyboard.press('Enter');
    await game.next((p) => p.menuVisible);
    // Enter on the start button starts one game, and arrows still reach the game from it.
    await page.locator('#start-button').focus();
    await page.keyboard.press('Enter');
    const first = await game.next((p) => p.hudVisible);
    assert.deepEqual(first.leftLines, ['단계 1', '문항 1 / 4']);
    await page.waitForTimeout(200);
    assert.equal((await lastPayload(page)).toastText, '');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('the guide button opens the whole guide, with Korean headings in every dialog', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await page.locator('#guide-button').click();
  const guide = await game.next((p) => p.modalVisible);
  assert.equal(guide.modalKicker, 'GUIDE');
  assert.deepEqual(guide.modalLines, []);
  assert.equal(await page.locator('#modal-kicker').textContent(), '안내');
  const lines = await page.locator('#modal-guide > p').evaluateAll((items) =>
    items.map((item) => item.textContent));
  assert.equal(lines.length, 16);
  assert.equal(lines[0], '슬기곳간 안내');
  assert.deepEqual([lines[1], lines[6], lines[12]], ['', '', '']);
  assert.match(lines[4], /^ {2}일상생활을/);
  assert.equal(lines[15], '자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.');
  assert.equal(await page.locator('#modal-body').evaluate((e) => getComputedStyle(e).wordBreak),
    'keep-all');
  await assertAccessible(page, 'the guide dialog with its text');
  await page.locator('#modal-primary').click();
  await game.next((p) => p.menuVisible);

  await page.locator('#start-button').click();
  for (let question = 0; question < 4; question++) {
    await answer(game, true);
  }
  const summary = await game.next((p) => p.modalVisible);
  assert.equal(summary.modalKicker, 'ROUND CLEAR');
  assert.equal(await page.locator('#modal-kicker').textContent(), '단계 완료');
  assert.equal(await page.locator('#modal-guide').isVisible(), false);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('right and wrong answers look different, in readable colours with a mark', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await page.locator('#canvas').focus();
  await page.keyboard.press('Space');
  const looks = {};
  for (const [right, name] of [[true, 'right'], [false, 'wrong']]) {
    const feedback = await answer(game, right);
    assert.equal(feedback.toastText, right ? '좋은 판단입니다.' : '다시 한 번 생각해 보세요.');
    looks[name] = await page.evaluate(() => {
      const toast = document.getElementById('toast');
      const mark = document.getElementById('toast-mark');
      return {
        color: getComputedStyle(document.getElementById('toast-text')).color,
        background: getComputedStyle(toast).backgroundColor,
        border: getComputedStyle(toast).borderTopColor,
        mark: mark.offsetWidth > 0 ? getComputedStyle(mark).backgroundColor : '',
      };
    });
    assert.ok(contrast(looks[name].color, looks[name].background) >= 4.5,
      `${name} message contrast ${contrast(looks[name].color, looks[name].background)}`);
    await game.screenshot(`feedback_${name}`);
    await assertAccessible(page, `the ${name} answer message`);
  }
  assert.equal(looks.right.border, 'rgb(98, 156, 92)');
  assert.equal(looks.wrong.border, 'rgb(206, 100, 84)');
  assert.equal(looks.right.mark, 'rgb(98, 156, 92)');
  assert.equal(looks.wrong.mark, 'rgb(206, 100, 84)');
  assert.notEqual(looks.right.color, looks.wrong.color);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('an action word with a NUL in it is discarded whole', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await page.evaluate(() => {
    const ui = window.__marloGameUi;
    const own = ui.consumeAction;
    const words = ['start\u0000junk', 'start\u0000'];
    ui.consumeAction = () => (words.length > 0 ? words.shift() : own.call(ui));
  });
  await page.waitForTimeout(300);
  assert.equal((await lastPayload(page)).menuVisible, true);
  assert.equal(await game.payloadCount(), 1);
  await page.locator('#start-button').click();
  await game.next((p) => p.hudVisible);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the module\'s standard output reaches the console: the banner, line by line', async () => {
  const context = await site.browser.newContext();
  const rule = '='.repeat(60);
  const banner = [rule, CONTENT.title, CONTENT.subtitle, rule,
    `${CONTENT.composed.platform} emscripten`];
  const lines = [];
  const printed = new Promise((resolve) => {
    context.on('console', (message) => {
      if (message.type() === 'log' && lines.push(message.text()) === banner.length) {
        resolve();
      }
    });
  });
  const game = await GamePage.open(context, site.server.url);
  // The banner is printed before the menu's first payload; its console events may trail that.
  await Promise.race([printed, new Promise((resolve) => setTimeout(resolve, 5000))]);
  assert.deepEqual(lines.slice(0, banner.length), banner);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('a finger is placed right on a page whose metrics give the viewport but no pointer',
  async () => {
    const { context, game } = await openGame({ viewport: { width: 1024, height: 700 },
      hasTouch: true, isMobile: true });
    const { page } = game;
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const box = () => canvas.getBoundingClientRect();
      window.__marloCanvasMetrics = {
        get left() { return box().left; },
        get top() { return box().top; },
        get width() { return box().width; },
        get height() { return box().height; },
        get viewportWidth() { return innerWidth; },
        get viewportHeight() { return innerHeight; },
      };
    });
    await page.locator('#start-button').tap();
    const shown = await game.next((p) => p.hudVisible);
    const right = rightOption(shown, situations());
    const option = await page.locator('#blocks > div').nth(1 + right).boundingBox();
    await page.touchscreen.tap(option.x + option.width * 0.8, option.y + option.height * 0.8);
    const feedback = await game.next((p) => p.toastText !== '');
    assert.equal(feedback.toastText, '좋은 판단입니다.');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

// The question text's size in the screen's own (device) pixels.
function questionTextSize(page) {
  return page.evaluate(() => {
    const block = document.querySelector('#blocks > div');
    const scale = document.getElementById('stage').clientWidth / 1440;
    return parseFloat(getComputedStyle(block).fontSize) * scale * devicePixelRatio;
  });
}

test('zooming in makes the game larger, up to the window', async () => {
  const { context, game } = await openGame({ viewport: { width: 1440, height: 900 } });
  const { page } = game;
  await page.locator('#start-button').click();
  await game.next((p) => p.hudVisible);
  const sizes = {};
  for (const zoom of [1, 1.5, 2, 3]) {
    await setZoom(page, zoom, { width: 1440, height: 900 });
    sizes[zoom] = await questionTextSize(page);
    const stage = await page.locator('#stage').boundingBox();
    const window = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
    assert.ok(stage.width <= window.width + 0.5 && stage.height <= window.height + 0.5,
      `the game fits the window at ${zoom * 100} %`);
  }
  assert.ok(sizes[1] >= 43, `question text at 100 %: ${sizes[1]}`);
  assert.ok(sizes[1.5] >= sizes[1] && sizes[2] > sizes[1] && sizes[3] >= sizes[2],
    `question text grows with zoom: ${JSON.stringify(sizes)}`);
  assert.ok(sizes[3] <= 49.5, `no larger than the game's own size: ${sizes[3]}`);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('at 200 % zoom on a small window the summary scrolls its focused button into view',
  async () => {
    const { context, game } = await openGame({ viewport: { width: 512, height: 320 },
      deviceScaleFactor: 2 });
    const { page } = game;
    const inView = (selector) => page.evaluate((s) => {
      const button = document.querySelector(s);
      const box = button.getBoundingClientRect();
      const modal = document.getElementById('modal').getBoundingClientRect();
      return box.top >= Math.max(0, modal.top) - 0.5 &&
        box.bottom <= Math.min(innerHeight, modal.bottom) + 0.5 &&
        box.left >= 0 && box.right <= innerWidth + 0.5;
    }, selector);
    await page.locator('#canvas').focus();
    await page.keyboard.press('Space');
    for (let question = 0; question < 4; question++) {
      await answer(game, question !== 1);
    }
    await game.next((p) => p.modalVisible);
    await page.waitForTimeout(100);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
    assert.ok(await inView('#modal-primary'), 'the focused button is in view');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-secondary');
    await page.waitForTimeout(100);
    assert.ok(await inView('#modal-secondary'), 'the next button is in view');
    await game.screenshot('level_complete_small_zoom_200');
    await page.keyboard.press('Enter');
    await game.next((p) => p.menuVisible);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('a portrait screen asks to turn the device, and the game goes on once it is turned',
  async () => {
    const { context, game } = await openGame({ viewport: { width: 844, height: 390 },
      hasTouch: true });
    const { page } = game;
    await page.locator('#start-button').tap();
    const shown = await game.next((p) => p.hudVisible);
    assert.equal(await page.locator('#turn').isVisible(), false);

    await page.setViewportSize({ width: 390, height: 844 });
    assert.equal(await page.locator('#turn').isVisible(), true);
    assert.equal(await page.locator('#stage').isVisible(), false);
    assert.equal(await page.locator('.turn-title').textContent(), '화면을 가로로 돌려 주세요.');
    const size = await page.locator('.turn-title').evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
    assert.ok(size >= 34, `the request is in large text: ${size}`);
    await game.screenshot('portrait');
    await assertAccessible(page, 'the request to turn the device');

    await page.setViewportSize({ width: 844, height: 390 });
    assert.equal(await page.locator('#turn').isVisible(), false);
    assert.deepEqual(await lastPayload(page), shown);
    const right = rightOption(shown, situations());
    const option = await page.locator('#blocks > div').nth(1 + right).boundingBox();
    await page.touchscreen.tap(option.x + option.width / 2, option.y + option.height / 2);
    assert.equal((await game.next((p) => p.toastText !== '')).toastText, '좋은 판단입니다.');
    assert.deepEqual(game.errors, []);
    await context.close();
  });
