'use strict';
// The session file as IndexedDB holds it across visits: each finish appends what the game wrote,
// and the download joins, in order, what an earlier build stored and every append since. Entries
// no one can read are left alone and never make rows stored twice.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const {
  GamePage, legacySessionFile, recordPayloads, serveGameInBrowser, storeLegacyEntries,
} = require('./harness');
const { pythonFileRecords } = require('./python_csv');

const site = serveGameInBrowser();

const FILE = 'tollen_50_everyday_problem_solving_sessions.csv';
const KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
  'correct_actions,wrong_actions,hints_used,restarts,score\r\n';
const EARLIER_ROW = 'tollen_50_everyday_problem_solving,completed,2026-01-05T10:00:00,' +
  '2026-01-05T10:20:00,1200,ko,0,70,10,0,0,70\r\n';

async function newContext() {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 },
    acceptDownloads: true });
  await context.addInitScript(recordPayloads);
  return context;
}

// A page of the context with the page's scripts but not the game's module, to set up what is
// stored before the game first comes.
async function setUpPage(context) {
  const page = await context.newPage();
  await page.route('**/seulgigotgan.js', (route) => route.fulfill({ status: 404 }));
  await page.goto(site.server.url);
  return page;
}

// The game opened in a new page of the context, and one game started with Space.
async function startedGame(context) {
  const game = new GamePage(await context.newPage());
  await game.page.goto(site.server.url);
  await game.next((p) => p.menuVisible);
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);
  return game;
}

// One visit: one game started and left with Esc. Returns what the game wrote into its own folder.
async function visit(context) {
  const game = await startedGame(context);
  await game.page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  const written = await game.writtenText();
  const rows = await game.sessionRows();
  assert.deepEqual(game.errors, []);
  await game.page.close();
  return { written, rows };
}

// The page's download, its bytes as a text.
async function download(context) {
  const page = await setUpPage(context);
  const [file] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#download-button').click(),
  ]);
  assert.equal(file.suggestedFilename(), FILE);
  const saved = await file.path();
  const text = fs.readFileSync(saved, 'utf8');
  const records = pythonFileRecords(saved);
  await page.close();
  return { text, records };
}

// Every entry of an earlier build's store, as { key, value }.
function legacyEntries(page) {
  return page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('/session_logs');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const store = db.transaction('FILE_DATA').objectStore('FILE_DATA');
    const read = (request) => new Promise((resolve) => {
      request.onsuccess = () => resolve(request.result);
    });
    const [keys, values] = await Promise.all([read(store.getAllKeys()), read(store.getAll())]);
    db.close();
    return keys.map((key, i) => ({ key, value: values[i] }));
  });
}

test('a file an earlier build stored is joined first and left as it was', async () => {
  const context = await newContext();
  const setUp = await setUpPage(context);
  await storeLegacyEntries(setUp, [legacySessionFile(HEADER + EARLIER_ROW)]);
  const before = await legacyEntries(setUp);

  const { written } = await visit(context);
  assert.doesNotMatch(written, /^game,/, 'no second header into a stored file');
  const { text, records } = await download(context);
  assert.equal(text, HEADER + EARLIER_ROW + written);
  assert.equal(records.length, 3);
  assert.deepEqual(await legacyEntries(setUp), before);
  await context.close();
});

// Entries an earlier build's loader failed on, which once made every finish store the whole file
// again; and a record of this build's store that is not one.
const UNREADABLE = [
  ['a device', { key: '/session_logs/tty', value: { timestamp: new Date(), mode: 0o20666 } }],
  ['a key outside the folder', { key: '/elsewhere/tollen_50_everyday_problem_solving_sessions.csv',
    value: { timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode('x,y\r\n') } }],
  ['contents that are a number', { key: '/session_logs/other_sessions.csv',
    value: { timestamp: new Date(), mode: 0o100644, contents: 7 } }],
  ['a record of this build whose bytes are a number', { append: { file: FILE, id: 'odd', bytes: 7 } }],
];

test('an entry no one can read is skipped and kept, and nothing is stored twice', async (t) => {
  for (const [name, entry] of UNREADABLE) {
    await t.test(name, async () => {
      const context = await newContext();
      const setUp = await setUpPage(context);
      await storeLegacyEntries(setUp, [legacySessionFile(HEADER + EARLIER_ROW),
        ...(entry.key ? [entry] : [])]);
      if (entry.append) {
        await setUp.evaluate(async (record) => {
          const db = await SeulgiSessionStore.openAppends();
          await new Promise((resolve) => {
            const transaction = db.transaction('appends', 'readwrite');
            transaction.objectStore('appends').add(record);
            transaction.oncomplete = resolve;
          });
          db.close();
        }, entry.append);
      }
      const before = await legacyEntries(setUp);

      const counts = [];
      for (let i = 0; i < 3; i++) {
        counts.push((await visit(context)).rows.length);
      }
      assert.deepEqual(counts, [3, 4, 5]);
      assert.deepEqual(await legacyEntries(setUp), before);
      await context.close();
    });
  }
});

test('the download holds exactly what the game wrote, which Python\'s csv module reads', async () => {
  const context = await newContext();
  let wrote = '';
  for (let i = 0; i < 3; i++) {
    wrote += (await visit(context)).written;
  }
  assert.ok(wrote.startsWith(HEADER));
  const { text, records } = await download(context);
  assert.equal(text, wrote);
  assert.equal(records.length, 4);
  assert.deepEqual(records[0], HEADER.trimEnd().split(','));
  for (const record of records.slice(1)) {
    assert.equal(record.length, 12);
    assert.deepEqual([record[0], record[1]], ['tollen_50_everyday_problem_solving', 'stopped']);
  }
  await context.close();
});

test('two tabs that both begin the file at once keep one header and both rows', async () => {
  const context = await newContext();
  const tabs = [];
  for (let i = 0; i < 2; i++) {
    tabs.push(await startedGame(context));
  }
  await Promise.all(tabs.map((game) => game.page.keyboard.press('Escape')));
  await Promise.all(tabs.map((game) => game.next((p) => p.menuVisible)));

  const written = await Promise.all(tabs.map((game) => game.writtenText()));
  for (const text of written) {
    assert.ok(text.startsWith(HEADER), 'each tab began the file');
  }
  const rows = await tabs[0].sessionRows();
  assert.equal(rows.length, 3, rows.join('\n'));
  assert.equal(rows.filter((row) => row.startsWith('game,')).length, 1);
  const { text } = await download(context);
  assert.equal(text.split(HEADER).length, 2);
  assert.deepEqual([...tabs[0].errors, ...tabs[1].errors], []);
  await context.close();
});

test('rows an earlier build kept on leaving are put back once, unless its file has them', async () => {
  const context = await newContext();
  const setUp = await setUpPage(context);
  const later = EARLIER_ROW.replace('10:20:00', '10:25:00').replace(',1200,', ',1500,');
  const file = legacySessionFile(HEADER + EARLIER_ROW);
  file.value.appended = ['landed'];
  await storeLegacyEntries(setUp, [file]);
  await setUp.evaluate(([prefix, pieces]) => {
    for (const piece of pieces) {
      localStorage.setItem(prefix + piece.id, JSON.stringify(piece));
    }
  }, [KEPT_PREFIX, [
    { id: 'landed', file: `/session_logs/${FILE}`, header: '', rows: EARLIER_ROW },
    { id: 'lost', file: `/session_logs/${FILE}`, header: '', rows: later },
  ]]);

  const { written } = await visit(context);
  const { text } = await download(context);
  assert.equal(text, HEADER + EARLIER_ROW + later + written);
  assert.deepEqual(await setUp.evaluate(() => Object.keys(localStorage)), []);
  await context.close();
});

// Months of play stored already: each finish still adds its own row once after them, with no
// second header, whether it landed at once or was kept at a leave and put back at the next start.
test('a file of many stored rows takes each finish once, across a leave and reloads', async () => {
  const STORED = 1500;
  const context = await newContext();
  const setUp = await setUpPage(context);
  const stored = await setUp.evaluate(async ([file, header, row, count]) => {
    const encoder = new TextEncoder();
    const db = await SeulgiSessionStore.openAppends();
    const rows = Array.from({ length: count }, (_, i) =>
      row.replace('10:20:00', `${String(10 + Math.floor(i / 60) % 14).padStart(2, '0')}:` +
        `${String(i % 60).padStart(2, '0')}:00`));
    // Begun all at once, as several tabs might: only the first that lands carries the header.
    await Promise.all(rows.map((text, i) => SeulgiSessionStore.append(db, {
      id: `stored-${i}`, file, header: encoder.encode(header), rows: encoder.encode(text),
    }, false)));
    db.close();
    return header + rows.join('');
  }, [FILE, HEADER, EARLIER_ROW, STORED]);

  const written = [];
  for (let i = 0; i < 2; i++) {
    const { written: text, rows } = await visit(context);
    assert.doesNotMatch(text, /^game,/, 'no second header into a stored file');
    assert.equal(rows.length, 1 + STORED + i + 1);
    written.push(text);
  }
  // A game left by a reload: its row "stopped" is kept in localStorage as well as appended.
  const game = await startedGame(context);
  await game.page.reload();
  let again = new GamePage(game.page);
  await again.next((p) => p.menuVisible);
  await again.storageSettled();
  const left = (await again.sessionRows()).slice(1 + STORED + written.length);
  assert.equal(left.length, 1, left.join('\n'));
  await game.page.reload();
  again = new GamePage(game.page);
  await again.next((p) => p.menuVisible);
  await again.storageSettled();
  assert.deepEqual(await game.page.evaluate((prefix) => Object.keys(localStorage)
    .filter((key) => key.startsWith(prefix)), KEPT_PREFIX), []);

  const { text, records } = await download(context);
  assert.equal(text, `${stored}${written.join('')}${left[0]}\r\n`);
  assert.equal(records.length, 1 + STORED + 3);
  assert.deepEqual(records[0], HEADER.trimEnd().split(','));
  assert.deepEqual(records.slice(-3).map((record) => [record.length, record[1]]),
    [[12, 'stopped'], [12, 'stopped'], [12, 'stopped']]);
  assert.deepEqual([...game.errors, ...again.errors], []);
  await context.close();
});
