'use strict';
// The module on pages other than its own: one that holds nothing but the canvas, and one whose
// objects throw or hand back values of every odd kind. The game runs on in both.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

const BARE_PAGE = '<!doctype html><html lang="ko"><title>bare</title><link rel="icon" href="data:,">' +
  '<canvas id="canvas" style="width:720px;height:450px"></canvas>' +
  '<script src="seulgigotgan.js"></script></html>';

async function openBare(initScript) {
  const context = await site.browser.newContext({ viewport: { width: 900, height: 600 } });
  await context.route(`${site.server.url}bare.html`,
    (route) => route.fulfill({ body: BARE_PAGE, contentType: 'text/html' }));
  if (initScript) {
    await context.addInitScript(initScript);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${site.server.url}bare.html`);
  await page.waitForFunction(() => window.Module && Module.frameStats && Module.frameStats.presented > 0);
  return { context, page, errors };
}

// The colour of one pixel of the canvas, in the game's pixels.
function pixel(page, x, y) {
  return page.evaluate(([px, py]) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(px, py, 1, 1).data;
    return [data[0], data[1], data[2]];
  }, [x, y]);
}

const BACKGROUND = [252, 250, 244];
const WHITE = [255, 255, 255];

test('a page with nothing but the canvas runs the game', async () => {
  const { context, page, errors } = await openBare();
  assert.deepEqual(await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    return [canvas.width, canvas.height];
  }), [1440, 900]);
  assert.deepEqual(await pixel(page, 720, 200), BACKGROUND);
  // A press anywhere on the menu starts the game; the board is drawn at the game's (720, 200),
  // which the press's CSS position is scaled to.
  await page.mouse.click(20, 20);
  await page.waitForFunction(() => Module.frameStats.presented >= 2);
  assert.deepEqual(await pixel(page, 720, 200), WHITE);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a page whose objects throw or hand back odd values does not stop the game', async () => {
  const { context, page, errors } = await openBare(() => {
    const odd = [
      { toString() { throw new Error('no text'); } },
      Symbol('odd'),
      Number.NaN,
      0,
      '',
      false,
      null,
      [],
      'start',
    ];
    let call = 0;
    window.__marloGameUi = {
      get setState() { throw new Error('setState getter'); },
      consumeAction() {
        call += 1;
        if (call === 1) {
          throw new Error('consumeAction');
        }
        return odd[Math.min(call - 2, odd.length - 1)];
      },
      focusCanvas: 'not a function',
    };
    Object.defineProperty(window, '__marloCanvasMetrics', {
      get() { throw new Error('metrics'); },
    });
  });
  // The last value, "start", starts the game although nothing else the page gave was usable. The
  // page's words are taken on the frames after an input: a key the game does not use runs one. A
  // busy browser takes several quick presses in one frame, so each press waits for its frame.
  for (let i = 0; i < 20 && await page.evaluate(() => Module.frameStats.presented) < 2; i++) {
    const frames = await page.evaluate(() => Module.frameStats.frames);
    await page.keyboard.press('Shift');
    await page.waitForFunction((before) => Module.frameStats.frames > before, frames);
  }
  await page.waitForFunction(() => Module.frameStats.presented >= 2);
  assert.deepEqual(await pixel(page, 720, 200), WHITE);
  const frames = await page.evaluate(() => Module.frameStats.frames);
  await page.waitForTimeout(300);
  assert.ok(await page.evaluate(() => Module.frameStats.frames) > frames + 5, 'the loop runs on');
  assert.deepEqual(errors, []);
  await context.close();
});
