'use strict';
// The module on pages other than its own: one that holds nothing but the canvas, and one whose
// objects throw or hand back values of every odd kind. The game runs on in both, and stores its
// rows as on its own page.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

// Nothing but the canvas and the module's script, at `script` from the page.
function barePage(script) {
  return '<!doctype html><html lang="ko"><title>bare</title><link rel="icon" href="data:,">' +
    '<canvas id="canvas" style="width:720px;height:450px"></canvas>' +
    `<script src="${script}"></script></html>`;
}

// The page at `place` in the served folder; `prepare(context)` runs before it opens.
async function openBare(initScript, {
  place = 'bare.html', script = 'seulgigotgan.js', prepare, viewport = { width: 900, height: 600 },
} = {}) {
  const context = await site.browser.newContext({ viewport });
  await context.route(`${site.server.url}${place}`,
    (route) => route.fulfill({ body: barePage(script), contentType: 'text/html' }));
  if (initScript) {
    await context.addInitScript(initScript);
  }
  if (prepare) {
    await prepare(context);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${site.server.url}${place}`);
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

// The board is drawn at the game's (720, 200); the menu shows the background there.
async function shows(page, colour) {
  await page.waitForFunction(([x, y, want]) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(x, y, 1, 1).data;
    return want.every((value, i) => data[i] === value);
  }, [720, 200, colour]);
}

// A game started with a press and left with Esc, which stores its row as "stopped".
async function playAndLeave(page) {
  await page.mouse.click(20, 20);
  await shows(page, WHITE);
  await page.keyboard.press('Escape');
  await shows(page, BACKGROUND);
}

test('a page without the session store gets it from beside the module, and its rows are stored',
  async () => {
    const asked = [];
    const { context, page, errors } = await openBare(null, {
      place: 'elsewhere/bare.html',
      script: '../seulgigotgan.js',
      prepare: (c) => c.on('request', (request) => asked.push(request.url())),
    });
    assert.deepEqual(asked.filter((url) => url.endsWith('/session_store.js')),
      [`${site.server.url}session_store.js`]);
    await playAndLeave(page);
    await page.waitForFunction(() => Module.sessionLogStorage.pending.size === 0);
    // The game's own page reads the same rows.
    const game = await GamePage.open(context, site.server.url);
    const rows = await game.sessionRows();
    assert.equal(rows.length, 2);
    assert.match(rows[0], /^game,status,/);
    assert.match(rows[1], /^tollen_50_everyday_problem_solving,stopped,/);
    assert.deepEqual([...errors, ...game.errors], []);
    await context.close();
  });

test('a page whose session store cannot be loaded plays on, its rows in memory', async () => {
  const { context, page, errors } = await openBare(null, {
    prepare: (c) => c.route('**/session_store.js', (route) => route.fulfill({ status: 404 })),
  });
  await playAndLeave(page);
  await playAndLeave(page);
  assert.equal(await page.evaluate(() => Module.sessionLogStorage.pending.size), 2);
  const databases = await page.evaluate(async () =>
    (await indexedDB.databases()).map((database) => database.name));
  assert.deepEqual(databases, []);
  assert.deepEqual(errors.filter((text) => !/404/.test(text)), []);
  await context.close();
});

test('the wheel over the canvas reaches the game when it turns up or down, and scrolls the page',
  async () => {
    // A window lower than the canvas, so that the page can scroll.
    const viewport = { width: 900, height: 300 };
    const { context, page, errors } = await openBare(null, { viewport });
    const frames = () => page.evaluate(() => Module.frameStats.frames);
    await page.mouse.move(400, 150);
    // Down last: the page scrolls under the pointer, which is a move of its own.
    for (const [sideways, down, reaches] of [[40, 0, false], [0, -40, true], [0, 40, true]]) {
      await new GamePage(page).framesStopped();
      const before = await frames();
      await page.mouse.wheel(sideways, down);
      if (reaches) {
        await page.waitForFunction((n) => Module.frameStats.frames > n, before);
      } else {
        await page.waitForTimeout(300);
        assert.equal(await frames(), before);
      }
    }
    await page.waitForFunction(() => window.scrollY > 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
