'use strict';
// What the records views cost with many sessions stored, against references of the same run:
// - the page's records dialog: from the press on "기록 보기" to the frame after the records
//   show, against reading the stored rows from IndexedDB and splitting them into fields;
// - the report file that seulgigotgan-report writes: from its opening to its second frame after
//   it has loaded, against a page holding the same text in a <pre>.
// The machines are shared and noisy, so each budget is a ratio of medians.
//
// Usage: node bench/web_records.js [--short]
// Exits non-zero past a budget; --short (as ./test runs it) measures fewer times and fails only
// past twice a budget. The report program is SEULGI_REPORT_PROGRAM, else the release build's,
// else the debug build's.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { CONTENT, GamePage, recordPayloads, withServedBrowser } =
  require('../tests/web/harness');
const { reportProgram } = require('../tests/web/report_program');

const SHORT = process.argv.includes('--short');
const ROUNDS = SHORT ? 2 : 5;
const ROWS = 100000;
const DIALOG_BUDGET = 5;
const REPORT_BUDGET = 0.2;
const HEADER = `${CONTENT.columns.join(',')}\r\n`;

// `count` session rows, five a day from 2000-01-03 on, with answers that vary.
function sessionRows(count) {
  const rows = [];
  const start = Date.UTC(2000, 0, 3, 8);
  for (let i = 0; i < count; i++) {
    const at = new Date(start + Math.floor(i / 5) * 86400000 + (i % 5) * 3600000)
      .toISOString().slice(0, 19);
    const right = 1 + (i % 60);
    rows.push(`${CONTENT.game},${i % 4 === 0 ? 'completed' : 'stopped'},${at},${at},1200,ko,0,` +
      `${right},${i % 20},0,0,${right}\r\n`);
  }
  return rows;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return `min ${sorted[0].toFixed(0)} ms, median ${median(sorted).toFixed(0)} ms, ` +
    `max ${sorted[sorted.length - 1].toFixed(0)} ms`;
}

// Stores the rows as this build stores them, one append each, the first with the header.
async function storeRows(context, url, rows) {
  const page = await context.newPage();
  await page.route('**/seulgigotgan.js', (route) => route.fulfill({ status: 404 }));
  await page.goto(url);
  await page.evaluate(async ([file, header, list]) => {
    const db = await SeulgiSessionStore.openAppends();
    const encoder = new TextEncoder();
    await new Promise((resolve, reject) => {
      const transaction = db.transaction('appends', 'readwrite');
      const store = transaction.objectStore('appends');
      list.forEach((row, i) => {
        store.add({ file, id: `stored-${i}`, bytes: encoder.encode(i === 0 ? header + row : row) });
      });
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, [CONTENT.sessionFile, HEADER, rows]);
  await page.close();
}

// In the page: the time from the press to the frame after the records show, once painted.
function pressToFrame() {
  return new Promise((resolve) => {
    let pressed = 0;
    document.getElementById('records-button').addEventListener('click', (event) => {
      pressed = event.timeStamp;
    }, { once: true, capture: true });
    const painted = () => new Promise((done) => {
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => done(performance.now());
        channel.port2.postMessage(null);
      });
    });
    const wait = () => {
      if (document.querySelector('#records-dialog .seulgi-records')) {
        painted().then((time) => resolve(time - pressed));
      } else {
        requestAnimationFrame(wait);
      }
    };
    requestAnimationFrame(wait);
  });
}

// In the page: reading every stored row and splitting it into its fields, in milliseconds.
async function readAndSplit() {
  const start = performance.now();
  const { files } = await SeulgiSessionStore.readEverywhere();
  const decoder = new TextDecoder();
  let fields = 0;
  for (const file of files) {
    for (const line of decoder.decode(file.contents).split('\r\n')) {
      fields += line.split(',').length;
    }
  }
  if (fields === 0) {
    throw new Error('nothing stored');
  }
  return performance.now() - start;
}

async function measureDialog(browser, url, count) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.addInitScript(recordPayloads);
  await storeRows(context, url, sessionRows(count));
  const game = await GamePage.open(context, url);
  const { page } = game;
  const press = [];
  const reference = [];
  for (let round = 0; round < ROUNDS; round++) {
    // Each round a fresh page, so that the view is asked for as at a first opening.
    if (round > 0) {
      await page.reload();
      await new GamePage(page).next((p) => p.menuVisible);
    }
    await game.storageSettled();
    const timing = page.evaluate(pressToFrame);
    await page.locator('#records-button').click();
    press.push(await timing);
    const shown = await page.locator('#records-dialog .records-sessions tbody tr').count();
    if (shown !== Math.min(count, 50)) {
      throw new Error(`${shown} rows shown of ${count}`);
    }
    await page.keyboard.press('Escape');
    reference.push(await page.evaluate(readAndSplit));
  }
  if (game.errors.length > 0) {
    throw new Error(`the page reported errors: ${game.errors.join('; ')}`);
  }
  await context.close();
  return { press, reference };
}

// The report of the rows and the page with their text in a <pre>, written into `folder`.
function writePages(folder, rows) {
  const text = HEADER + rows.join('');
  const csv = path.join(folder, CONTENT.sessionFile);
  fs.writeFileSync(csv, text);
  const report = path.join(folder, 'report.html');
  const result = spawnSync(reportProgram('release'), ['--no-open', '--output', report, csv],
    { encoding: 'utf8', timeout: 120000 });
  if (result.status !== 0) {
    throw new Error(`the report program failed: ${result.stderr}`);
  }
  const escaped = text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
  const pre = path.join(folder, 'pre.html');
  fs.writeFileSync(pre, '<!DOCTYPE html>\n<html lang="ko">\n<head>\n<meta charset="utf-8">\n' +
    `<title>기록</title>\n</head>\n<body>\n<pre>${escaped}</pre>\n</body>\n</html>\n`);
  return { report, pre };
}

// From the opening of `file` to its second frame after the load event, in milliseconds.
async function loadToSecondFrame(browser, file) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(file).href, { waitUntil: 'load', timeout: 300000 });
  const time = await page.evaluate(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
  }));
  if (errors.length > 0) {
    throw new Error(`${file}: ${errors.join('; ')}`);
  }
  await context.close();
  return time;
}

async function measureReport(browser, count) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-records-bench-'));
  try {
    const { report, pre } = writePages(folder, sessionRows(count));
    const times = { report: [], pre: [] };
    for (let round = 0; round < ROUNDS; round++) {
      times.report.push(await loadToSecondFrame(browser, report));
      times.pre.push(await loadToSecondFrame(browser, pre));
    }
    return times;
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// Prints the ratio of the medians against `budget`; gives whether it is within.
function verdict(name, measured, reference, budget) {
  const ratio = median(measured) / median(reference);
  const limit = SHORT ? 2 * budget : budget;
  const within = ratio <= limit;
  console.log(`  ${name}: ratio of the medians ${ratio.toFixed(2)}; budget ${budget}` +
    `${SHORT ? ' (short run: fails past twice that)' : ''}: ${within ? 'within' : 'OVER'}`);
  return within;
}

async function run(browser, url) {
  let within = true;
  console.log(`records dialog, ${ROUNDS} openings each:`);
  for (const count of [10000, ROWS]) {
    const { press, reference } = await measureDialog(browser, url, count);
    console.log(`  ${count} rows stored: press to the frame after the records ${summary(press)}; ` +
      `reading and splitting the rows ${summary(reference)}`);
    if (count === ROWS) {
      within = verdict(`${count} rows`, press, reference, DIALOG_BUDGET) && within;
    }
  }
  console.log(`report file, ${ROUNDS} loads each:`);
  const { report, pre } = await measureReport(browser, ROWS);
  console.log(`  ${ROWS} rows: load to the second frame ${summary(report)}; the same text in a ` +
    `<pre> ${summary(pre)}`);
  within = verdict(`${ROWS} rows`, report, pre, REPORT_BUDGET) && within;
  if (!within) {
    process.exitCode = 1;
  }
}

withServedBrowser(run).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
