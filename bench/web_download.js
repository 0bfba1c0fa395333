'use strict';
// What a first visit downloads, as `./play --web` serves the browser build (scripts/serve_web.py):
// the encoded bytes (headers and bodies) of every response to a request made before the frame
// that first shows the menu, and the gzipped module (.js + .wasm) among them, each over several
// fresh visits with min, median and max. What follows (the service worker's caching, the rest of
// the page's face) is reported beside them.
//
// Usage: node bench/web_download.js [--short]
// Exits non-zero past a budget; --short (as ./test runs it) takes one visit and fails only past
// twice the budget.

const { GamePage, withServedBrowser } = require('../tests/web/harness');

const SHORT = process.argv.includes('--short');
const VISITS = SHORT ? 1 : 5;
const KB = 1024;
const BUDGETS = [
  // figure, budget in bytes
  ['to the menu', 220 * KB],
  ['module (.js + .wasm)', 100 * KB],
];
const MODULE = /\/seulgigotgan\.(js|wasm)$/;

// Notes in window.__menuFrame the time of the frame that first shows the menu, which may be
// before the document is parsed.
function watchMenuFrame() {
  const seen = new MutationObserver((changes) => {
    if (changes.some(({ target }) => target.id === 'menu' && !target.hidden)) {
      seen.disconnect();
      requestAnimationFrame(() => {
        window.__menuFrame = performance.timeOrigin + performance.now();
      });
    }
  });
  seen.observe(document, { subtree: true, attributes: true, attributeFilter: ['hidden'] });
}

async function visit(browser, url) {
  const context = await browser.newContext();
  await context.addInitScript(watchMenuFrame);
  const finished = [];
  context.on('requestfinished', (request) => {
    finished.push(request.sizes().then((sizes) => ({ request, sizes })));
  });
  const game = await GamePage.open(context, url);
  const menuFrame = await game.page.evaluate(async () => {
    while (window.__menuFrame === undefined) {
      await new Promise(requestAnimationFrame);
    }
    return window.__menuFrame;
  });
  await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 10000 });
  if (game.errors.length > 0) {
    throw new Error(`the page reported errors: ${game.errors.join('; ')}`);
  }
  const figures = { 'to the menu': 0, 'module (.js + .wasm)': 0, 'with what follows': 0 };
  for (const { request, sizes } of await Promise.all(finished)) {
    const bytes = sizes.responseHeadersSize + sizes.responseBodySize;
    figures['with what follows'] += bytes;
    if (!request.serviceWorker() && request.timing().startTime < menuFrame) {
      figures['to the menu'] += bytes;
      if (MODULE.test(request.url())) {
        figures['module (.js + .wasm)'] += sizes.responseBodySize;
      }
    }
  }
  await context.close();
  return figures;
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const kb = (bytes) => (bytes / KB).toFixed(1);
  return `min ${kb(sorted[0])} KB, median ${kb(sorted[Math.floor(sorted.length / 2)])} KB, ` +
    `max ${kb(sorted[sorted.length - 1])} KB`;
}

async function run(browser, url) {
  const visits = [];
  for (let i = 0; i < VISITS; i++) {
    visits.push(await visit(browser, url));
  }
  let over = false;
  console.log(`first visit, ${VISITS} fresh visit${VISITS === 1 ? '' : 's'}:`);
  for (const name of Object.keys(visits[0])) {
    const values = visits.map((figures) => figures[name]);
    const budget = BUDGETS.find(([figure]) => figure === name);
    let verdict = '';
    if (budget) {
      const limit = SHORT ? 2 * budget[1] : budget[1];
      const within = Math.max(...values) <= limit;
      over = over || !within;
      verdict = `; budget ${budget[1] / KB} KB${SHORT ? ' (short run: fails past twice that)' : ''}` +
        `: ${within ? 'within' : 'OVER'}`;
    }
    console.log(`  ${name}: ${summary(values)}${verdict}`);
  }
  if (over) {
    process.exitCode = 1;
  }
}

withServedBrowser(run).catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
