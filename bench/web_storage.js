'use strict';
// What a finished session costs the browser build's storage with 10 and with 100,000 rows stored
// already: the time from the logger's write to IndexedDB's confirmation of the append, and the
// animation frames the page dropped meanwhile; also the whole finish, from the Esc that ends the
// session (the game's own part included) to the confirmation. An append is a record of its own,
// so the figures should not grow with the rows stored; the budget is the ratio of the two medians
// of the confirmation, as the machines are shared and noisy. The two pages stand side by side and
// take turns, a session each, so that a change in the machine's load falls on both alike.
//
// Usage: node bench/web_storage.js [--short]
// Exits non-zero past the budget; --short (as ./test runs it) plays fewer sessions and fails
// only past twice the budget.

const { CONTENT, GamePage, recordPayloads, withServedBrowser } = require('../tests/web/harness');

const SHORT = process.argv.includes('--short');
const SESSIONS = SHORT ? 5 : 20;
const SIZES = [10, 100000];
// Median time to confirmation with the most rows stored, against the fewest.
const BUDGET = 1.5;
const FILE = CONTENT.sessionFile;
const HEADER = `${CONTENT.columns.join(',')}\r\n`;
const ROW = `${CONTENT.game},stopped,2026-01-05T10:00:00,2026-01-05T10:05:00,300,ko,0,3,1,0,0,3\r\n`;

// `rows` session rows stored as this build stores them, one append each, the first with the header.
async function storeRows(context, url, rows) {
  const page = await context.newPage();
  await page.route('**/seulgigotgan.js', (route) => route.fulfill({ status: 404 }));
  await page.goto(url);
  await page.evaluate(async ([file, header, row, count]) => {
    const db = await SeulgiSessionStore.openAppends();
    const encoder = new TextEncoder();
    const first = encoder.encode(header + row);
    const next = encoder.encode(row);
    await new Promise((resolve, reject) => {
      const transaction = db.transaction('appends', 'readwrite');
      const store = transaction.objectStore('appends');
      for (let i = 0; i < count; i++) {
        store.add({ file, id: `stored-${i}`, bytes: i === 0 ? first : next });
      }
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, [FILE, HEADER, ROW, rows]);
  await page.close();
}

// Times each append from its call to its confirmation, and from the Esc before it, and keeps
// every animation frame's time.
function watchAppends() {
  window.__confirmations = [];
  window.__frames = [];
  let pressed = null;
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') {
      pressed = performance.now();
    }
  }, true);
  const append = SeulgiSessionStore.append;
  SeulgiSessionStore.append = (...args) => {
    const start = performance.now();
    const finish = pressed;
    const landing = append(...args);
    landing.then(() => window.__confirmations.push({ finish, start, end: performance.now() }));
    return landing;
  };
  const frame = (time) => {
    window.__frames.push(time);
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

// A page of the game in a context of its own with `rows` stored, watched, on its menu.
async function openStored(browser, url, rows) {
  const context = await browser.newContext();
  await context.addInitScript(recordPayloads);
  await storeRows(context, url, rows);
  const opened = Date.now();
  const game = await GamePage.open(context, url);
  await game.storageSettled();
  const toMenu = Date.now() - opened;
  await game.page.evaluate(watchAppends);
  return { rows, context, game, toMenu };
}

// One session started and left with Esc, until its row is confirmed.
async function playSession({ game }, played) {
  const { page } = game;
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await page.waitForFunction((n) => window.__confirmations.length === n, played);
  // Frames after the confirmation too, so that a stall it left behind is seen.
  await page.waitForTimeout(150);
}

async function results({ rows, context, game, toMenu }) {
  const { confirmations, finishes, dropped } = await game.page.evaluate(() => {
    // A frame later than one and a half frames of the display's rate was dropped.
    const frames = window.__frames;
    const gaps = frames.slice(1).map((time, i) => time - frames[i]).sort((a, b) => a - b);
    const period = gaps[Math.floor(gaps.length / 2)];
    const late = (from, to) => frames.slice(1).filter((time, i) => time >= from && time <= to &&
      time - frames[i] > 1.5 * period).length;
    return {
      confirmations: window.__confirmations.map((c) => c.end - c.start),
      finishes: window.__confirmations.map((c) => c.end - c.finish),
      dropped: window.__confirmations.map((c) => late(c.start, c.end + 100)),
    };
  });
  const stored = await game.sessionRows();
  if (stored.length !== rows + SESSIONS + 1 || game.errors.length > 0) {
    throw new Error(`${stored.length} rows stored instead of ${rows + SESSIONS + 1}; ` +
      `errors: ${game.errors.join('; ')}`);
  }
  await context.close();
  return { confirmations, finishes, dropped, toMenu };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function summary(values, unit) {
  const sorted = [...values].sort((a, b) => a - b);
  const show = (value) => `${value.toFixed(1)} ${unit}`;
  return `min ${show(sorted[0])}, median ${show(median(sorted))}, max ${show(sorted[sorted.length - 1])}`;
}

async function run(browser, url) {
  const pages = [];
  for (const rows of SIZES) {
    pages.push(await openStored(browser, url, rows));
  }
  for (let i = 0; i < SESSIONS; i++) {
    // Each goes first in every other round.
    const order = i % 2 === 0 ? pages : [...pages].reverse();
    for (const page of order) {
      await playSession(page, i + 1);
    }
  }
  const measured = [];
  for (const page of pages) {
    measured.push(await results(page));
  }
  console.log(`finish to confirmation, ${SESSIONS} sessions each, taking turns:`);
  SIZES.forEach((rows, i) => {
    const { confirmations, finishes, dropped, toMenu } = measured[i];
    console.log(`  ${rows} rows stored: ${summary(confirmations, 'ms')}; from the Esc ` +
      `${summary(finishes, 'ms')}; frames dropped ${dropped.reduce((a, b) => a + b, 0)} in all; ` +
      `page to menu ${toMenu} ms`);
  });
  const ratioOf = (key) => median(measured[measured.length - 1][key]) / median(measured[0][key]);
  const ratio = ratioOf('confirmations');
  const limit = SHORT ? 2 * BUDGET : BUDGET;
  const within = ratio <= limit;
  console.log(`  ratio of the medians, ${SIZES[SIZES.length - 1]} rows to ${SIZES[0]}: ` +
    `${ratio.toFixed(2)} (from the Esc ${ratioOf('finishes').toFixed(2)}); budget ${BUDGET}` +
    `${SHORT ? ' (short run: fails past twice that)' : ''}: ${within ? 'within' : 'OVER'}`);
  if (!within) {
    process.exitCode = 1;
  }
}

withServedBrowser(run).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
