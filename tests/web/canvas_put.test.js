'use strict';
// What reaches the canvas: a frame that only moves the focus ring puts only the rectangles whose
// pixels changed, and the canvas then holds exactly what putting the whole frame gives.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

// Waits until the canvas has had no put for a while, and gives the page's frame counts.
async function settled(page) {
  let last = await page.evaluate(() => Module.frameStats.presented);
  for (;;) {
    await page.waitForTimeout(150);
    const now = await page.evaluate(() => Module.frameStats.presented);
    if (now === last) {
      return page.evaluate(() => structuredClone(Module.frameStats));
    }
    last = now;
  }
}

// Keeps the canvas's pixels in the page under `name`.
function keepPixels(page, name) {
  return page.evaluate((key) => {
    const canvas = document.getElementById('canvas');
    window[key] = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  }, name);
}

// Where the canvas differs from the pixels kept under `name`, judged against the rectangles
// put last: changed pixels outside all of them, and rectangles whose edges hold no change.
function judgePut(page, name) {
  return page.evaluate((key) => {
    const canvas = document.getElementById('canvas');
    const width = canvas.width;
    const now = canvas.getContext('2d').getImageData(0, 0, width, canvas.height).data;
    const before = window[key];
    const changed = (x, y) => {
      const i = (y * width + x) * 4;
      return now[i] !== before[i] || now[i + 1] !== before[i + 1] || now[i + 2] !== before[i + 2];
    };
    const rects = Module.frameStats.lastPut;
    const inside = (x, y) => rects.some(([rx, ry, rw, rh]) =>
      rx <= x && x < rx + rw && ry <= y && y < ry + rh);
    let changedPixels = 0;
    let outside = 0;
    for (let y = 0; y < canvas.height; y++) {
      for (let x = 0; x < width; x++) {
        if (changed(x, y)) {
          changedPixels++;
          outside += inside(x, y) ? 0 : 1;
        }
      }
    }
    const loose = rects.filter(([rx, ry, rw, rh]) => {
      let top = false;
      let bottom = false;
      let left = false;
      let right = false;
      for (let x = rx; x < rx + rw; x++) {
        top ||= changed(x, ry);
        bottom ||= changed(x, ry + rh - 1);
      }
      for (let y = ry; y < ry + rh; y++) {
        left ||= changed(rx, y);
        right ||= changed(rx + rw - 1, y);
      }
      return !(top && bottom && left && right);
    });
    return { changedPixels, outside, loose, area: width * canvas.height };
  }, name);
}

// The bytes where the canvas differs from the pixels kept under `name`.
function differingBytes(page, name) {
  return page.evaluate((key) => {
    const canvas = document.getElementById('canvas');
    const now = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const kept = window[key];
    let differing = Math.abs(now.length - kept.length);
    for (let i = 0; i < Math.min(now.length, kept.length); i++) {
      differing += now[i] === kept[i] ? 0 : 1;
    }
    return differing;
  }, name);
}

test('a focus move puts only what changed, and the canvas equals a whole put', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);

  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowUp', 'ArrowUp', 'ArrowDown']) {
    const before = await settled(page);
    await keepPixels(page, '__beforeMove');
    await page.keyboard.press(key);
    await page.waitForFunction((n) => Module.frameStats.presented > n, before.presented);
    const after = await settled(page);
    const judged = await judgePut(page, '__beforeMove');
    const putArea = after.lastPut.reduce((sum, [, , w, h]) => sum + w * h, 0);
    assert.ok(judged.changedPixels > 0, `${key}: the ring moved`);
    assert.equal(judged.outside, 0, `${key}: every changed pixel was put`);
    assert.deepEqual(judged.loose, [], `${key}: each rectangle is as tight as its changes`);
    assert.ok(putArea <= judged.area / 4, `${key}: ${putArea} pixels put, not the whole frame`);
    assert.equal(after.pixelsPut - before.pixelsPut, putArea, `${key}: the count of pixels put`);
  }

  // A canvas of another size loses its pixels, so the unchanged frame is put whole again.
  const before = await settled(page);
  await keepPixels(page, '__afterMoves');
  await page.evaluate(() => {
    document.getElementById('canvas').width = 1;
  });
  await page.waitForFunction((n) => Module.frameStats.presented > n, before.presented);
  assert.deepEqual(await page.evaluate(() => Module.frameStats.lastPut), [[0, 0, 1440, 900]]);
  assert.equal(await differingBytes(page, '__afterMoves'), 0);
  assert.deepEqual(game.errors, []);
  await context.close();
});

// Ways a canvas loses its pixels without a new size. Each leaves the canvas black, as a reset or a
// lost context does; only the reset tells the element itself.
const LOSSES = [
  ['its width set to itself', () => {
    const canvas = document.getElementById('canvas');
    const width = canvas.width;
    canvas.width = width;
  }],
  ['its height set to itself', () => {
    const canvas = document.getElementById('canvas');
    const height = canvas.height;
    canvas.height = height;
  }],
  ['its context lost and given back', () => {
    const canvas = document.getElementById('canvas');
    const context = canvas.getContext('2d');
    canvas.dispatchEvent(new Event('contextlost'));
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    canvas.dispatchEvent(new Event('contextrestored'));
  }],
  ['the page shown again after it was hidden', () => {
    const canvas = document.getElementById('canvas');
    const context = canvas.getContext('2d');
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    document.dispatchEvent(new Event('visibilitychange'));
  }],
];

test('a canvas that lost its pixels at its own size gets the next frame whole', async (t) => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  await game.next((p) => p.hudVisible && p.toastText === '');
  for (const [name, lose] of LOSSES) {
    await t.test(name, async () => {
      const before = await settled(page);
      await page.evaluate(lose);
      await page.waitForFunction((n) => Module.frameStats.presented > n, before.presented,
        { timeout: 5000 });
      assert.deepEqual(await page.evaluate(() => Module.frameStats.lastPut), [[0, 0, 1440, 900]]);

      // An answer and the screen after it (the next question, or the level's summary after the
      // fourth) change parts of the board; the rest must still be there.
      await page.keyboard.press('Space');
      await game.next((p) => p.toastText !== '');
      await game.next((p) => p.toastText === '' && (p.hudVisible || p.modalVisible));
      await settled(page);
      await keepPixels(page, '__afterLoss');
      const black = await page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let count = 0;
        for (let i = 0; i < data.length; i += 4) {
          count += data[i] === 0 && data[i + 1] === 0 && data[i + 2] === 0 ? 1 : 0;
        }
        return count;
      });
      assert.equal(black, 0, 'no part of the board stays black');
      // A whole put of the same frame changes nothing.
      const shown = await settled(page);
      await page.evaluate(() => {
        document.getElementById('canvas').width = 1;
      });
      await page.waitForFunction((n) => Module.frameStats.presented > n, shown.presented);
      assert.equal(await differingBytes(page, '__afterLoss'), 0);
    });
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});
