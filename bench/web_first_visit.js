'use strict';
// A cold first visit (a fresh browser context: no cache, no service worker, nothing stored) as
// `./play --web` serves the browser build on 127.0.0.1: the time from asking the browser for the
// page to the frame that first shows the menu, against the time from asking for an empty page
// from the same server to the first frame after its load, the two taking turns. Each pair gives
// one ratio.
//
// Usage: node bench/web_first_visit.js [--short] [--report] [--timeline] [FOLDER]
// FOLDER is a browser build's folder, build/web/dist unless given. Seven pairs judged on the
// median ratio; --short takes three and fails only past twice the budget; --report (as ./test
// runs it while the visit is still past its budget) prints the figures and judges nothing;
// --timeline, after the pairs, makes as many visits more with the steps of the way marked (each
// file's arrival, the module's instantiation, the storage's opening, the game's first state, the
// menu) and prints those of the median visit, from the moment the page was asked for. Exits
// with 1 past the budget, and with 2 when it cannot take the figures.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchBrowser, ROOT, startServer } = require('../tests/web/harness');

const BUDGET = 3;
const SHORT = process.argv.includes('--short');
const REPORT = process.argv.includes('--report');
const TIMELINE = process.argv.includes('--timeline');
const DIST = process.argv.slice(2).find((arg) => !arg.startsWith('--')) ||
  path.join(ROOT, 'build', 'web', 'dist');
const PAIRS = SHORT ? 3 : 7;
const TOLERANCE = SHORT ? 2 : 1;
const EMPTY_PAGE = '<!doctype html><html lang="ko"><title>empty</title><link rel="icon" href="data:,">';

// Notes in window.__shown the time of the first frame after `ready`: the menu shown on the
// game's page, the load event on any other. The menu may show before the document is parsed, so
// it is watched from the start.
function watchFirstFrame() {
  const frameAfter = () => requestAnimationFrame(() => {
    window.__shown = window.__shown ?? performance.now();
  });
  const seen = new MutationObserver((changes) => {
    if (changes.some(({ target }) => target.id === 'menu' && !target.hidden)) {
      seen.disconnect();
      frameAfter();
    }
  });
  seen.observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
  document.addEventListener('DOMContentLoaded', () => {
    if (!document.getElementById('menu')) {
      seen.disconnect();
      window.addEventListener('load', frameAfter);
    }
  });
}

// Notes in window.__steps the time of each step of the game's start that the page can see, by
// watching the calls the module and the page make; the timeline's visits alone take these.
function watchSteps() {
  const steps = [];
  window.__steps = steps;
  const step = (name) => steps.push([name, performance.now()]);
  const instantiate = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = (...args) => {
    step('the module asks for its .wasm');
    return instantiate.apply(WebAssembly, args).then((result) => {
      step('the .wasm is compiled and instantiated');
      return result;
    });
  };
  // A property whose first setting to a truthy value is a step.
  const watch = (object, key, name, then) => {
    let value = object[key];
    Object.defineProperty(object, key, {
      configurable: true,
      get: () => value,
      set: (next) => {
        if (next && !value) {
          step(name);
          then?.(next);
        }
        value = next;
      },
    });
  };
  watch(window, 'Module', 'page.js adds the module\'s script', (module) => {
    watch(module, 'sessionLogStorage', 'the program opens the storage', (storage) => {
      watch(storage, 'mayStart', 'the game may start');
      watch(storage, 'ready', 'the storage is ready');
    });
  });
  watch(window, '__marloGameUi', 'page.js runs', (ui) => {
    const setState = ui.setState;
    let first = true;
    ui.setState = (json) => {
      if (first) {
        first = false;
        step('the game hands over its first state');
      }
      return setState(json);
    };
  });
  document.addEventListener('DOMContentLoaded', () => step('the document is parsed'));
}

// The steps of the visit now on the page, with each file's arrival, from `asked`, in order.
function stepsSince(asked) {
  const shift = performance.timeOrigin - asked;
  const steps = window.__steps.map(([name, at]) => [name, at + shift]);
  const html = performance.getEntriesByType('navigation')[0];
  steps.push(['the page is asked for', html.startTime + shift], ['the HTML has arrived', html.responseEnd + shift]);
  for (const file of performance.getEntriesByType('resource')) {
    steps.push([`${new URL(file.name).pathname.slice(1)} has arrived`, file.responseEnd + shift]);
  }
  steps.push(['the menu is shown', window.__shown + shift]);
  return steps.sort((a, b) => a[1] - b[1]);
}

async function visit(browser, url, timeline = false) {
  // No service worker: its caching of every file follows the menu.
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 },
    serviceWorkers: 'block' });
  try {
    await context.addInitScript(watchFirstFrame);
    if (timeline) {
      await context.addInitScript(watchSteps);
    }
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // From the moment the browser is asked to go to the address, as a link's click asks it;
    // both clocks count from the same epoch.
    const asked = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.__shown !== undefined, null, { timeout: 30000 });
    if (errors.length > 0) {
      throw new Error(`${url} reported errors: ${errors.join('; ')}`);
    }
    const shown = await page.evaluate(() => performance.timeOrigin + window.__shown) - asked;
    return timeline ? { shown, steps: await page.evaluate(stepsSince, asked) } : shown;
  } finally {
    await context.close();
  }
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

async function run() {
  // The build's folder and the empty page beside it, served by one server.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-first-visit-'));
  fs.cpSync(DIST, folder, { recursive: true });
  fs.writeFileSync(path.join(folder, 'empty.html'), EMPTY_PAGE);
  const server = await startServer(folder);
  const browser = await launchBrowser();
  try {
    // One visit of each first, so that neither pays for the browser's own start.
    await visit(browser, `${server.url}empty.html`);
    await visit(browser, server.url);
    const figures = { game: [], empty: [], ratios: [] };
    for (let pair = 0; pair < PAIRS; pair++) {
      const taken = {};
      for (const name of pair % 2 ? ['game', 'empty'] : ['empty', 'game']) {
        taken[name] = await visit(browser, name === 'game' ? server.url : `${server.url}empty.html`);
      }
      figures.game.push(taken.game);
      figures.empty.push(taken.empty);
      figures.ratios.push(taken.game / taken.empty);
    }
    const ms = (values) => {
      const { min, median, max } = spread(values);
      return `${median.toFixed(0)} ms (${min.toFixed(0)} to ${max.toFixed(0)})`;
    };
    const { min, median, max } = spread(figures.ratios);
    const limit = BUDGET * TOLERANCE;
    const within = median <= limit;
    console.log(`cold first visit, ${PAIRS} pairs: to the menu ${ms(figures.game)}, ` +
      `empty page ${ms(figures.empty)}`);
    console.log(`  ratio min ${min.toFixed(2)}x, median ${median.toFixed(2)}x, max ${max.toFixed(2)}x; ` +
      `budget ${BUDGET}x` + (REPORT ? ', reported only' :
        (TOLERANCE === 1 ? '' : `, failing at ${limit}x`)) + (within ? '' : ' - OVER'));
    if (TIMELINE) {
      const visits = [];
      for (let i = 0; i < PAIRS; i++) {
        visits.push(await visit(browser, server.url, true));
      }
      visits.sort((a, b) => a.shown - b.shown);
      const median = visits[visits.length >> 1];
      console.log(`the median of ${PAIRS} visits with their steps marked, in ms from the asking:`);
      for (const [name, at] of median.steps) {
        console.log(`${at.toFixed(1).padStart(8)}  ${name}`);
      }
    }
    return within;
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

run().then((within) => {
  process.exitCode = within || REPORT ? 0 : 1;
}).catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
