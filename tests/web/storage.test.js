'use strict';
// The session rows live in the browser's IndexedDB: they survive a reload and a restart of the
// browser, and the page offers them as a download.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { BROWSER_OPTIONS, GamePage, startServer } = require('./harness');

let server;
let profile;
before(async () => {
  server = await startServer();
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-profile-'));
});
after(() => {
  server.stop();
  fs.rmSync(profile, { recursive: true, force: true });
});

function launchProfile() {
  return chromium.launchPersistentContext(profile, {
    ...BROWSER_OPTIONS,
    viewport: { width: 1280, height: 860 },
    acceptDownloads: true,
  });
}

// Starts a game and leaves it with Esc: one row with the status "stopped".
async function playAndLeave(game) {
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);
  await game.page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await game.storageSettled();
}

// The download status, once the click's read of the stored rows has answered.
async function downloadStatus(page) {
  const status = await page.waitForFunction(
    () => document.getElementById('download-status').textContent, null, { timeout: 10000 });
  return status.jsonValue();
}

// Runs `steps` with a browser on the test's profile, closed whatever happens, so that a failed
// step leaves no browser behind writing into the profile.
async function withProfile(steps) {
  const context = await launchProfile();
  try {
    await steps(context);
  } finally {
    await context.close();
  }
}

test('session rows survive a reload and a browser restart, and download as a file', async () => {
  let afterReload;
  await withProfile(async (context) => {
    const game = await GamePage.open(context, server.url);
    assert.deepEqual(await game.sessionRows(), []);
    await game.page.locator('#download-button').click();
    assert.equal(await downloadStatus(game.page), '아직 저장된 기록이 없습니다.');

    await playAndLeave(game);
    await game.page.reload();
    game.seen = 0;
    await game.next((p) => p.menuVisible);
    afterReload = await game.sessionRows();
    assert.equal(afterReload.length, 2);
    assert.match(afterReload[0], /^game,status,/);
    assert.match(afterReload[1], /^tollen_50_everyday_problem_solving,stopped,/);
    assert.deepEqual(game.errors, []);
  });

  await withProfile(async (context) => {
    const game = await GamePage.open(context, server.url);
    assert.deepEqual(await game.sessionRows(), afterReload);
    await playAndLeave(game);
    const rows = await game.sessionRows();
    assert.equal(rows.length, 3);

    const [download] = await Promise.all([
      game.page.waitForEvent('download'),
      game.page.locator('#download-button').click(),
    ]);
    assert.equal(download.suggestedFilename(), 'tollen_50_everyday_problem_solving_sessions.csv');
    const saved = fs.readFileSync(await download.path(), 'utf8');
    assert.deepEqual(saved.split(/\r?\n/).filter((line) => line !== ''), rows);
    assert.deepEqual(game.errors, []);
  });
});
