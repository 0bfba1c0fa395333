'use strict';
// Frame rate and CPU of the browser build's loop in headless Chromium: idle on the menu, idle on
// a question, and while the focus ring moves ten times a second. Run after building the web
// preset: node bench/web_frame_rate.js [seconds per phase, 5 unless given]. It reports figures
// and judges none of them; it fails only when it cannot take them.

const fs = require('node:fs');
const { GamePage, launchBrowser, startServer } = require('../tests/web/harness');

const SECONDS = Number(process.argv[2] || 5);
if (!(SECONDS > 0)) {
  throw new Error(`seconds per phase must be a positive number, not "${process.argv[2]}"`);
}
const TICKS_PER_SECOND = 100;

// CPU seconds used so far by every process below this one (the browser and its helpers).
function descendantCpuSeconds() {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) {
      continue;
    }
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch {
      // The process ended while we looked.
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
  let total = 0;
  for (const [pid, t] of ticks) {
    if (below(pid)) {
      total += t;
    }
  }
  return total / TICKS_PER_SECOND;
}

async function measure(game, name, during) {
  const { page } = game;
  const stats = () => page.evaluate(() => ({ ...Module.frameStats, now: performance.now() }));
  const start = await stats();
  const cpuStart = descendantCpuSeconds();
  await during(SECONDS * 1000);
  const end = await stats();
  const cpu = descendantCpuSeconds() - cpuStart;
  if (!Number.isFinite(end.frames) || !Number.isFinite(end.presented)) {
    throw new Error(`the page keeps no frame counts: ${JSON.stringify(end)}`);
  }
  const seconds = (end.now - start.now) / 1000;
  console.log(`${name.padEnd(28)} ${((end.frames - start.frames) / seconds).toFixed(1)} frames/s, ` +
    `${((end.presented - start.presented) / seconds).toFixed(1)} put on the canvas/s, ` +
    `CPU ${((cpu / seconds) * 100).toFixed(1)} % of one core`);
}

async function run(browser, url) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const game = await GamePage.open(context, url);
  const { page } = game;
  const idle = (ms) => page.waitForTimeout(ms);

  // Past the start: the module's optimised compile and the page's fonts.
  await page.waitForTimeout(3000);
  await measure(game, 'menu, idle', idle);
  await page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);
  await page.waitForTimeout(200);
  await measure(game, 'question, idle', idle);
  await measure(game, 'question, focus moving', async (ms) => {
    for (let i = 0; i < (ms / 100); i++) {
      await page.keyboard.press(i % 4 < 2 ? 'ArrowDown' : 'ArrowUp');
      await page.waitForTimeout(100);
    }
  });
  // Figures of a page that reported errors would not be the game's.
  if (game.errors.length > 0) {
    throw new Error(`the page reported errors: ${game.errors.join('; ')}`);
  }
}

(async () => {
  const server = await startServer();
  try {
    const browser = await launchBrowser();
    try {
      await run(browser, server.url);
    } finally {
      await browser.close();
    }
  } finally {
    server.stop();
  }
})();
