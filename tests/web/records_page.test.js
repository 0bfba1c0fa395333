'use strict';
// The page's "기록 보기" dialog: the records view drawn from the session file that IndexedDB
// holds, its closing, its print and its accessibility.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const {
  assertAccessible, fixDate, GamePage, legacySessionFile, serveGameInBrowser, startServer,
  storeLegacyEntries,
} = require('./harness');

const ROOT = path.resolve(__dirname, '..', '..');
const FIXTURE = fs.readFileSync(path.join(ROOT, 'tests', 'fixtures', 'sessions_six_weeks.csv'),
  'utf8');

const site = serveGameInBrowser();

// `contextOptions` are added to the browser context's.
async function openGame(today = new Date(2026, 11, 18, 12, 0), refuse = null,
  contextOptions = {}) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 },
    acceptDownloads: true, ...contextOptions });
  await context.addInitScript(fixDate, today.getTime());
  if (refuse) {
    await context.addInitScript(refuse);
  }
  return { context, game: await GamePage.open(context, site.server.url) };
}

// Puts `text` into IndexedDB as the stored session file, as an earlier build kept it.
async function storeSessionFile(page, text) {
  await storeLegacyEntries(page, [legacySessionFile(text)]);
}

async function openRecords(page) {
  await page.locator('#records-button').click();
  await page.waitForSelector('#records-dialog .seulgi-records, #records-dialog .records-error');
}

const cells = (page, selector) => page.$$eval(selector,
  (trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));

test('the records of six weeks, from the stored file, in the page\'s dialog', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await game.storageSettled();
  await storeSessionFile(page, FIXTURE);
  await page.locator('#records-button').focus();
  await openRecords(page);

  assert.equal(await page.evaluate(() => document.querySelector('#records-dialog').open), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'records-close');
  const rows = await cells(page, '#records-dialog .records-sessions tbody tr');
  assert.equal(rows.length, 30);
  assert.deepEqual(rows[0], ['2026년 12월 17일 (목) 18:40', '1분 미만', '답 1개 · 1단계',
    '1개 중 1개 (100%)', '중간에 멈춤']);
  assert.equal(await page.locator('#records-dialog svg circle.records-point').count(), 30);
  assert.deepEqual(await cells(page, '#records-dialog .records-weeks tbody tr'), [
    ['이번 주 (12월 14일 ~ 12월 20일)', '5번', '88분', '89%'],
    ['지난주 (12월 7일 ~ 12월 13일)', '5번', '86분', '82%'],
  ]);
  assert.match(await page.textContent('#records-dialog .records-bad'), /^읽지 못한 줄: 3, 17 /);

  // The dialog scrolls within the window, at 100 % and at 200 % zoom.
  const scroll = await page.evaluate(() => {
    const dialog = document.querySelector('#records-dialog');
    return { overflow: getComputedStyle(dialog).overflowY,
      fits: dialog.getBoundingClientRect().bottom <= innerHeight,
      longer: dialog.scrollHeight > dialog.clientHeight };
  });
  assert.deepEqual(scroll, { overflow: 'auto', fits: true, longer: true });
  await game.screenshot('records_dialog');
  await assertAccessible(page, 'the records dialog');

  // The game hears none of the dialog's keys: Space on its button closes it and starts nothing.
  const before = await game.payloadCount();
  await page.keyboard.press('Space');
  assert.equal(await page.evaluate(() => document.querySelector('#records-dialog').open), false);
  // The dialog's close event, a task after the closing, gives the keys to the game.
  await page.waitForFunction(() => document.activeElement.id === 'canvas');
  await page.waitForTimeout(200);
  const after = (await page.evaluate(() => window.__payloads.slice(-1)))[0];
  assert.equal(JSON.parse(after).menuVisible, true, `no game started (${before} payloads before)`);

  // Esc closes it too, and the keys go back to the game, where Space starts it.
  await openRecords(page);
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.querySelector('#records-dialog').open), false);
  await page.waitForFunction(() => document.activeElement.id === 'canvas');
  assert.equal(JSON.parse((await page.evaluate(() => window.__payloads.slice(-1)))[0])
    .menuVisible, true);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('printing while the records are open prints the report alone, on A4', async () => {
  const { context, game } = await openGame();
  const { page } = game;
  await game.storageSettled();
  await storeSessionFile(page, FIXTURE);
  await openRecords(page);
  const printable = 210 - 2 * 15; // A4 less the page margins, in millimetres
  await page.setViewportSize({ width: Math.floor((printable / 25.4) * 96), height: 1000 });
  await page.emulateMedia({ media: 'print' });
  const shown = await page.evaluate(() => {
    const display = (selector) => getComputedStyle(document.querySelector(selector)).display;
    const visibleButtons = [...document.querySelectorAll('button')]
      .filter((button) => button.getClientRects().length > 0).map((b) => b.id || b.className);
    return { page: display('main'), turn: display('#turn'), dialog: display('#records-dialog'),
      visibleButtons, rows: document.querySelectorAll('#records-dialog tbody tr').length,
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth };
  });
  assert.deepEqual(shown, { page: 'none', turn: 'none', dialog: 'block', visibleButtons: [],
    rows: 32, overflow: 0 });
  const pdf = await page.pdf({ format: 'A4' });
  assert.ok(pdf.length > 0);
  await page.emulateMedia({ media: 'screen' });
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('with no sessions stored the dialog says so in a sentence', async (t) => {
  const header = FIXTURE.split('\n')[0] + '\n';
  for (const [name, text, bad] of [['nothing stored', null, null], ['an empty file', '', null],
    ['the header only', header, null], ['only a bad row', `${header}not,a,session\r\n`, 2]]) {
    await t.test(name, async () => {
      const { context, game } = await openGame();
      const { page } = game;
      if (text !== null) {
        await game.storageSettled();
        await storeSessionFile(page, text);
      }
      await openRecords(page);
      assert.match(await page.textContent('#records-dialog .records-empty'),
        /^아직 기록된 게임이 없습니다/);
      assert.equal(await page.locator('#records-dialog table, #records-dialog svg').count(), 0);
      assert.equal(await page.locator('#records-dialog .records-bad').count(), bad ? 1 : 0);
      if (bad) {
        assert.match(await page.textContent('#records-dialog .records-bad'),
          new RegExp(`^읽지 못한 줄: ${bad} `));
      }
      await assertAccessible(page, `the records dialog with ${name}`);
      assert.deepEqual(game.errors, []);
      await context.close();
    });
  }
});

// How a browser refuses a page IndexedDB: some private windows throw at once, others fail the
// request a moment later.
const REFUSALS = [
  ['open throws', () => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    };
  }],
  ['open fails', () => {
    IDBFactory.prototype.open = () => {
      const request = { error: new DOMException('A mutation operation was attempted on a ' +
        'database that did not allow mutations.', 'InvalidStateError') };
      setTimeout(() => request.onerror && request.onerror({ preventDefault() {} }));
      return request;
    };
  }],
];

// Starts a game and leaves it with Esc: one row with the status "stopped".
async function playAndLeave(game) {
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Space');
  await game.next((p) => p.hudVisible);
  await game.page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  await game.storageSettled();
}

// The download's file and the status the page gave.
async function downloaded(page) {
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.locator('#download-button').click(),
  ]);
  await page.waitForFunction(() => document.getElementById('download-status').textContent);
  return { text: fs.readFileSync(await download.path(), 'utf8'),
    status: await page.textContent('#download-status') };
}

const KEPT_ONLY = '이 기록은 브라우저의 보조 저장 공간(localStorage)에서 읽었습니다.';
const KEPT_IN_PART = '이 기록의 일부는 브라우저의 보조 저장 공간(localStorage)에서 읽었습니다.';

test('where IndexedDB is refused, the records and the download come from localStorage',
  async (t) => {
    for (const [name, refuse] of REFUSALS) {
      await t.test(name, async () => {
        const { context, game } = await openGame(undefined, refuse);
        const { page } = game;
        await game.storageSettled();
        await playAndLeave(game);
        await openRecords(page);
        assert.equal(await page.textContent('#records-dialog .records-notice'), KEPT_ONLY);
        assert.equal(await page.locator('#records-dialog .records-sessions tbody tr').count(), 1);
        assert.equal(await page.locator('#records-dialog .records-sessions th').count(), 6,
          'one place only: no column of places');
        await assertAccessible(page, `the records dialog from localStorage (${name})`);
        await page.keyboard.press('Escape');

        // Another run of the page, another game: its rows join those kept before, one header.
        await page.reload();
        const again = new GamePage(page);
        await again.next((p) => p.menuVisible);
        await again.storageSettled();
        await playAndLeave(again);
        const { text, status } = await downloaded(page);
        const lines = text.split('\r\n');
        assert.deepEqual(lines.map((line) => line.split(',')[1]),
          ['status', 'stopped', 'stopped', undefined], text);
        assert.equal(status, `기록 파일을 내려받았습니다. ${KEPT_ONLY}`);
        await openRecords(page);
        assert.equal(await page.locator('#records-dialog .records-sessions tbody tr').count(), 2);
        assert.deepEqual([...game.errors, ...again.errors], []);
        await context.close();
      });
    }
  });

test('rows IndexedDB lost are read from localStorage once, each saying where it was kept',
  async () => {
    const { context, game } = await openGame();
    const { page } = game;
    await game.storageSettled();
    await playAndLeave(game);
    const stored = await game.sessionRows();
    const lost = 'tollen_50_everyday_problem_solving,completed,2026-12-16T09:00:00,' +
      '2026-12-16T09:30:00,1800,ko,20,70,10,0,0,70';
    // As the module keeps appends on leaving: one IndexedDB confirmed later, one it lost.
    await page.evaluate(async ([prefix, row, header]) => {
      const db = await SeulgiSessionStore.openAppends();
      const records = await new Promise((resolve) => {
        db.transaction('appends').objectStore('appends').getAll().onsuccess = (event) =>
          resolve(event.target.result);
      });
      db.close();
      const file = '/session_logs/tollen_50_everyday_problem_solving_sessions.csv';
      const landed = records[0];
      const text = new TextDecoder().decode(landed.bytes);
      localStorage.setItem(prefix + landed.id, JSON.stringify({ id: landed.id, file, header: '',
        rows: text.slice(text.indexOf('\n') + 1) }));
      localStorage.setItem(`${prefix}lost`, JSON.stringify({ id: 'lost', file, header,
        rows: `${row}\r\n` }));
    }, ['seulgigotganUnsavedSessionRows:', lost, `${stored[0]}\r\n`]);

    await openRecords(page);
    assert.equal(await page.textContent('#records-dialog .records-notice'), KEPT_IN_PART);
    const rows = await cells(page, '#records-dialog .records-sessions tbody tr');
    assert.deepEqual(rows.map((r) => [r[4], r[5]]), [
      ['중간에 멈춤', '브라우저 저장소(IndexedDB)'],
      ['끝까지 마침', '보조 저장 공간(localStorage)'],
    ]);
    assert.equal(await page.textContent('#records-dialog .records-sessions thead th:last-child'),
      '기록한 곳');
    await assertAccessible(page, 'the records dialog from both places');
    await page.keyboard.press('Escape');

    const { text, status } = await downloaded(page);
    assert.equal(text, `${stored.join('\r\n')}\r\n${lost}\r\n`);
    assert.equal(status, `기록 파일을 내려받았습니다. ${KEPT_IN_PART}`);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

// An earlier build's entry for the file `name` of the session folder.
function storedFile(name, text) {
  return { key: `/session_logs/${name}`,
    value: { timestamp: new Date(), mode: 0o100644, contents: new TextEncoder().encode(text) } };
}

test('the practice\'s sessions and the answers, stored beside the game\'s, in the dialog',
  async () => {
    const { context, game } = await openGame();
    const { page } = game;
    await game.storageSettled();
    const header = FIXTURE.split('\n')[0] + '\n';
    const practice = 'tollen_50_everyday_problem_solving_practice';
    const answers = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,result,' +
      'seconds\r\n2026-12-17T10:01:00,2026-12-17T10:00:00,practice,money-002,money,2,4,' +
      '"은행에 전화한다",right,6.0\r\n2026-12-17T10:02:00,2026-12-17T10:00:00,game,7,,,3,' +
      '기다린다,wrong,2.5\r\nbroken\r\n';
    await storeLegacyEntries(page, [legacySessionFile(FIXTURE),
      storedFile(`${practice}_sessions.csv`, `${header}${practice},stopped,2026-12-18T10:00:00,` +
        '2026-12-18T10:06:00,360,ko,0,5,1,0,0,5\r\n'),
      storedFile('answers.csv', answers)]);
    await openRecords(page);
    const rows = await cells(page, '#records-dialog .records-sessions tbody tr');
    assert.equal(rows.length, 31);
    assert.deepEqual(rows[0], ['2026년 12월 18일 (금) 10:00', '오늘의 연습', '6분', '답 6개',
      '6개 중 5개 (83%)', '중간에 멈춤']);
    assert.deepEqual(rows[1].slice(0, 2), ['2026년 12월 17일 (목) 18:40', '게임']);
    assert.deepEqual(await cells(page, '#records-dialog .records-domains tbody tr'), [
      ['돈과 사기 예방', '1개', '1개', '100%'],
      ['게임의 상황 문제', '1개', '0개', '0%'],
    ]);
    assert.deepEqual(await page.$$eval('#records-dialog .records-bad',
      (ps) => ps.map((p) => p.firstChild.textContent)),
    ['읽지 못한 줄: 3, 17', '읽지 못한 줄 (답 기록): 4']);
    await assertAccessible(page, 'the records dialog with the practice and the answers');
    assert.deepEqual(game.errors, []);
    await context.close();
  });

const VIEW_FILES =
  /\/(records_view\.js|records\.css|record_items\.js|records_zip\.js|players_text\.js)$/;
// What the page itself asks for, with no service worker to answer in between.
const NO_WORKER = { serviceWorkers: 'block' };

test('the records view is asked for at the dialog\'s first opening, once', async () => {
  const { context, game } = await openGame(undefined, null, NO_WORKER);
  const { page } = game;
  const asked = [];
  page.on('request', (request) => {
    if (VIEW_FILES.test(request.url())) {
      asked.push(request.url().match(VIEW_FILES)[1]);
    }
  });
  await game.storageSettled();
  await storeSessionFile(page, FIXTURE);
  assert.deepEqual(asked, [], 'nothing of it before the menu');
  assert.equal(await page.evaluate(() => 'SeulgiRecords' in window), false);
  for (let opening = 0; opening < 2; opening++) {
    await openRecords(page);
    assert.equal(await page.locator('#records-dialog .records-sessions tbody tr').count(), 30);
    // Its styles are in place when the rows show.
    assert.equal(await page.$eval('#records-dialog .records-sessions',
      (table) => getComputedStyle(table).borderCollapse), 'collapse');
    await page.keyboard.press('Escape');
  }
  assert.deepEqual(asked.sort(), ['players_text.js', 'record_items.js', 'records.css',
    'records_view.js', 'records_zip.js']);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the records view that did not load: the dialog says so, and the next opening loads it',
  async () => {
    const { context, game } = await openGame(undefined, null, NO_WORKER);
    const { page } = game;
    await game.storageSettled();
    await storeSessionFile(page, FIXTURE);
    await page.route('**/records_view.js', (route) => route.abort());
    await openRecords(page);
    assert.match(await page.textContent('#records-dialog .records-error'), /^기록을 읽지 못했습니다/);
    await page.keyboard.press('Escape');
    await page.unroute('**/records_view.js');
    await openRecords(page);
    assert.equal(await page.locator('#records-dialog .records-sessions tbody tr').count(), 30);
    assert.equal(await page.locator('script[src="records_view.js"]').count(), 1);
    await context.close();
  });

test('after one visit the records dialog opens with no network', async () => {
  const server = await startServer();
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
  try {
    const first = await GamePage.open(context, server.url);
    await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
      { timeout: 10000 });
    await first.storageSettled();
    await storeSessionFile(first.page, FIXTURE);
    await context.setOffline(true);
    await first.page.reload();
    const game = new GamePage(first.page);
    await game.next((p) => p.menuVisible);
    await openRecords(game.page);
    assert.equal(await game.page.locator('#records-dialog .records-sessions tbody tr').count(), 30);
    assert.deepEqual(game.errors, []);
  } finally {
    await context.close();
    server.stop();
  }
});
