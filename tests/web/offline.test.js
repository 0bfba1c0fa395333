'use strict';
// The installable page: after one visit its service worker keeps every file, so the game opens
// and plays with no network, and a new build takes the old one's place.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { GamePage, launchBrowser, rightOption, ROOT, situations, startServer } =
  require('./harness');

const DIST = path.join(ROOT, 'build', 'web', 'dist');

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
});

// Resolves once a service worker controls the page.
function controlled(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
    { timeout: 10000 });
}

// The files the build's worker keeps, as sw.js lists them.
function workerFiles(folder) {
  const text = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
  return JSON.parse(text.match(/const BUILD_FILES = (\[[^\]]*\]);/)[1]);
}

function workerVersion(folder) {
  return fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/BUILD_VERSION = '(\w+)'/)[1];
}

test('after one visit the game opens and plays with no network', async () => {
  const server = await startServer();
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const first = await GamePage.open(context, server.url);
    await controlled(first.page);
    const cached = await first.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, urls: (await cache.keys()).map((request) => request.url) };
    });
    assert.deepEqual(cached.names, [`seulgigotgan-${workerVersion(DIST)}`]);
    assert.deepEqual(cached.urls.map((url) => url.slice(server.url.length)).sort(),
      workerFiles(DIST));

    await context.setOffline(true);
    await first.page.reload();
    const game = new GamePage(first.page);
    await game.next((p) => p.menuVisible);
    assert.ok(await game.page.locator('#start-button').isVisible());
    // The page's own face, both its files, from the cache too.
    await game.page.waitForFunction(() => {
      const faces = [...document.fonts].filter((face) => face.family.includes('Noto Sans KR'));
      return faces.length === 2 && faces.every((face) => face.status === 'loaded') ||
        faces.some((face) => face.status === 'error');
    });
    assert.deepEqual(await game.page.evaluate(() => [...document.fonts]
      .filter((face) => face.family.includes('Noto Sans KR')).map((face) => face.status)),
    ['loaded', 'loaded'], 'the page face is loaded');

    await game.page.keyboard.press('Space');
    const shown = await game.next((p) => p.hudVisible && p.toastText === '');
    for (let i = 0; i < rightOption(shown, situations()); i++) {
      await game.page.keyboard.press('ArrowDown');
    }
    await game.page.keyboard.press('Space');
    const feedback = await game.next((p) => p.toastText !== '');
    assert.equal(feedback.toastText, '좋은 판단입니다.');
    assert.deepEqual(feedback.rightLines, ['점수 1']);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    server.stop();
  }
});

// The value of --build-mark on the page, or '' before it has one (or while it reloads).
async function buildMark(page) {
  try {
    return await page.evaluate(() =>
      getComputedStyle(document.documentElement).getPropertyValue('--build-mark').trim());
  } catch {
    return '';
  }
}

test('a rebuilt page with a changed file replaces the offline copy', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgigotgan-dist-'));
  fs.cpSync(DIST, folder, { recursive: true });
  const server = await startServer(folder);
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const game = await GamePage.open(context, server.url);
    await controlled(game.page);
    const before = workerVersion(folder);
    assert.equal(await buildMark(game.page), '');

    // The build's own step after one file of the page has changed.
    fs.appendFileSync(path.join(folder, 'page.css'), '\n:root { --build-mark: 2; }\n');
    execFileSync('python3', [path.join(ROOT, 'scripts', 'make_service_worker.py'), folder,
      path.join(ROOT, 'web', 'service_worker.js'), ...workerFiles(folder)]);
    const version = workerVersion(folder);
    assert.notEqual(version, before);

    // The next visit finds the new worker, which takes over and has the page shown anew.
    await game.page.reload();
    const deadline = Date.now() + 15000;
    while (await buildMark(game.page) !== '2') {
      assert.ok(Date.now() < deadline, 'the new build shows');
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    await controlled(game.page);
    assert.deepEqual(await game.page.evaluate(() => caches.keys()), [`seulgigotgan-${version}`]);

    // And offline it is the new build that opens.
    await context.setOffline(true);
    await game.page.reload();
    const again = new GamePage(game.page);
    await again.next((p) => p.menuVisible);
    assert.equal(await buildMark(again.page), '2');
  } finally {
    await context.close();
    server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
