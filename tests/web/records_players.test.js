'use strict';
// The records view per player, drawn in Chromium from planted files with the build's scripts:
// the questions missed most with their right answers, the weekly tables, the players' picker and
// overview, hostile names shown as text, and short sessions faint and off the chart's line.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { assertAccessible, launchBrowser } = require('./harness');

const DIST = path.resolve(__dirname, '..', '..', 'build', 'web', 'dist');
const CONTENT = require(path.join(DIST, 'content.js'));
const ITEMS = require(path.join(DIST, 'record_items.js'));
const BANK = require(path.join(DIST, '..', 'generated', 'bank.js'));

const GAME = CONTENT.game;
const PRACTICE = `${GAME}_practice`;
const HEADER = CONTENT.columns.join(',');
const ANSWERS_HEADER = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,' +
  'result,seconds';
// Friday 18 December 2026, noon: the last four weeks run from 21 November.
const TODAY = [2026, 11, 18, 12, 0];

let browser;
before(async () => {
  browser = await launchBrowser();
});
after(async () => {
  await browser.close();
});

function csvField(text) {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// A session row of the game's file (or with `practice`, the practice's) begun at `start`.
function session(start, correct, wrong, { practice = false, seconds = 600 } = {}) {
  return [practice ? PRACTICE : GAME, 'completed', start, start, seconds, 'ko',
    practice ? 0 : Math.floor((correct + wrong) / 4), correct, wrong, 0, 0, correct].join(',');
}

function sessionsFile(rows) {
  return `${[HEADER, ...rows].join('\r\n')}\r\n`;
}

const bankItem = (id) => BANK.find((item) => item.id === id);

// An answer row: `item` a bank id (practice) or a situation's number (game).
function answer(at, item, right, seconds, chosen = null) {
  const game = typeof item === 'number';
  const known = game ? CONTENT.situations[item - 1] : bankItem(item);
  const text = chosen !== null ? chosen : !known ? '아무것' : right ? known.answer :
    known.wrong[0];
  return [at, at, game ? 'game' : 'practice', String(item), game ? '' : item.split('-')[0],
    game ? '' : '1', game ? '3' : '4', csvField(text), right ? 'right' : 'wrong',
    seconds.toFixed(1)].join(',');
}

function answersFile(rows) {
  return `${[ANSWERS_HEADER, ...rows].join('\r\n')}\r\n`;
}

// A page with the records view and what it reads, as the dialog loads them, rendering `input`
// with `options` on TODAY.
async function renderView(input, options = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setContent('<!DOCTYPE html><html lang="ko"><head><title>기록</title></head>' +
    '<body><main><div id="records"></div></main></body></html>');
  for (const file of ['content.js', 'record_items.js', 'players_text.js', 'records_view.js']) {
    await page.addScriptTag({ path: path.join(DIST, file) });
  }
  await page.addStyleTag({ path: path.join(DIST, 'records.css') });
  await page.evaluate(([files, opts, today]) => {
    SeulgiRecords.render(document.getElementById('records'), files,
      { ...opts, today: new Date(...today) });
  }, [input, options, TODAY]);
  return { page, errors };
}

const texts = (page, selector) => page.$$eval(selector, (nodes) => nodes.map((n) => n.textContent));
const cells = (page, selector) => page.$$eval(selector,
  (trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));

test('the questions missed most in the last four weeks come first, each with its right answer',
  async () => {
    const [often, twice, old] = ['money-001', 'health-001', 'money-002'];
    const answers = answersFile([
      // Missed 3 of 4 times this week.
      answer('2026-12-15T10:00:00', often, false, 3),
      answer('2026-12-16T10:00:00', often, true, 5),
      answer('2026-12-17T10:00:00', often, false, 7),
      answer('2026-12-18T09:00:00', often, false, 9),
      // Missed both times, last week.
      answer('2026-12-08T10:00:00', twice, false, 6),
      answer('2026-12-08T10:05:00', twice, false, 8),
      // A situation of the game, missed once of five.
      ...[1, 2, 3, 10, 20].map((seconds, i) => answer(`2026-12-09T1${i}:00:00`, 12, i !== 2,
        seconds)),
      // Questions the items do not hold: one answered right once, one never.
      answer('2026-12-16T11:00:00', 'health-999', false, 2, '병원에 간다'),
      answer('2026-12-16T11:01:00', 'health-999', true, 4, '물을 마시고 쉰다'),
      answer('2026-12-16T11:02:00', 'money-998', false, 11),
      // Missed every time, but five weeks ago.
      ...[1, 2, 3, 4].map((seconds) => answer(`2026-11-10T10:0${seconds}:00`, old, false,
        seconds)),
    ]);
    const { page, errors } = await renderView([{ text: answers, place: '', kind: 'answers' }]);

    assert.equal(await page.textContent('.records-hard-title'), '어려워하신 상황 (최근 4주)');
    const shown = await page.$$eval('.records-hard li', (items) => items.map((li) =>
      [...li.querySelectorAll('p')].map((p) => p.textContent)));
    const domain = (file) => CONTENT.bankDomains.find((d) => d.file === file).domain;
    assert.deepEqual(shown, [
      [bankItem(often).q, `알맞은 방법: ${bankItem(often).answer}`,
        `나온 횟수 4회 · 틀린 횟수 3회 · ${domain('money')}`],
      [bankItem(twice).q, `알맞은 방법: ${bankItem(twice).answer}`,
        `나온 횟수 2회 · 틀린 횟수 2회 · ${domain('health')}`],
      ['문항 money-998', '알맞은 방법: —', `나온 횟수 1회 · 틀린 횟수 1회 · ${domain('money')}`],
      ['문항 health-999', '알맞은 방법: 물을 마시고 쉰다',
        `나온 횟수 2회 · 틀린 횟수 1회 · ${domain('health')}`],
      [ITEMS.game['12'].q, `알맞은 방법: ${ITEMS.game['12'].answer}`,
        '나온 횟수 5회 · 틀린 횟수 1회 · 게임의 상황 문제'],
    ]);

    // Week by week, most recent first: the practice's share per domain, and the median seconds.
    const domains = CONTENT.bankDomains.filter((d) => ['money', 'health'].includes(d.file));
    const byDomain = (values) => domains.map((d) => values[d.file]);
    assert.deepEqual(await cells(page, '.records-domain-weeks thead tr'),
      [['주', ...domains.map((d) => d.domain)]]);
    assert.deepEqual(await cells(page, '.records-domain-weeks tbody tr'), [
      ['12월 14일 ~ 12월 20일', ...byDomain({ money: '20% (5개 중 1개)', health: '50% (2개 중 1개)' })],
      ['12월 7일 ~ 12월 13일', ...byDomain({ money: '—', health: '0% (2개 중 0개)' })],
      ['11월 9일 ~ 11월 15일', ...byDomain({ money: '0% (4개 중 0개)', health: '—' })],
    ]);
    assert.deepEqual(await cells(page, '.records-seconds tr'), [
      ['주', '게임', '오늘의 연습'],
      ['12월 14일 ~ 12월 20일', '—', '5.0초 (답 7개)'],
      ['12월 7일 ~ 12월 13일', '3.0초 (답 5개)', '7.0초 (답 2개)'],
      ['11월 9일 ~ 11월 15일', '—', '2.5초 (답 4개)'],
    ]);
    await assertAccessible(page, 'the questions missed most and the weekly tables');
    assert.deepEqual(errors, []);
    await page.context().close();
  });

test('with no answer missed in four weeks the list says so; with none given, it is not shown',
  async () => {
    const right = answersFile([answer('2026-12-16T10:00:00', 'money-001', true, 3),
      answer('2026-11-01T10:00:00', 'money-001', false, 3)]);
    const some = await renderView([{ text: right, place: '', kind: 'answers' }]);
    assert.equal(await some.page.textContent('.records-hard-none'),
      '최근 4주 동안 틀린 문제가 없습니다.');
    await some.page.context().close();
    const none = await renderView([{ text: answersFile([
      answer('2026-11-01T10:00:00', 'money-001', false, 3)]), place: '', kind: 'answers' }]);
    assert.equal(await none.page.locator('.records-hard').count(), 0);
    await none.page.context().close();
  });

// Names a carer might type, shown only as text: markup, quotes, path parts, a long one.
const HOSTILE = '<b>박</b> "철수" ../x';
const LONG = '가'.repeat(20);
const PLAYERS = [
  { id: 'p1', name: '김영희', colour: 2 },
  { id: 'p2', name: HOSTILE, colour: 0 },
  { id: 'p4', name: LONG, colour: 5 },
];

function twoPlayersFiles() {
  return [
    // 김영희: half right four weeks ago and more, three quarters in the last four.
    { player: 'p1', kind: 'game', place: '', text: sessionsFile([
      session('2026-11-10T10:00:00', 10, 10),
      session('2026-12-15T10:00:00', 15, 5),
      session('2026-12-16T10:00:00', 15, 5),
      session('2026-12-17T10:00:00', 15, 5),
      'not a session',
    ]) },
    // The hostile name: the practice, 80 % before, 60 % last week.
    { player: 'p2', kind: 'practice', place: '', text: sessionsFile([
      session('2026-11-12T10:00:00', 16, 4, { practice: true }),
      session('2026-12-09T10:00:00', 12, 8, { practice: true, seconds: 900 }),
    ]) },
    // A folder of no player of the list.
    { player: 'p9', kind: 'game', place: '', text: sessionsFile([
      session('2026-12-16T10:00:00', 7, 3, { seconds: 300 })]) },
    // The files from before there were players.
    { player: '', kind: 'game', place: '', text: sessionsFile([
      session('2026-11-11T10:00:00', 18, 7),
      session('2026-12-01T10:00:00', 14, 6),
    ]) },
  ];
}

test('several players: an overview of all, and each one\'s records apart, names shown as text',
  async () => {
    const { page, errors } = await renderView(twoPlayersFiles(), { players: PLAYERS });
    const buttons = page.locator('.records-players button');
    assert.deepEqual(await texts(page, '.records-players button'),
      ['전체 보기', '김영희', HOSTILE, LONG, 'p9 (목록에 없음)', '이전 기록']);
    assert.deepEqual(await page.$$eval('.records-players button',
      (list) => list.map((b) => b.getAttribute('aria-pressed'))),
    ['true', 'false', 'false', 'false', 'false', 'false']);
    // Each listed player's colour beside the name.
    assert.deepEqual(await page.$$eval('.records-player-colour',
      (list) => list.map((s) => getComputedStyle(s).backgroundColor)),
    ['rgb(217, 130, 43)', 'rgb(47, 111, 208)', 'rgb(31, 138, 138)']);

    assert.deepEqual(await cells(page, '.records-overview tbody tr'), [
      ['김영희', '2026년 12월 17일', '3번', '30분', '나아짐 ↑ 50% → 75%'],
      [HOSTILE, '2026년 12월 9일', '0번', '0분', '낮아짐 ↓ 80% → 60%'],
      [LONG, '기록 없음', '0번', '0분', '비교할 기록이 아직 모자랍니다'],
      ['p9 (목록에 없음)', '2026년 12월 16일', '1번', '5분', '비교할 기록이 아직 모자랍니다'],
      ['이전 기록', '2026년 12월 1일', '0번', '0분', '비슷함 72% → 70%'],
    ]);
    // The name is text: no element of it became markup.
    assert.equal(await page.locator('#records b').count(), 0);
    assert.match(await page.textContent('.records-bad'), /^읽지 못한 줄 \(김영희\): 6 /);
    await assertAccessible(page, 'the players\' overview');

    await buttons.nth(2).click();
    assert.equal(await buttons.nth(2).getAttribute('aria-pressed'), 'true');
    assert.equal(await buttons.nth(0).getAttribute('aria-pressed'), 'false');
    assert.equal(await page.textContent('.records-player-title'), `${HOSTILE} 님의 기록`);
    assert.deepEqual((await cells(page, '.records-sessions tbody tr')).map((r) => r[0]),
      ['2026년 12월 9일 (수) 10:00', '2026년 11월 12일 (목) 10:00']);
    assert.equal(await page.locator('#records b').count(), 0);

    // By the keys: the next button is reached with Tab and pressed with Space.
    await buttons.nth(2).focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Space');
    assert.equal(await page.textContent('.records-player-title'), '김영희 님의 기록');
    assert.deepEqual((await cells(page, '.records-sessions tbody tr')).map((r) => r[0]), [
      '2026년 12월 17일 (목) 10:00', '2026년 12월 16일 (수) 10:00', '2026년 12월 15일 (화) 10:00',
      '2026년 11월 10일 (화) 10:00']);
    assert.deepEqual(await cells(page, '.records-weeks tbody tr'), [
      ['이번 주 (12월 14일 ~ 12월 20일)', '3번', '30분', '75%'],
      ['지난주 (12월 7일 ~ 12월 13일)', '0번', '0분', '기록 없음'],
    ]);
    await assertAccessible(page, 'one player\'s records');

    await buttons.nth(5).click();
    assert.equal(await page.textContent('.records-player-title'),
      '이전 기록: 사람마다 나누어 남기기 전의 기록');
    assert.equal(await page.locator('.records-sessions tbody tr').count(), 2);
    await buttons.nth(3).click();
    assert.equal(await page.textContent('.records-player-title'), `${LONG} 님의 기록`);
    assert.match(await page.textContent('.records-empty'), /^아직 기록된 게임이 없습니다/);
    assert.deepEqual(errors, []);
    await page.context().close();
  });

test('one player\'s files: no picker, the records named; files of no player: as before',
  async () => {
    const [first] = twoPlayersFiles();
    const named = await renderView([first], { players: PLAYERS });
    assert.equal(await named.page.locator('.records-players').count(), 0);
    assert.equal(await named.page.textContent('.records-player-title'), '김영희 님의 기록');
    assert.equal(await named.page.locator('.records-sessions tbody tr').count(), 4);
    assert.match(await named.page.textContent('.records-bad'), /^읽지 못한 줄: 6 /);
    await named.page.context().close();
    const older = await renderView([{ ...first, player: undefined }]);
    assert.equal(await older.page.locator('.records-players, .records-player-title').count(), 0);
    assert.equal(await older.page.locator('.records-sessions tbody tr').count(), 4);
    await older.page.context().close();
  });

test('sessions of fewer than eight answers are drawn faint and left out of the line',
  async () => {
    const { page, errors } = await renderView([{ place: '', kind: 'game', text: sessionsFile([
      session('2026-12-10T10:00:00', 15, 5),
      session('2026-12-11T10:00:00', 2, 3),
      session('2026-12-12T10:00:00', 6, 6),
      session('2026-12-13T10:00:00', 7, 0),
      session('2026-12-14T10:00:00', 8, 0),
    ]) }]);
    const points = await page.$$eval('.records-chart circle', (circles) => circles.map((c) => ({
      few: c.classList.contains('records-point-few'), at: `${c.getAttribute('cx')},` +
        `${c.getAttribute('cy')}`, title: c.textContent, opacity: getComputedStyle(c).opacity })));
    assert.deepEqual(points.map((p) => [p.few, p.opacity]),
      [[false, '1'], [true, '0.35'], [false, '1'], [true, '0.35'], [false, '1']]);
    const line = await page.getAttribute('.records-chart polyline', 'points');
    assert.equal(line, points.filter((p) => !p.few).map((p) => p.at).join(' '));
    assert.match(points[1].title,
      /: 40% \(5개 중 2개\) 답이 8개보다 적어 흐리게 그리고 선으로 잇지 않았습니다\.$/);
    assert.match(points[0].title, /: 75% \(20개 중 15개\)$/);
    assert.match(await page.getAttribute('.records-chart svg', 'aria-label'),
      / 2번은 답이 8개보다 적어 흐리게 그리고 선으로 잇지 않았습니다\.$/);
    assert.equal(await page.textContent('.records-chart-few'),
      '2번은 답이 8개보다 적어 흐리게 그리고 선으로 잇지 않았습니다.');
    assert.deepEqual(errors, []);
    await page.context().close();
  });
