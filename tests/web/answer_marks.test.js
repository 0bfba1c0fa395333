'use strict';
// What the page shows of an answer: the pressed answer marked on the canvas (and the right one
// after a wrong answer), the message over the top bar clear of every answer, the focus ring only
// once a key has moved or used the focus, a shade under the pointer; and the outlines, the ring
// and the message's text measured in a screenshot of the page.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const zlib = require('node:zlib');
const { GamePage, rightOption, serveGameInBrowser, situations } = require('./harness');

const site = serveGameInBrowser();

const RING = [184, 123, 21];
const OUTLINE = [161, 131, 81];
const SUCCESS = [98, 156, 92];
const ERROR = [206, 100, 84];

// The RGBA pixels of an 8-bit, non-interlaced PNG (what Chromium's screenshots are).
function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, 'eight bits a channel');
      channels = { 2: 3, 6: 4 }[body[9]];
      assert.ok(channels, `colour type ${body[9]}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        return a <= b && a <= c ? left : b <= c ? up : corner;
      };
      const predicted = [0, left, up, (left + up) >> 1, paeth()][filter];
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, pixel: (x, y) => [...pixels.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}

function contrast(first, second) {
  const luminance = ([r, g, b]) => {
    const channel = (v) => {
      const c = v / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

// Canvas pixels (in the game's 1440 x 900) of exactly `colour`, counted.
function countOnCanvas(page, colour) {
  return page.evaluate((rgb) => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < data.length; i += 4) {
      count += data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2] ? 1 : 0;
    }
    return count;
  }, colour);
}

// The page puts a frame on the canvas when the game draws it, which on a loaded machine may be
// well after the input or the payload that caused it: these wait for what the frame must show.

// Resolves once the canvas pixel at (x, y) is `colour`, or with `same` false, is no longer it.
function untilPixel(page, x, y, colour, same = true) {
  return page.waitForFunction(([px, py, rgb, want]) => {
    const d = document.getElementById('canvas').getContext('2d').getImageData(px, py, 1, 1).data;
    return (d[0] === rgb[0] && d[1] === rgb[1] && d[2] === rgb[2]) === want;
  }, [x, y, colour, same]);
}

// Resolves once the focus ring shows on the canvas.
function untilRing(page) {
  return page.waitForFunction((rgb) => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === rgb[0] && data[i + 1] === rgb[1] && data[i + 2] === rgb[2]) {
        return true;
      }
    }
    return false;
  }, RING, { polling: 50 });
}

// Resolves once the canvas shows the question of payload `shown`: each answer's outline at its
// left edge.
function untilQuestion(page, shown) {
  const edges = shown.contentBlocks.slice(1).map((b) => [b.x, b.y + Math.floor(b.h / 2)]);
  return page.waitForFunction(([points, rgb]) => {
    const context = document.getElementById('canvas').getContext('2d');
    return points.every(([x, y]) => {
      const d = context.getImageData(x, y, 3, 1).data;
      return [0, 4, 8].some((i) => d[i] === rgb[0] && d[i + 1] === rgb[1] && d[i + 2] === rgb[2]);
    });
  }, [edges, OUTLINE]);
}

// The first frame with the right answer's tick, read in one go with where the message and the
// answers lie: the message lasts a second, which a loaded machine may spend between separate
// reads. Gives each of `points`' pixels, the count of ring pixels and the boxes' top and bottom.
async function markedFrame(page, points, right) {
  const read = await page.waitForFunction(([at, tick, ring, index]) => {
    const canvas = document.getElementById('canvas');
    const context = canvas.getContext('2d');
    const pixel = ([x, y]) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)];
    const same = (colour, rgb) => colour.every((v, i) => v === rgb[i]);
    if (!same(pixel(at[index]), tick)) {
      return null;
    }
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let rings = 0;
    for (let i = 0; i < data.length; i += 4) {
      rings += data[i] === ring[0] && data[i + 1] === ring[1] && data[i + 2] === ring[2] ? 1 : 0;
    }
    const box = (element) => {
      const rect = element.getBoundingClientRect();
      return { top: rect.top, bottom: rect.bottom };
    };
    return {
      marks: at.map(pixel),
      rings,
      toast: box(document.getElementById('toast')),
      options: [...document.querySelectorAll('#blocks > div')].slice(1).map(box),
    };
  }, [points, SUCCESS, RING, right]);
  return read.jsonValue();
}

function canvasPixel(page, x, y) {
  return page.evaluate(([px, py]) => [...document.getElementById('canvas').getContext('2d')
    .getImageData(px, py, 1, 1).data.slice(0, 3)], [x, y]);
}

async function openQuestion(viewport = { width: 1280, height: 860 }) {
  const context = await site.browser.newContext({ viewport });
  const game = await GamePage.open(context, site.server.url);
  await game.page.locator('#start-button').click();
  const shown = await game.next((p) => p.hudVisible && p.toastText === '');
  await untilQuestion(game.page, shown);
  return { context, game, shown };
}

test('a pressed answer is marked, the message covers no answer, and no ring shows', async () => {
  for (const right of [true, false]) {
    const { context, game, shown } = await openQuestion();
    const { page } = game;
    assert.equal(await countOnCanvas(page, RING), 0, 'no ring before a key');
    const correct = rightOption(shown, situations());
    const options = shown.contentBlocks.slice(1);
    const pick = right ? correct : (correct + 1) % options.length;
    const block = page.locator('#blocks > div').nth(1 + pick);
    const box = await block.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    const feedback = await game.next((p) => p.toastText !== '');
    const frame = await markedFrame(page,
      options.map((o) => [o.x - 8, o.y + Math.floor(o.h / 2)]), correct);
    assert.equal(frame.rings, 0, `no ring after a pointer press (${right})`);
    assert.deepEqual(frame.marks[pick], right ? SUCCESS : ERROR, 'the pressed answer marked');
    assert.deepEqual(frame.marks[correct], SUCCESS, 'the right answer ticked');
    assert.ok(frame.toast.bottom > frame.toast.top, 'the message shows');
    assert.equal(frame.options.length, options.length);
    for (let i = 0; i < options.length; i++) {
      assert.ok(frame.toast.bottom <= frame.options[i].top, `the message clear of answer ${i + 1}`);
      if (i !== pick && i !== correct) {
        assert.notDeepEqual(frame.marks[i], SUCCESS);
        assert.notDeepEqual(frame.marks[i], ERROR);
      }
    }
    assert.equal(feedback.toastText, right ? '좋은 판단입니다.' : '다시 한 번 생각해 보세요.');
    await game.screenshot(`answer_marked_${right ? 'right' : 'wrong'}`);
    assert.deepEqual(game.errors, []);
    await context.close();
  }
});

test('the ring shows once an arrow key moves the focus, and the pointer shades a button',
  async () => {
    const { context, game, shown } = await openQuestion();
    const { page } = game;
    const first = shown.contentBlocks[1];
    const inside = [first.x + 10, first.y + Math.floor(first.h / 2)];
    const plain = await canvasPixel(page, ...inside);
    const box = await page.locator('#blocks > div').nth(1).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await untilPixel(page, ...inside, plain, false);
    assert.notDeepEqual(await canvasPixel(page, ...inside), plain, 'a shade under the pointer');
    await page.mouse.move(1, 1);
    await untilPixel(page, ...inside, plain);
    assert.deepEqual(await canvasPixel(page, ...inside), plain);
    assert.equal(await countOnCanvas(page, RING), 0);
    await page.keyboard.press('ArrowDown');
    await untilRing(page);
    assert.ok(await countOnCanvas(page, RING) > 0, 'the ring after an arrow key');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('outlines, the ring and the message text keep their contrast in a screenshot', async () => {
  // A window where the game is drawn a little larger than its own pixels.
  const { context, game, shown } = await openQuestion({ width: 1600, height: 1100 });
  const { page } = game;
  await page.keyboard.press('ArrowDown');
  await untilRing(page);
  const stage = await page.locator('#canvas').boundingBox();
  const scale = stage.width / 1440;
  const shot = decodePng(await page.screenshot());
  const at = (x, y) => shot.pixel(Math.round(stage.x + x * scale), Math.round(stage.y + y * scale));
  // The darkest pixel across a line, against what lies a few pixels to either side of it.
  const across = (x, y, dx, dy, span) => {
    let darkest = [255, 255, 255];
    for (let i = 0; i <= span; i++) {
      const p = at(x + dx * i, y + dy * i);
      if (p[0] + p[1] + p[2] < darkest[0] + darkest[1] + darkest[2]) {
        darkest = p;
      }
    }
    return darkest;
  };
  const idle = shown.contentBlocks[1];
  const ringed = shown.contentBlocks[2];
  const mid = idle.y + Math.floor(idle.h / 2);
  const cases = [
    { name: 'answer outline', line: across(idle.x, mid, 1, 0, 2),
      beside: [at(idle.x - 4, mid), at(idle.x + 8, mid)] },
    { name: 'focus ring', line: across(ringed.x + 300, ringed.y - 6, 0, 1, 3),
      beside: [at(ringed.x + 300, ringed.y - 11), at(ringed.x + 300, ringed.y - 1)] },
    { name: 'top bar outline', line: across(20, 64, 1, 0, 1), beside: [at(15, 64), at(28, 64)] },
  ];
  for (const c of cases) {
    for (const beside of c.beside) {
      assert.ok(contrast(c.line, beside) >= 3,
        `${c.name} ${c.line} by ${beside}: ${contrast(c.line, beside).toFixed(2)}`);
    }
  }
  assert.deepEqual(across(idle.x, mid, 1, 0, 2), OUTLINE);
  await page.keyboard.press('Space');
  await game.next((p) => p.toastText !== '');
  const toast = await page.locator('#toast-text').boundingBox();
  const message = decodePng(await page.screenshot());
  let ink = [255, 255, 255];
  for (let y = Math.round(toast.y); y < toast.y + toast.height; y++) {
    for (let x = Math.round(toast.x); x < toast.x + toast.width; x++) {
      const p = message.pixel(x, y);
      ink = p[0] + p[1] + p[2] < ink[0] + ink[1] + ink[2] ? p : ink;
    }
  }
  assert.ok(contrast(ink, [255, 255, 255]) >= 7, `message text ${ink}`);
  assert.deepEqual(game.errors, []);
  await context.close();
});
