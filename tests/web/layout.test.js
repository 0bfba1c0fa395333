'use strict';
// Where the page puts things: the heads-up lines apart at the tablets' sizes, dialogs opened at
// their top with their button in view, the keys back with the game after a dialog or a footer
// button, the footer still as the read-aloud button comes and goes, and the whole page inside a
// laptop's window.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

// Chromium maximised on a 1366 x 768 laptop, less about 100 pixels of tabs, address bar and
// the system's panel.
const LAPTOP = { width: 1366, height: 668 };
const TABLETS = [{ width: 1280, height: 800 }, { width: 1024, height: 768 }];
// The focus ring: a 4 pixel outline 4 pixels out.
const RING = 8;

async function openGame(viewport, options = {}) {
  const context = await site.browser.newContext({ viewport, ...options });
  return { context, game: await GamePage.open(context, site.server.url) };
}

// The runs of rows that hold ink (dark pixels) in a screenshot of `selector`, as [first, last]
// in device pixels; the screenshot is read back through a canvas of the page.
async function inkRuns(page, selector) {
  const png = await page.locator(selector).screenshot();
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const { data: pixels } = context.getImageData(0, 0, image.width, image.height);
    const runs = [];
    for (let y = 0; y < image.height; y++) {
      let ink = false;
      for (let x = 0; x < image.width && !ink; x++) {
        const i = 4 * (y * image.width + x);
        ink = pixels[i] + pixels[i + 1] + pixels[i + 2] < 3 * 128;
      }
      if (ink && runs.length > 0 && runs[runs.length - 1][1] === y - 1) {
        runs[runs.length - 1][1] = y;
      } else if (ink) {
        runs.push([y, y]);
      }
    }
    return runs;
  }, png.toString('base64'));
}

test('the heads-up lines keep a gap between them on both tablets', async () => {
  for (const viewport of TABLETS) {
    const { context, game } = await openGame(viewport);
    const { page } = game;
    await page.locator('#start-button').click();
    const shown = await game.next((p) => p.hudVisible);
    await page.evaluate(() => document.fonts.ready);
    for (const [selector, lines] of [['#hud-left', shown.leftLines], ['#hud-right', shown.rightLines]]) {
      if (lines.length < 2) {
        continue;
      }
      const boxes = await page.locator(`${selector} > div`).evaluateAll((divs) => divs.map((div) => {
        const range = document.createRange();
        range.selectNodeContents(div);
        const box = range.getBoundingClientRect();
        return { top: box.top, bottom: box.bottom };
      }));
      for (let i = 1; i < boxes.length; i++) {
        assert.ok(boxes[i].top >= boxes[i - 1].top + 1, `${selector} lines in order at ${viewport.width}`);
      }
      const runs = await inkRuns(page, selector);
      const where = `${selector} at ${viewport.width} x ${viewport.height}: ink rows ${JSON.stringify(runs)}`;
      assert.equal(runs.length, lines.length, `each line's ink apart, ${where}`);
      for (let i = 1; i < runs.length; i++) {
        assert.ok(runs[i][0] - runs[i - 1][1] - 1 >= 3, `a gap of 3 pixels or more, ${where}`);
      }
    }
    assert.deepEqual(game.errors, []);
    await context.close();
  }
});

// How much of `selector` (with `margin` around it) lies outside what its dialog shows.
function outsideOfDialog(page, selector, dialog, margin = 0) {
  return page.evaluate(([s, d, m]) => {
    const box = document.querySelector(s).getBoundingClientRect();
    const frame = document.querySelector(d).getBoundingClientRect();
    const top = Math.max(0, frame.top);
    const bottom = Math.min(innerHeight, frame.bottom);
    return Math.max(0, top - (box.top - m), (box.bottom + m) - bottom,
      frame.left - (box.left - m), (box.right + m) - frame.right);
  }, [selector, dialog, margin]);
}

test('the guide opens at its top, its button and its ring in view', async () => {
  for (const viewport of [LAPTOP, ...TABLETS]) {
    const { context, game } = await openGame(viewport);
    const { page } = game;
    await page.focus('#canvas');
    await page.keyboard.press('KeyI');
    await game.next((p) => p.modalVisible);
    await page.waitForTimeout(100);
    const size = `${viewport.width} x ${viewport.height}`;
    assert.equal(await page.evaluate(() => document.activeElement.id), 'modal-primary');
    assert.equal(await page.evaluate(() => document.getElementById('modal').scrollTop), 0, size);
    assert.equal(await page.evaluate(() => document.getElementById('modal-guide').scrollTop), 0, size);
    for (const selector of ['#modal-kicker', '#modal-title', '.guide-line']) {
      assert.equal(await outsideOfDialog(page, selector, '#modal'), 0, `${selector} in view at ${size}`);
    }
    assert.equal(await outsideOfDialog(page, '#modal-primary', '#modal', RING), 0,
      `the button with its ring in view at ${size}`);
    // The guide's text scrolls within the dialog, down to its link, whose ring shows too.
    await page.keyboard.press('Shift+Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'guide-research-link');
    await page.waitForTimeout(100);
    assert.equal(await outsideOfDialog(page, '#guide-research-link', '#modal-guide', RING), 0,
      `the link with its ring in view at ${size}`);
    assert.deepEqual(game.errors, []);
    await context.close();
  }
});

test('after a dialog or a footer button, Space starts the game', async (t) => {
  const cases = [
    ['the guide closed by its button', async (page) => {
      await page.locator('#guide-button').click();
      await page.locator('#modal-primary').click();
    }],
    ['the guide closed by Esc', async (page) => {
      await page.locator('#guide-button').click();
      await page.locator('#modal').waitFor({ state: 'visible' });
      await page.keyboard.press('Escape');
    }],
    ['the records closed by their button', async (page) => {
      await page.locator('#records-button').click();
      await page.locator('#records-close').click();
    }],
    ['the records closed by Esc', async (page) => {
      await page.locator('#records-button').click();
      await page.keyboard.press('Escape');
    }],
    ['the download pressed', async (page) => {
      await page.locator('#download-button').click();
    }],
    ['the download pressed with the keyboard', async (page) => {
      await page.locator('#download-button').focus();
      await page.keyboard.press('Enter');
    }],
  ];
  for (const [name, use] of cases) {
    await t.test(name, async () => {
      const { context, game } = await openGame(LAPTOP);
      const { page } = game;
      await use(page);
      await page.waitForFunction(() => document.getElementById('modal').hidden &&
        !document.getElementById('records-dialog').open);
      await page.waitForFunction(() => document.activeElement.id === 'canvas');
      await page.keyboard.press('Space');
      const started = await game.next((p) => p.hudVisible);
      assert.deepEqual(started.leftLines.length > 0, true);
      assert.deepEqual(game.errors, []);
      await context.close();
    });
  }
});

test('the footer stays where it is as the read-aloud button comes and goes', async () => {
  const { context, game } = await openGame(LAPTOP);
  const { page } = game;
  const footer = () => page.evaluate(() => ({
    download: document.getElementById('download-button').getBoundingClientRect().toJSON(),
    speak: document.getElementById('speak-button').getBoundingClientRect().toJSON(),
    footer: document.querySelector('.footer').getBoundingClientRect().toJSON(),
    speakShown: !document.getElementById('speak-button').hidden,
  }));
  const onMenu = await footer();
  assert.equal(onMenu.speakShown, false);
  await page.locator('#start-button').click();
  await game.next((p) => p.hudVisible);
  await page.waitForFunction(() => !document.getElementById('speak-button').hidden);
  const inPlay = await footer();
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await page.waitForFunction(() => document.getElementById('speak-button').hidden);
  const back = await footer();
  for (const [name, seen] of [['in a question', inPlay], ['back on the menu', back]]) {
    assert.deepEqual(seen.download, onMenu.download, `the download button ${name}`);
    assert.deepEqual(seen.footer, onMenu.footer, `the footer ${name}`);
  }
  // The hidden button's room is the shown one's.
  assert.deepEqual(inPlay.speak, onMenu.speak);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the whole page fits a laptop\'s window and the tablets\'', async () => {
  for (const viewport of [LAPTOP, ...TABLETS]) {
    const { context, game } = await openGame(viewport);
    const { page } = game;
    await page.locator('#start-button').click();
    await game.next((p) => p.hudVisible);
    await page.waitForFunction(() => !document.getElementById('speak-button').hidden);
    const fit = await page.evaluate(() => ({
      page: document.documentElement.scrollHeight,
      wide: document.documentElement.scrollWidth,
      footer: document.querySelector('.footer').getBoundingClientRect().bottom,
      window: innerHeight,
      width: innerWidth,
    }));
    const size = `${viewport.width} x ${viewport.height}: ${JSON.stringify(fit)}`;
    assert.ok(fit.page <= fit.window, `no scrolling at ${size}`);
    assert.ok(fit.wide <= fit.width, `no sideways scrolling at ${size}`);
    assert.ok(fit.footer <= fit.window, `the footer in the window at ${size}`);
    assert.deepEqual(game.errors, []);
    await context.close();
  }
});
