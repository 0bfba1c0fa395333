'use strict';
// CPU of the browser build's loop in headless Chromium against an empty animation-frame page in
// the same browser run: idle on the menu and on a question, and while the focus ring moves ten
// times a second, the empty page given the same keys. Shared machines are noisy, so each budget
// is a ratio to the empty page, taken over several rounds that alternate which page goes first.
// Run after building the web preset:
//   node bench/web_frame_rate.js           five rounds of five seconds a phase, judged on the
//                                          median ratio against the budget
//   node bench/web_frame_rate.js --short   one round of two seconds a phase, failing only at
//                                          twice the budget (what ./test runs)
// Exits with 1 past the budget, and with 2 when it cannot take the figures.

const fs = require('node:fs');
const { GamePage, launchBrowser, startServer } = require('../tests/web/harness');

const BUDGETS = [
  { phase: 'menu, idle', empty: 'idle', budget: 1.1 },
  { phase: 'question, idle', empty: 'idle', budget: 1.1 },
  { phase: 'question, focus moving', empty: 'keys', budget: 1.3 },
];

function options(argv) {
  if (argv.length === 0) {
    return { rounds: 5, seconds: 5, tolerance: 1 };
  }
  if (argv.length === 1 && argv[0] === '--short') {
    return { rounds: 1, seconds: 2, tolerance: 2 };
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
  const frame = () => requestAnimationFrame(frame);
  requestAnimationFrame(frame);
</script>`;

async function emptyPage(browser, seconds) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const page = await context.newPage();
    await page.setContent(EMPTY_PAGE);
    await page.waitForTimeout(1000);
    const idle = await cpuShare(() => page.waitForTimeout(seconds * 1000));
    const keys = await cpuShare(() => pressArrows(page, seconds));
    return { idle: idle.share, keys: keys.share };
  } finally {
    await context.close();
  }
}

async function gamePage(browser, url, seconds) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const game = await GamePage.open(context, url);
    const { page } = game;
    const stats = () => page.evaluate(() => ({ ...Module.frameStats }));
    const phase = async (during) => {
      const start = await stats();
      const { share, seconds: taken } = await cpuShare(during);
      const end = await stats();
      if (!Number.isFinite(end.frames) || !Number.isFinite(end.presented)) {
        throw new Error(`the page keeps no frame counts: ${JSON.stringify(end)}`);
      }
      return { share, frames: (end.frames - start.frames) / taken,
        puts: (end.presented - start.presented) / taken };
    };
    // Past the start: the module's optimised compile and the page's fonts.
    await page.waitForTimeout(3000);
    const figures = {};
    figures['menu, idle'] = await phase(() => page.waitForTimeout(seconds * 1000));
    await page.keyboard.press('Space');
    await game.next((p) => p.hudVisible);
    await page.waitForTimeout(200);
    figures['question, idle'] = await phase(() => page.waitForTimeout(seconds * 1000));
    figures['question, focus moving'] = await phase(() => pressArrows(page, seconds));
    // Figures of a page that reported errors would not be the game's.
    if (game.errors.length > 0) {
      throw new Error(`the page reported errors: ${game.errors.join('; ')}`);
    }
    return figures;
  } finally {
    await context.close();
  }
}

const percent = (share) => `${(share * 100).toFixed(1)} %`;

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

async function run(browser, url, { rounds, seconds, tolerance }) {
  const ratios = new Map(BUDGETS.map(({ phase }) => [phase, []]));
  for (let round = 1; round <= rounds; round++) {
    let empty;
    let game;
    if (round % 2) {
      empty = await emptyPage(browser, seconds);
      game = await gamePage(browser, url, seconds);
    } else {
      game = await gamePage(browser, url, seconds);
      empty = await emptyPage(browser, seconds);
    }
    console.log(`round ${round}: empty page ${percent(empty.idle)} idle, ` +
      `${percent(empty.keys)} given the keys (CPU of one core)`);
    for (const { phase, empty: against } of BUDGETS) {
      const figures = game[phase];
      const ratio = figures.share / empty[against];
      ratios.get(phase).push(ratio);
      console.log(`  ${phase.padEnd(24)} ${percent(figures.share).padStart(7)}, ` +
        `${ratio.toFixed(2)}x the empty page; ${figures.frames.toFixed(1)} frames/s, ` +
        `${figures.puts.toFixed(1)} put on the canvas/s`);
    }
  }
  let within = true;
  console.log(`ratio to the empty page over ${rounds} round(s) of ${seconds} s a phase:`);
  for (const { phase, budget } of BUDGETS) {
    const { min, median, max } = spread(ratios.get(phase));
    const limit = budget * tolerance;
    const ok = median <= limit;
    within &&= ok;
    console.log(`  ${phase.padEnd(24)} min ${min.toFixed(2)}x, median ${median.toFixed(2)}x, ` +
      `max ${max.toFixed(2)}x; budget ${budget}x` +
      (tolerance === 1 ? '' : `, failing at ${limit.toFixed(2)}x`) + (ok ? '' : ' - OVER'));
  }
  return within;
}

(async () => {
  const settings = options(process.argv.slice(2));
  const server = await startServer();
  let within;
  try {
    const browser = await launchBrowser();
    try {
      within = await run(browser, server.url, settings);
    } finally {
      await browser.close();
    }
  } finally {
    server.stop();
  }
  process.exitCode = within ? 0 : 1;
})().catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
