'use strict';
// Shared by the browser tests: serves build/web/dist on 127.0.0.1, drives Debian's Chromium,
// records every state payload the page receives and every console error.

const { AxeBuilder } = require('@axe-core/playwright');
const assert = require('node:assert/strict');
const { chromium } = require('playwright-core');
const { before, after } = require('node:test');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');

const ROOT = path.resolve(__dirname, '..', '..');
const SCREENSHOTS = path.join(ROOT, 'build', 'screenshots', 'web');

// The game's content as the browser build ships it (content.js, made from game/content/).
const CONTENT = require(path.join(ROOT, 'build', 'web', 'dist', 'content.js'));

// Every situation of the game's bank: its question, its right answer and its wrong ones.
function situationBank() {
  return CONTENT.situations.map((s) => ({ question: s.question, right: s.answer, wrong: s.wrong }));
}

// The right answer of each situation, by its question.
function situations() {
  return new Map(CONTENT.situations.map((s) => [s.question, s.answer]));
}

// Serves build/web/dist, or `folder` (a copy of it) when given.
async function startServer(folder) {
  const extra = folder ? ['0', folder] : [];
  const server = spawn('python3', [path.join(ROOT, 'scripts', 'serve_web.py'), ...extra], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: server.stdout });
  const url = await new Promise((resolve, reject) => {
    lines.once('line', resolve);
    server.once('exit', (code) => reject(new Error(`server ended with ${code}`)));
  });
  return { url, stop: () => server.kill() };
}

// Debian's Chromium, headless; `options` are added to these.
const BROWSER_OPTIONS = { executablePath: '/usr/bin/chromium', headless: true };

function launchBrowser() {
  return chromium.launch(BROWSER_OPTIONS);
}

// One server and one browser for the tests of the calling file, started before its first test
// and stopped after its last.
function serveGameInBrowser() {
  const site = { server: null, browser: null };
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser.close();
    site.server.stop();
  });
  return site;
}

// For a script of its own (a benchmark): serves build/web/dist, starts the browser, and returns
// what `use(browser, url)` gives; both are closed again whatever happens.
async function withServedBrowser(use) {
  const server = await startServer();
  try {
    const browser = await launchBrowser();
    try {
      return await use(browser, server.url);
    } finally {
      await browser.close();
    }
  } finally {
    server.stop();
  }
}

// Wraps the page's setState so that each payload it receives is kept, in order.
function recordPayloads() {
  window.__payloads = [];
  let ui;
  Object.defineProperty(window, '__marloGameUi', {
    configurable: true,
    get() {
      return ui;
    },
    set(value) {
      const setState = value.setState;
      value.setState = (json) => {
        window.__payloads.push(json);
        return setState.call(value, json);
      };
      ui = value;
    },
  });
}

// For addInitScript: only a Date made without arguments (and Date.now) reads the fixed day
// `fixed` (ms); timers run as ever.
function fixDate(fixed) {
  const RealDate = Date;
  class FixedDate extends RealDate {
    constructor(...args) {
      super(...(args.length === 0 ? [fixed] : args));
    }

    static now() {
      return fixed;
    }
  }
  globalThis.Date = FixedDate;
}

// Puts `entries` ({ key, value }) into IndexedDB as earlier builds kept the session folder: IDBFS's
// database named after the folder, at IDBFS's version, with its store and index.
async function storeLegacyEntries(page, entries) {
  await page.evaluate(async (list) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/session_logs', 21);
      request.onupgradeneeded = () => {
        request.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp');
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    await new Promise((resolve, reject) => {
      const transaction = db.transaction('FILE_DATA', 'readwrite');
      for (const { key, value } of list) {
        transaction.objectStore('FILE_DATA').put(value, key);
      }
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
    });
    db.close();
  }, entries);
}

// An earlier build's entry for the session file of `text`.
function legacySessionFile(text) {
  return {
    key: '/session_logs/tollen_50_everyday_problem_solving_sessions.csv',
    value: { timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) },
  };
}

// One page of the game with its payloads read in order.
class GamePage {
  constructor(page) {
    this.page = page;
    this.seen = 0;
    this.errors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') {
        this.errors.push(message.text());
      }
    });
    page.on('pageerror', (error) => this.errors.push(error.message));
    page.on('response', (response) => {
      if (response.status() >= 400) {
        this.errors.push(`${response.status()} ${response.url()}`);
      }
    });
  }

  static async open(context, url) {
    await context.addInitScript(recordPayloads);
    const game = new GamePage(await context.newPage());
    await game.page.goto(url);
    await game.next((p) => p.menuVisible);
    return game;
  }

  // The first payload not read yet that satisfies `predicate`; the ones before it are passed.
  async next(predicate, timeout = 5000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const texts = await this.page.evaluate((n) => window.__payloads.slice(n), this.seen);
      for (let i = 0; i < texts.length; i++) {
        const payload = JSON.parse(texts[i]);
        if (predicate(payload)) {
          this.seen += i + 1;
          return payload;
        }
      }
      if (Date.now() > deadline) {
        const last = texts.length > 0 ? texts[texts.length - 1] : '(none new)';
        throw new Error(`no such payload within ${timeout} ms; last: ${last}`);
      }
      await new Promise((resolve) => setTimeout(resolve, 15));
    }
  }

  // Resolves once the game's frames have stopped: ten animation frames in a row without one (a
  // running loop misses at most one, when the display runs faster than the game).
  async framesStopped() {
    await this.page.evaluate(() => new Promise((resolve) => {
      let last = Module.frameStats.frames;
      let still = 0;
      const look = () => {
        const now = Module.frameStats.frames;
        still = now === last ? still + 1 : 0;
        last = now;
        if (still >= 10) {
          resolve();
        } else {
          requestAnimationFrame(look);
        }
      };
      requestAnimationFrame(look);
    }));
  }

  async payloadCount() {
    return this.page.evaluate(() => window.__payloads.length);
  }

  async screenshot(name) {
    fs.mkdirSync(SCREENSHOTS, { recursive: true });
    await this.page.screenshot({ path: path.join(SCREENSHOTS, `${name}.png`) });
  }

  // The session file as the page's download gives it (every tab's rows), once the appends under
  // way have landed: its text, or '' when nothing is stored.
  async sessionText() {
    await this.storageSettled();
    return this.page.evaluate(async () => {
      const files = await SeulgiSessionStore.readFiles();
      const file = files.find((f) => f.name === 'tollen_50_everyday_problem_solving_sessions.csv');
      return file ? new TextDecoder().decode(file.contents) : '';
    });
  }

  // The stored session file's rows, header first.
  async sessionRows() {
    return (await this.sessionText()).split(/\r?\n/).filter((line) => line !== '');
  }

  // What this page's game wrote into its own session folder in memory, since the page loaded.
  async writtenText() {
    return this.page.evaluate(() => {
      const path = `${Module.sessionLogStorage.directory}/tollen_50_everyday_problem_solving_sessions.csv`;
      const bytes = Module.sessionFiles.read(path);
      return bytes ? new TextDecoder().decode(bytes) : '';
    });
  }

  // Waits until the storage has opened and no append is under way.
  async storageSettled() {
    await this.page.waitForFunction(
      () => Module.sessionLogStorage && Module.sessionLogStorage.ready &&
        !Module.sessionLogStorage.busy);
  }
}

// The index of the right option among a question payload's blocks (the first is the question).
function rightOption(payload, answers) {
  const [question, ...options] = payload.contentBlocks;
  const answer = answers.get(question.text);
  const index = options.findIndex((block) => block.text === answer);
  if (index < 0) {
    throw new Error(`no right answer among the options of "${question.text}"`);
  }
  return index;
}

// WCAG 2.2 A and AA, and AAA for the contrast of the page's text (axe's enhanced contrast rule).
const AXE_TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'wcag2aaa'];
// The AAA target size, which axe does not check: every control the page shows.
const TARGET_SIZE = 44;

async function assertAccessibleNow(page, screen) {
  const result = await new AxeBuilder({ page }).withTags(AXE_TAGS).analyze();
  const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
  assert.deepEqual(found, [], `accessibility of ${screen}`);
  const small = await page.evaluate((size) => [...document.querySelectorAll('button')]
    .filter((button) => button.offsetParent !== null)
    .map((button) => [button.id, button.getBoundingClientRect()])
    .filter(([, box]) => box.width < size || box.height < size)
    .map(([id, box]) => `${id} ${box.width}x${box.height}`), TARGET_SIZE);
  assert.deepEqual(small, [], `target sizes on ${screen}`);
}

// Browser zoom as Chromium applies it: the same window in larger CSS pixels. The session stays
// open with its page, since closing it drops the emulation.
const zoomSessions = new WeakMap();
async function setZoom(page, zoom, window) {
  if (!zoomSessions.has(page)) {
    zoomSessions.set(page, await page.context().newCDPSession(page));
  }
  const width = Math.round(window.width / zoom);
  await zoomSessions.get(page).send('Emulation.setDeviceMetricsOverride', {
    width, height: Math.round(window.height / zoom), deviceScaleFactor: zoom, mobile: false,
  });
  await page.waitForFunction((w) => innerWidth === w, width);
  await page.waitForTimeout(50);
}

// The centre of a block of the game's screen in the page's pixels.
async function centreOf(page, block) {
  return page.evaluate(({ x, y, w, h }) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    const scale = box.width / 1440;
    return { x: box.left + (x + w / 2) * scale, y: box.top + (y + h / 2) * scale };
  }, block);
}

// No violation on what the page shows now, at 100 % and at 200 % zoom.
async function assertAccessible(page, screen) {
  const window = page.viewportSize() || await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  const ratio = await page.evaluate(() => devicePixelRatio);
  const device = { width: window.width * ratio, height: window.height * ratio };
  await assertAccessibleNow(page, `${screen} at ${Math.round(ratio * 100)} %`);
  const other = ratio === 1 ? 2 : 1;
  await setZoom(page, other, device);
  try {
    await assertAccessibleNow(page, `${screen} at ${other * 100} %`);
  } finally {
    await setZoom(page, ratio, device);
  }
}

module.exports = {
  assertAccessible,
  centreOf,
  CONTENT,
  fixDate,
  ROOT,
  BROWSER_OPTIONS,
  GamePage,
  launchBrowser,
  legacySessionFile,
  recordPayloads,
  rightOption,
  serveGameInBrowser,
  setZoom,
  situationBank,
  situations,
  startServer,
  storeLegacyEntries,
  withServedBrowser,
};
