'use strict';
// What a changed frame costs the browser build in headless Chromium, against fills of the same
// pixels in the same page: a focus move on a question (the key and the frame it changes, put on
// the canvas) against a fill of the rectangles the frame put, put on a canvas of the same size;
// and the dearest changed frame of a played game (an answer's marks, the next question's board)
// against a warm fill of the whole frame, put whole. The page's clock only counts in 0.1 ms
// steps, so the frames are stepped by hand in batches: its animation frames are held and run in
// a loop, and its clock is moved on a frame's worth between them. Only the focus move is judged.
// Run after building the web preset:
//   node bench/web_frame_cost.js           five batches of 400 moves, judged on the median ratio
//   node bench/web_frame_cost.js --short   three batches of 200, failing only at twice the budget
// Exits with 1 past the budget, and with 2 when it cannot take the figures.

const { GamePage, withServedBrowser } = require('../tests/web/harness');

// A focus move against a fill of what it put (the budget); the dearest changed frame against a
// whole fill, held against the desktop's budget for it and reported.
const MOVE_BUDGET = 3;
const FRAME_MARK = 3;

function options(argv) {
  if (argv.length === 0) {
    return { batches: 5, moves: 400, tolerance: 1 };
  }
  if (argv.length === 1 && argv[0] === '--short') {
    return { batches: 3, moves: 200, tolerance: 2 };
  }
  console.error('usage: node bench/web_frame_cost.js [--short]');
  process.exit(2);
}

// Before the page's scripts: animation frames held in a queue while the bench steps them, and
// the clock moved on by what the bench adds.
function holdFrames() {
  const realNow = performance.now.bind(performance);
  const realAsk = window.requestAnimationFrame.bind(window);
  const realCancel = window.cancelAnimationFrame.bind(window);
  const held = new Map();
  let next = -1;
  const bench = { stepping: false, offset: 0, realNow };
  performance.now = () => realNow() + bench.offset;
  window.requestAnimationFrame = (callback) => {
    if (!bench.stepping) {
      return realAsk(callback);
    }
    held.set(next, callback);
    return next--;
  };
  window.cancelAnimationFrame = (id) => (id < 0 ? held.delete(id) : realCancel(id));
  // Runs the frames asked for so far, as one animation frame a frame's time after the last.
  bench.step = () => {
    bench.offset += 17;
    const due = [...held.values()];
    held.clear();
    for (const callback of due) {
      callback(performance.now());
    }
  };
  // Gives the frames still held back to the browser.
  bench.release = () => {
    bench.stepping = false;
    for (const callback of held.values()) {
      realAsk(callback);
    }
    held.clear();
  };
  window.__bench = bench;
}

// In the page: `moves` arrow keys, each with the frame it changes, timed as one batch; the
// rectangles the last frame put.
function timeMoves(moves) {
  const bench = window.__bench;
  bench.stepping = true;
  try {
    const press = (code) =>
      document.body.dispatchEvent(new KeyboardEvent('keydown', { key: code, code, bubbles: true }));
    // The focus shown on the first two answers before the batch.
    for (const code of ['ArrowDown', 'ArrowUp', 'ArrowDown']) {
      press(code);
      bench.step();
      bench.step();
    }
    const put = Module.frameStats.presented;
    const start = bench.realNow();
    for (let i = 0; i < moves; i++) {
      press(i % 2 ? 'ArrowDown' : 'ArrowUp');
      bench.step();
    }
    const ms = bench.realNow() - start;
    // A frame may ask for one more after a move (a state handed to the page); none is left out.
    bench.step();
    return { us: (ms * 1000) / moves, puts: Module.frameStats.presented - put,
      rects: Module.frameStats.lastPut };
  } finally {
    bench.release();
  }
}

// In the page: `times` fills of the rectangles in a frame's pixels, each put on a canvas of the
// frame's size as the game puts its own, timed as one batch (us each).
function timeFills({ rects, times }) {
  const canvas = document.createElement('canvas');
  canvas.width = 1440;
  canvas.height = 900;
  const context = canvas.getContext('2d', { alpha: false });
  const image = new ImageData(canvas.width, canvas.height);
  const pixels = new Uint32Array(image.data.buffer);
  const fill = (colour) => {
    for (const [x, y, w, h] of rects) {
      for (let row = y; row < y + h; row++) {
        pixels.fill(colour, row * canvas.width + x, row * canvas.width + x + w);
      }
      context.putImageData(image, 0, 0, x, y, w, h);
    }
  };
  // Warmed as the frames are.
  for (let i = 0; i < Math.min(times, 50); i++) {
    fill(0xffe6eff4 - (i % 2));
  }
  const start = window.__bench.realNow();
  for (let i = 0; i < times; i++) {
    fill(0xffe6eff4 - (i % 2));
  }
  return ((window.__bench.realNow() - start) * 1000) / times;
}

// In the page: the frames of `answers` answers and their countdowns, each stepped and timed on
// its own (the page's own clock, 0.1 ms steps), whole and without the page's rendering of the
// state it was handed, with the pixels each put; those that put anything.
function timeAnswers(answers) {
  const bench = window.__bench;
  bench.stepping = true;
  const frames = [];
  const ui = window.__marloGameUi;
  const setState = ui.setState;
  let pageMs = 0;
  ui.setState = (...args) => {
    const t = bench.realNow();
    try {
      return setState.apply(ui, args);
    } finally {
      pageMs += bench.realNow() - t;
    }
  };
  try {
    for (let i = 0; i < answers; i++) {
      document.body.dispatchEvent(
        new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true }));
      for (let f = 0; f < 70; f++) {
        const before = Module.frameStats.pixelsPut;
        pageMs = 0;
        const start = bench.realNow();
        bench.step();
        const ms = bench.realNow() - start;
        const pixels = Module.frameStats.pixelsPut - before;
        if (pixels > 0) {
          frames.push({ us: ms * 1000, moduleUs: (ms - pageMs) * 1000, pixels });
        }
      }
    }
    return frames;
  } finally {
    ui.setState = setState;
    bench.release();
  }
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

const us = ({ min, median, max }) =>
  `${min.toFixed(1)} / ${median.toFixed(1)} / ${max.toFixed(1)} us`;

function judge(label, ratio, budget, tolerance) {
  const limit = budget * tolerance;
  const ok = ratio <= limit;
  console.log(`  ${label}: median ratio ${ratio.toFixed(2)}x, budget ${budget}x` +
    (tolerance === 1 ? '' : `, failing at ${limit.toFixed(2)}x`) + (ok ? '' : ' - OVER'));
  return ok;
}

async function run(browser, url, { batches, moves, tolerance }) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.addInitScript(holdFrames);
  const game = await GamePage.open(context, url);
  const { page } = game;
  // Past the start: the module's optimised compile and the page's fonts.
  await page.waitForTimeout(3000);
  await page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);

  const move = { frame: [], fill: [], ratios: [] };
  let rects = [];
  for (let batch = 0; batch <= batches; batch++) {
    const frame = await page.evaluate(timeMoves, moves);
    if (frame.puts !== moves) {
      throw new Error(`${moves} moves put ${frame.puts} frames`);
    }
    rects = frame.rects;
    const fill = await page.evaluate(timeFills, { rects, times: moves });
    // The first batch warms the frames and the fills.
    if (batch > 0) {
      move.frame.push(frame.us);
      move.fill.push(fill);
      move.ratios.push(frame.us / fill);
    }
  }
  const whole = [[0, 0, 1440, 900]];
  const answered = await page.evaluate(timeAnswers, 4 * batches);
  const wholeFill = [];
  for (let batch = 0; batch < batches; batch++) {
    wholeFill.push(await page.evaluate(timeFills, { rects: whole, times: 40 }));
  }
  if (game.errors.length > 0) {
    throw new Error(`the page reported errors: ${game.errors.join('; ')}`);
  }
  // The dearest kind of changed frame: those that put the most pixels (a new question's board).
  const most = Math.max(...answered.map((f) => f.pixels));
  const dearest = answered.filter((f) => f.pixels === most);

  const area = rects.reduce((sum, [, , w, h]) => sum + w * h, 0);
  console.log(`Changed frames in the browser against fills put on a canvas, ${batches} batches:`);
  console.log(`  focus move (${rects.length} rectangles, ${area} pixels): frame ` +
    `${us(spread(move.frame))}, fill ${us(spread(move.fill))}`);
  const moveOk = judge('focus move', spread(move.ratios).median, MOVE_BUDGET, tolerance);
  const fillMedian = spread(wholeFill).median;
  const module = spread(dearest.map((f) => f.moduleUs));
  console.log(`  dearest changed frame of ${answered.length} (${dearest.length} putting ${most} ` +
    `pixels): ${us(spread(dearest.map((f) => f.us)))} with the page's rendering of its state, ` +
    `${us(module)} without; whole fill ${us(spread(wholeFill))}`);
  // Reported against its mark, not judged: the budget on the dearest frame is the desktop's.
  const ratio = module.median / fillMedian;
  console.log(`  dearest changed frame without the page's rendering: median ratio ` +
    `${ratio.toFixed(2)}x against the desktop's ${FRAME_MARK}x` +
    (ratio <= FRAME_MARK ? '' : ' - past it (reported only)'));
  return moveOk;
}

(async () => {
  const settings = options(process.argv.slice(2));
  const within = await withServedBrowser((browser, url) => run(browser, url, settings));
  process.exitCode = within ? 0 : 1;
})().catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
