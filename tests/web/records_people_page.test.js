'use strict';
// The page's records dialog with players: every player's files read from IndexedDB and shown
// apart, the removed players' left out, and "모두 내보내기", whose zip Python's zipfile reads.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { assertAccessible, CONTENT, fixDate, GamePage, serveGameInBrowser } = require('./harness');

const ROOT = path.resolve(__dirname, '..', '..');
const BANK = require(path.join(ROOT, 'build', 'web', 'generated', 'bank.js'));

const site = serveGameInBrowser();

const GAME_FILE = CONTENT.sessionFile;
const PRACTICE_FILE = `${CONTENT.game}_practice_sessions.csv`;
const HEADER = `${CONTENT.columns.join(',')}\r\n`;
const ANSWERS_HEADER = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,' +
  'result,seconds\r\n';
const HOSTILE = '<img src=x>"이름" ../';
const PLAYERS_TEXT = `seulgi-players 1\nnext 4\nplayer p2 0 ${HOSTILE}\nplayer p1 2 김영희\nend\n`;

const row = (start, correct, wrong, key = CONTENT.game) =>
  `${key},completed,${start},${start},600,ko,0,${correct},${wrong},0,0,${correct}\r\n`;

// The phone-scam question, missed three times of four this week, and one other missed once.
const SCAM = BANK.find((item) => item.id === 'money-001');
const OTHER = BANK.find((item) => item.id === 'health-001');
const answerRow = (at, item, right) => [at, at, 'practice', item.id, item.id.split('-')[0], '1',
  '4', right ? item.answer : item.wrong[0], right ? 'right' : 'wrong', '4.0'].join(',') + '\r\n';
const ANSWERS = [
  answerRow('2026-12-14T10:00:00', SCAM, false),
  answerRow('2026-12-15T10:00:00', OTHER, false),
  answerRow('2026-12-15T10:01:00', SCAM, true),
  answerRow('2026-12-16T10:00:00', SCAM, false),
  answerRow('2026-12-17T10:00:00', SCAM, false),
];

// What the planted store holds, as the module appends it: [file, header, rows].
const PLANTED = [
  [`p1/${GAME_FILE}`, HEADER, row('2026-12-14T09:00:00', 30, 10) + row('2026-12-16T09:00:00', 35, 5)],
  ['p1/answers.csv', ANSWERS_HEADER, ANSWERS.join('')],
  [`p2/${PRACTICE_FILE}`, HEADER, row('2026-12-15T09:00:00', 9, 3, `${CONTENT.game}_practice`)],
  [GAME_FILE, HEADER, row('2026-11-30T09:00:00', 20, 20)],
  [`removed/p3/${GAME_FILE}`, HEADER, row('2026-12-01T09:00:00', 1, 1)],
];
const KEPT = {
  seulgigotganPlayers: PLAYERS_TEXT,
  'seulgigotganPracticeState:p1': 'practice state of p1\n',
  seulgigotganPracticeState: 'practice state from before\n',
  'seulgigotganPracticeState:removed:p3': 'practice state of a removed player\n',
};

async function openPlanted() {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 },
    acceptDownloads: true });
  await context.addInitScript(fixDate, new Date(2026, 11, 18, 12, 0).getTime());
  const game = await GamePage.open(context, site.server.url);
  await game.storageSettled();
  await game.page.evaluate(async ([planted, kept]) => {
    const encoder = new TextEncoder();
    const db = await SeulgiSessionStore.openAppends();
    for (const [file, header, rows] of planted) {
      await SeulgiSessionStore.append(db, { id: file, file, header: encoder.encode(header),
        rows: encoder.encode(rows) }, false);
    }
    db.close();
    for (const [key, value] of Object.entries(kept)) {
      localStorage.setItem(key, value);
    }
  }, [PLANTED, KEPT]);
  return { context, game, page: game.page };
}

async function openRecords(page) {
  await page.locator('#records-button').click();
  await page.waitForSelector('#records-dialog .seulgi-records, #records-dialog .records-error');
}

const texts = (page, selector) => page.$$eval(selector, (nodes) => nodes.map((n) => n.textContent));

test('each player\'s stored files shown apart, the overview listing them, the removed not shown',
  async () => {
    const { context, game, page } = await openPlanted();
    await openRecords(page);
    assert.deepEqual(await texts(page, '#records-dialog .records-players button'),
      ['전체 보기', HOSTILE, '김영희', '이전 기록']);
    assert.deepEqual(await page.$$eval('#records-dialog .records-overview tbody tr',
      (trs) => trs.map((tr) => [tr.children[0].textContent, tr.children[1].textContent])), [
      [HOSTILE, '2026년 12월 15일'], ['김영희', '2026년 12월 16일'], ['이전 기록', '2026년 11월 30일'],
    ]);
    assert.equal(await page.locator('#records-dialog img').count(), 0);
    await assertAccessible(page, 'the records dialog\'s overview');

    await page.locator('#records-dialog .records-players button', { hasText: '김영희' }).click();
    assert.equal(await page.locator('#records-dialog .records-sessions tbody tr').count(), 2);
    const [first] = await page.$$eval('#records-dialog .records-hard li',
      (items) => items.map((li) => [...li.querySelectorAll('p')].map((p) => p.textContent)));
    assert.deepEqual(first, [SCAM.q, `알맞은 방법: ${SCAM.answer}`,
      '나온 횟수 4회 · 틀린 횟수 3회 · 돈과 사기 예방']);

    await page.locator('#records-dialog .records-players button', { hasText: 'img' }).click();
    assert.deepEqual(await page.$$eval('#records-dialog .records-sessions tbody tr',
      (trs) => trs.map((tr) => tr.children[1].textContent)), ['오늘의 연습']);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('"기록 내려받기" names each player\'s files after the player\'s id', async () => {
  const { context, game, page } = await openPlanted();
  const names = [];
  const three = new Promise((resolve) => {
    page.on('download', (download) => {
      names.push(download.suggestedFilename());
      if (names.length === 3) {
        resolve();
      }
    });
  });
  await page.locator('#download-button').click();
  await three;
  assert.deepEqual(names.sort(), [`p1_${GAME_FILE}`, `p2_${PRACTICE_FILE}`, GAME_FILE].sort());
  assert.equal(await page.textContent('#download-status'), '기록 파일을 내려받았습니다.');
  assert.deepEqual(game.errors, []);
  await context.close();
});

// The zip's entries as Python's zipfile reads them, and whether their CRC-32s hold.
function readZip(file) {
  const script = [
    'import json, sys, zipfile',
    'with zipfile.ZipFile(sys.argv[1]) as z:',
    '    print(json.dumps({"bad": z.testzip(), "entries": [[i.filename, i.flag_bits & 0x800,',
    '        i.compress_type, z.read(i).decode("utf-8")] for i in z.infolist()]}))',
  ].join('\n');
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, file], { encoding: 'utf8' }));
}

test('"모두 내보내기": one zip of the players\' list and every player\'s files, by id',
  async () => {
    const { context, game, page } = await openPlanted();
    await openRecords(page);
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.locator('#records-export').click(),
    ]);
    assert.equal(download.suggestedFilename(), 'seulgigotgan-records-2026-12-18.zip');
    const { bad, entries } = readZip(await download.path());
    assert.equal(bad, null, 'every CRC-32 holds');
    assert.ok(entries.every(([, utf8, method]) => utf8 === 0x800 && method === 0),
      'stored, with UTF-8 names');
    const byName = Object.fromEntries(entries.map(([name, , , text]) => [name, text]));
    assert.equal(entries[0][0], 'players.txt');
    const planted = (file) => PLANTED.find(([f]) => f === file).slice(1).join('');
    assert.deepEqual(byName, {
      'players.txt': PLAYERS_TEXT,
      [`p2/${PRACTICE_FILE}`]: planted(`p2/${PRACTICE_FILE}`),
      [`p1/${GAME_FILE}`]: planted(`p1/${GAME_FILE}`),
      'p1/answers.csv': planted('p1/answers.csv'),
      'p1/practice.txt': KEPT['seulgigotganPracticeState:p1'],
      [`이전 기록/${GAME_FILE}`]: planted(GAME_FILE),
      '이전 기록/practice.txt': KEPT.seulgigotganPracticeState,
    });
    assert.deepEqual(entries.map(([name]) => name.split('/')[0]),
      ['players.txt', 'p2', 'p1', 'p1', 'p1', '이전 기록', '이전 기록'], 'in the list\'s order');
    assert.equal(await page.textContent('#records-export-status'),
      '기록 파일 6개와 사람 목록을 한 파일로 내려받았습니다.');
    await assertAccessible(page, 'the records dialog after the export');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('with no players, the export holds the files kept before, and an empty list', async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await game.storageSettled();
  await page.evaluate(async ([file, header, rows]) => {
    const encoder = new TextEncoder();
    const db = await SeulgiSessionStore.openAppends();
    await SeulgiSessionStore.append(db, { id: 'only', file, header: encoder.encode(header),
      rows: encoder.encode(rows) }, false);
    db.close();
  }, PLANTED[3]);
  await openRecords(page);
  assert.equal(await page.locator('#records-dialog .records-players').count(), 0);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#records-export').click(),
  ]);
  const { bad, entries } = readZip(await download.path());
  assert.equal(bad, null);
  assert.deepEqual(entries.map(([name, , , text]) => [name, text]), [
    ['players.txt', 'seulgi-players 1\nnext 1\nend\n'],
    [`이전 기록/${GAME_FILE}`, PLANTED[3].slice(1).join('')],
  ]);
  await context.close();
});
