'use strict';
// The answers file is stored like the session files: each write a record of its own in IndexedDB,
// the header only in the first, what a leave kept in localStorage put back at the next start; and
// the game finds in its folder in memory everything stored of it, to rebuild what it knows of the
// player from, while the session files stay empty marks there.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, recordPayloads, serveGameInBrowser } = require('./harness');
const { pythonRecords } = require('./python_csv');

const site = serveGameInBrowser();

const FILE = 'answers.csv';
const SESSION_FILE = 'tollen_50_everyday_problem_solving_sessions.csv';
const KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
const HEADER = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,' +
  'seconds\r\n';
const row = (minute, item, chosen, result = 'right') =>
  `2026-12-19T10:0${minute}:05,2026-12-19T10:00:00,practice,${item},${item.split('-')[0]},1,3,` +
  `${chosen},${result},4.2\r\n`;
const ROWS = [
  row(1, 'health-001', '약을 먹는다'),
  row(2, 'kitchen-004', '"불을 끄고, 창문을 연다"', 'wrong'),
  row(3, 'phone-010', '"""여보세요""라고\r\n말한다"'),
];

// A page with the page's scripts but not the game's module, to store what a tab of the game
// would have stored before the game comes.
async function setUpPage(context) {
  const page = await context.newPage();
  await page.route('**/seulgigotgan.js', (route) => route.fulfill({ status: 404 }));
  await page.goto(site.server.url);
  return page;
}

// Appends pieces as the module does, through SeulgiSessionStore, all begun at once.
function appendPieces(page, pieces) {
  return page.evaluate(async (list) => {
    const encoder = new TextEncoder();
    const db = await SeulgiSessionStore.openAppends();
    await Promise.all(list.map((piece) => SeulgiSessionStore.append(db, {
      id: piece.id, file: piece.file, header: encoder.encode(piece.header),
      rows: encoder.encode(piece.rows),
    }, false)));
    db.close();
  }, pieces);
}

// The stored files as the page's records read them, by name, their text.
function storedEverywhere(page) {
  return page.evaluate(async () => {
    const decoder = new TextDecoder();
    const { files, stored } = await SeulgiSessionStore.readEverywhere();
    return { stored, files: Object.fromEntries(files.map((file) => [file.name,
      decoder.decode(file.contents) + decoder.decode(file.kept)])) };
  });
}

test('two tabs beginning the answers at once keep one header, and a leave\'s rows come back',
  async () => {
    const context = await site.browser.newContext();
    await context.addInitScript(recordPayloads);
    const tabs = [await setUpPage(context), await setUpPage(context)];
    // Both tabs made the file in their own folder, so both hand over a header.
    await Promise.all([
      appendPieces(tabs[0], [{ id: 'tab0-1', file: FILE, header: HEADER, rows: ROWS[0] }]),
      appendPieces(tabs[1], [{ id: 'tab1-1', file: FILE, header: HEADER, rows: ROWS[1] }]),
    ]);
    // The second tab was closed before IndexedDB confirmed its next row: localStorage kept it.
    await tabs[1].evaluate(({ key, piece }) => localStorage.setItem(key, JSON.stringify(piece)),
      { key: `${KEPT_PREFIX}tab1-2`,
        piece: { id: 'tab1-2', file: `/session_logs/${FILE}`, header: '', rows: ROWS[2] } });
    const before = await storedEverywhere(tabs[0]);
    assert.equal(before.stored, true);
    assert.equal(before.files[FILE].split(HEADER).length, 2, 'one header');
    assert.ok(before.files[FILE].startsWith(HEADER));
    assert.equal(before.files[SESSION_FILE], undefined);

    // The game's next start stores the kept row and finds the whole file in its folder.
    const game = await GamePage.open(context, site.server.url);
    await game.storageSettled();
    const inFolder = await game.page.evaluate(({ answers, sessions }) => {
      const folder = Module.sessionLogStorage.directory;
      const read = (name) => new TextDecoder().decode(Module.sessionFiles.read(`${folder}/${name}`));
      return { answers: read(answers), sessionsThere: Module.sessionFiles.read(`${folder}/${sessions}`) !== null };
    }, { answers: FILE, sessions: SESSION_FILE });
    const after = await storedEverywhere(game.page);
    assert.equal(after.files[FILE], inFolder.answers);
    assert.equal(inFolder.sessionsThere, false);
    assert.equal(await game.page.evaluate((key) => localStorage.getItem(key), `${KEPT_PREFIX}tab1-2`),
      null, 'the kept row left localStorage once stored');

    const records = pythonRecords(inFolder.answers);
    assert.deepEqual(records[0], HEADER.trimEnd().split(','));
    assert.equal(records.length, 4);
    const chosen = new Set(records.slice(1).map((record) => record[7]));
    assert.deepEqual(chosen, new Set(['약을 먹는다', '불을 끄고, 창문을 연다', '"여보세요"라고\r\n말한다']));
    for (const record of records.slice(1)) {
      assert.equal(record.length, 10);
    }
    assert.ok(inFolder.answers.endsWith(ROWS[2]), 'the kept row after those that had landed');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('the session files stay empty marks beside the answers read back', async () => {
  const context = await site.browser.newContext();
  await context.addInitScript(recordPayloads);
  const setUp = await setUpPage(context);
  const sessionRow = 'tollen_50_everyday_problem_solving,stopped,2026-12-19T10:00:00,' +
    '2026-12-19T10:00:05,5,ko,0,0,0,0,0,0\r\n';
  await appendPieces(setUp, [
    { id: 's1', file: SESSION_FILE, header: 'game,status\r\n', rows: sessionRow },
    { id: 'a1', file: FILE, header: HEADER, rows: ROWS[0] },
  ]);
  const game = await GamePage.open(context, site.server.url);
  await game.storageSettled();
  const sizes = await game.page.evaluate((names) => names.map((name) =>
    Module.sessionFiles.read(`${Module.sessionLogStorage.directory}/${name}`).length), [SESSION_FILE, FILE]);
  assert.deepEqual(sizes, [0, Buffer.byteLength(HEADER + ROWS[0])]);
  assert.deepEqual(game.errors, []);
  await context.close();
});
