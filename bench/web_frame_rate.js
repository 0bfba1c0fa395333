'use strict';
// CPU of the browser build's loop in headless Chromium against reference pages in the same
// browser: idle on the menu and on a question against an empty animation-frame page, and while
// the focus ring moves ten times a second against a canvas page that moves a ring of the same
// size at each of the same keys. Shared machines are noisy, so each budget is a ratio to its
// reference, and the pages take turns in short slices (the empty page's frames paused while
// another is measured) so that both see the same load; each pair of slices gives one ratio. Run
// after building the web preset:
//   node bench/web_frame_rate.js           eight pairs of two-second slices a phase after five
//                                          seconds of warm-up, judged on the median ratio
//   node bench/web_frame_rate.js --short   four pairs of one-second slices after three seconds,
//                                          failing only at twice the budget (what ./test runs)
// Exits with 1 past the budget, and with 2 when it cannot take the figures.

const fs = require('node:fs');
const { GamePage, withServedBrowser } = require('../tests/web/harness');

// Each phase's budget and the reference page it is measured against.
const BUDGETS = {
  'menu, idle': { budget: 1.05, reference: 'empty' },
  'question, idle': { budget: 1.05, reference: 'empty' },
  'question, focus moving': { budget: 1.1, reference: 'ring' },
};

function options(argv) {
  if (argv.length === 0) {
    return { pairs: 8, seconds: 2, warmup: 5, tolerance: 1 };
  }
  if (argv.length === 1 && argv[0] === '--short') {
    return { pairs: 4, seconds: 1, warmup: 3, tolerance: 2 };
  }
  console.error('usage: node bench/web_frame_rate.js [--short]');
  process.exit(2);
}

// CPU seconds of every thread of every process below this one (the browser and its helpers),
// by thread, from the scheduler's nanosecond counts.
function threadCpu() {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (/^\d+$/.test(entry)) {
      try {
        const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
        parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      } catch {
        // The process ended while we looked.
      }
    }
  }
  const below = (pid) => {
    for (let p = parents.get(pid); p !== undefined; p = parents.get(p)) {
      if (p === process.pid) {
        return true;
      }
    }
    return false;
  };
  const cpu = new Map();
  for (const pid of parents.keys()) {
    if (!below(pid)) {
      continue;
    }
    try {
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        const runtime = fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0];
        cpu.set(`${pid}/${tid}`, Number(runtime) / 1e9);
      }
    } catch {
      // The process ended while we looked.
    }
  }
  return cpu;
}

// The share of one core the browser used while `during` ran, and the seconds it ran.
async function cpuShare(during) {
  const before = threadCpu();
  const start = process.hrtime.bigint();
  await during();
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  let used = 0;
  for (const [thread, cpu] of threadCpu()) {
    used += cpu - (before.get(thread) || 0);
  }
  return { share: used / seconds, seconds };
}

// The arrow keys of the focus phase, ten a second, whatever page has them.
async function pressArrows(page, seconds) {
  for (let i = 0; i < seconds * 10; i++) {
    await page.keyboard.press(i % 4 < 2 ? 'ArrowDown' : 'ArrowUp');
    await page.waitForTimeout(100);
  }
}

const EMPTY_PAGE = `<!doctype html>
<canvas id="canvas" width="1440" height="900" style="width: 100%"></canvas>
<script>
  const context = document.getElementById('canvas').getContext('2d', {alpha: false});
  context.fillStyle = '#f4efe6';
  context.fillRect(0, 0, 1440, 900);
  let paused = false;
  const frame = () => {
    if (!paused) {
      requestAnimationFrame(frame);
    }
  };
  window.pauseFrames = () => {
    paused = true;
  };
  window.resumeFrames = () => {
    if (paused) {
      paused = false;
      requestAnimationFrame(frame);
    }
  };
  requestAnimationFrame(frame);
</script>`;

// A ring of the focus ring's size (4 pixels wide, 6 outside the answer's box) moved between the
// first two answers' boxes at each key, drawn on the next animation frame as the game draws its
// own: the least a visible focus move costs.
const RING_PAGE = `<!doctype html>
<canvas id="canvas" width="1440" height="900" style="width: 100%"></canvas>
<script>
  const context = document.getElementById('canvas').getContext('2d', {alpha: false});
  context.fillStyle = '#f4efe6';
  context.fillRect(0, 0, 1440, 900);
  let boxes = [];
  let at = 0;
  let asked = false;
  const ring = (box) => [box.x - 8, box.y - 8, box.w + 16, box.h + 16];
  const draw = () => {
    asked = false;
    const [old, now] = [boxes[1 - at], boxes[at]];
    context.fillStyle = '#f4efe6';
    context.fillRect(...ring(old));
    context.strokeStyle = '#2f5d8a';
    context.lineWidth = 4;
    context.strokeRect(...ring(now).map((v, i) => v + (i < 2 ? 2 : -4)));
  };
  window.setBoxes = (list) => {
    boxes = list;
    draw();
  };
  document.addEventListener('keydown', () => {
    at = 1 - at;
    if (!asked) {
      asked = true;
      requestAnimationFrame(draw);
    }
  });
</script>`;

// The game and the two references; the empty page has a way to stop its animation frames while
// another page is measured (the game's and the ring's stop by themselves without input).
async function openPages(browser, url) {
  const viewport = { width: 1280, height: 860 };
  const empty = await (await browser.newContext({ viewport })).newPage();
  await empty.setContent(EMPTY_PAGE);
  const ring = await (await browser.newContext({ viewport })).newPage();
  await ring.setContent(RING_PAGE);
  const game = await GamePage.open(await browser.newContext({ viewport }), url);
  const none = async () => {};
  return {
    empty: {
      page: empty,
      pause: () => empty.evaluate(() => window.pauseFrames()),
      resume: () => empty.evaluate(() => window.resumeFrames()),
    },
    ring: { page: ring, pause: none, resume: none },
    game: {
      page: game.page,
      pause: none,
      resume: none,
      stats: () => game.page.evaluate(() => ({ ...Module.frameStats, now: performance.now() })),
    },
    gamePage: game,
  };
}

// One slice on one page with the others paused: its share of a core, and the game's frame
// counts over the slice when it is the game's.
async function slice(pages, name, during, seconds) {
  const measured = pages[name];
  for (const other of ['empty', 'ring', 'game'].filter((n) => n !== name)) {
    await pages[other].pause();
  }
  await measured.resume();
  await measured.page.waitForTimeout(200);
  const before = name === 'game' ? await pages.game.stats() : null;
  const { share } = await cpuShare(() => during(measured.page, seconds));
  if (!before) {
    return { share };
  }
  const after = await pages.game.stats();
  if (!Number.isFinite(after.frames) || !Number.isFinite(after.presented)) {
    throw new Error(`the page keeps no frame counts: ${JSON.stringify(after)}`);
  }
  const taken = (after.now - before.now) / 1000;
  return { share, frames: (after.frames - before.frames) / taken,
    puts: (after.presented - before.presented) / taken };
}

// Pairs of slices, the page that goes first taking turns: the ratio of each pair, the shares of
// both pages and the game's frames and puts a second.
async function phase(pages, { pairs, seconds, warmup }, during, reference) {
  // V8 goes on compiling the module's functions that have just grown hot for some seconds after
  // a screen or an activity first runs; the budgets are about the frames after that.
  await slice(pages, 'game', during, warmup);
  const figures = { ratios: [], game: [], reference: [], frames: [], puts: [] };
  for (let pair = 0; pair < pairs; pair++) {
    const taken = {};
    for (const name of pair % 2 ? ['game', reference] : [reference, 'game']) {
      taken[name] = await slice(pages, name, during, seconds);
    }
    figures.ratios.push(taken.game.share / taken[reference].share);
    figures.game.push(taken.game.share);
    figures.reference.push(taken[reference].share);
    figures.frames.push(taken.game.frames);
    figures.puts.push(taken.game.puts);
  }
  return figures;
}

const percent = (share) => `${(share * 100).toFixed(1)} %`;

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

const idle = (page, seconds) => page.waitForTimeout(seconds * 1000);

const REFERENCE_NAMES = { empty: 'empty page', ring: 'ring page' };

async function run(browser, url, settings) {
  const pages = await openPages(browser, url);
  // Past the start: the module's optimised compile and the page's fonts.
  await pages.game.page.waitForTimeout(3000);
  const results = {};
  results['menu, idle'] = await phase(pages, settings, idle, 'empty');
  await pages.empty.pause();
  await pages.game.page.keyboard.press('Space');
  const question = await pages.gamePage.next((p) => p.hudVisible);
  await pages.ring.page.evaluate((boxes) => window.setBoxes(boxes), question.contentBlocks.slice(1, 3));
  results['question, idle'] = await phase(pages, settings, idle, 'empty');
  results['question, focus moving'] = await phase(pages, settings, pressArrows, 'ring');
  // Figures of a page that reported errors would not be the game's.
  if (pages.gamePage.errors.length > 0) {
    throw new Error(`the page reported errors: ${pages.gamePage.errors.join('; ')}`);
  }

  const { pairs, seconds, tolerance } = settings;
  console.log(`CPU of one core, the game against a reference page, ` +
    `${pairs} pairs of ${seconds} s slices a phase:`);
  let within = true;
  for (const [name, { budget, reference }] of Object.entries(BUDGETS)) {
    const figures = results[name];
    const game = spread(figures.game);
    const other = spread(figures.reference);
    const { min, median, max } = spread(figures.ratios);
    const limit = budget * tolerance;
    const ok = median <= limit;
    within &&= ok;
    console.log(`  ${name}: game ${percent(game.median)} (${percent(game.min)} to ` +
      `${percent(game.max)}), ${REFERENCE_NAMES[reference]} ${percent(other.median)} ` +
      `(${percent(other.min)} to ${percent(other.max)}); ` +
      `${spread(figures.frames).median.toFixed(1)} frames/s, ` +
      `${spread(figures.puts).median.toFixed(1)} put on the canvas/s`);
    console.log(`    ratio min ${min.toFixed(2)}x, median ${median.toFixed(2)}x, ` +
      `max ${max.toFixed(2)}x; budget ${budget}x` +
      (tolerance === 1 ? '' : `, failing at ${limit.toFixed(2)}x`) + (ok ? '' : ' - OVER'));
  }
  return within;
}

(async () => {
  const settings = options(process.argv.slice(2));
  const within = await withServedBrowser((browser, url) => run(browser, url, settings));
  process.exitCode = within ? 0 : 1;
})().catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
