'use strict';
// The game's frames stop while nothing can change: on the menu and on a question the page makes
// no call into the module at all, and the first key or press is answered at once. While the
// answer's message counts down the frames run, and the message ends on time.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

// Counts every call from the page into the module in window.__moduleCalls: its exports, and the
// functions of its table, through which the page's event callbacks reach it. Also notes when the
// answer's message shows and hides, in window.__toast.
function watchModule() {
  window.__moduleCalls = 0;
  const counted = (fn) => function (...args) {
    window.__moduleCalls++;
    return fn.apply(this, args);
  };
  const wrapped = (instance) => {
    const exports = {};
    for (const [name, value] of Object.entries(instance.exports)) {
      exports[name] = typeof value === 'function' ? counted(value) : value;
    }
    return { exports };
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = async (...args) => {
      const result = await original.apply(WebAssembly, args);
      return result instanceof WebAssembly.Instance ? wrapped(result)
        : { module: result.module, instance: wrapped(result.instance) };
    };
  }
  const get = WebAssembly.Table.prototype.get;
  WebAssembly.Table.prototype.get = function (index) {
    const entry = get.call(this, index);
    return typeof entry === 'function' ? counted(entry) : entry;
  };

  window.__toast = [];
  document.addEventListener('DOMContentLoaded', () => {
    const toast = document.getElementById('toast');
    new MutationObserver(() => {
      const last = window.__toast[window.__toast.length - 1];
      if ((last ? last.shown : false) !== !toast.hidden) {
        window.__toast.push({ shown: !toast.hidden, at: performance.now() });
      }
    }).observe(toast, { attributes: true, attributeFilter: ['hidden'] });
  });
}

async function callsOverASecond(game) {
  await game.framesStopped();
  const before = await game.page.evaluate(() => window.__moduleCalls);
  await game.page.waitForTimeout(1000);
  return (await game.page.evaluate(() => window.__moduleCalls)) - before;
}

test('idle on the menu and on a question no call reaches the module; an answer still ends on time',
  async () => {
    const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
    await context.addInitScript(watchModule);
    const game = await GamePage.open(context, site.server.url);
    const { page } = game;
    assert.ok(await page.evaluate(() => window.__moduleCalls) > 0, 'the calls are counted');
    assert.equal(await callsOverASecond(game), 0, 'the menu, idle');

    await page.keyboard.press('Space');
    const question = await game.next((p) => p.hudVisible && p.toastText === '');
    assert.equal(await callsOverASecond(game), 0, 'the question, idle');

    // The first key after the pause moves the focus at once.
    const put = await page.evaluate(() => Module.frameStats.presented);
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction((n) => Module.frameStats.presented > n, put, { timeout: 1000 });

    // The message counts down a second of frames with no input, then the next question shows.
    await page.keyboard.press('Space');
    const feedback = await game.next((p) => p.toastText !== '');
    assert.deepEqual(feedback.contentBlocks, question.contentBlocks);
    const next = await game.next((p) => p.toastText === '', 5000);
    assert.deepEqual(next.leftLines, ['단계 1', '문항 2 / 4']);
    const [shown, hidden] = await page.evaluate(() => window.__toast);
    assert.deepEqual([shown.shown, hidden.shown], [true, false]);
    const lasted = hidden.at - shown.at;
    assert.ok(lasted >= 900 && lasted <= 3000, `the message lasted ${lasted.toFixed(0)} ms`);
    assert.equal(await callsOverASecond(game), 0, 'the next question, idle');
    assert.deepEqual(game.errors, []);
    await context.close();
  });
