'use strict';
// seulgigotgan-report: the HTML file it writes from a session file, opened in Chromium, and how
// it finds the file, names it and opens it.

const { test, before, after, describe } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { assertAccessible, ROOT } = require('./harness');
const { copyReportProgram, reportProgram, reportWorkspace } = require('./report_program');

const SCREENSHOTS = path.join(ROOT, 'build', 'screenshots', 'web');
const FIXTURE = path.join(ROOT, 'tests', 'fixtures', 'sessions_six_weeks.csv');
const SESSION_FILE = 'tollen_50_everyday_problem_solving_sessions.csv';
const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
  'correct_actions,wrong_actions,hints_used,restarts,score\r\n';

const space = reportWorkspace('seulgi-report-');
const { work } = space;

// Runs the program in its own folder: a copy of it in a fresh folder, with a data folder and a
// home of its own, so no log of another run is found.
function runReport(args, { program = reportProgram(), env = {} } = {}) {
  const home = fs.mkdtempSync(path.join(work, 'home-'));
  // A report that waits on a FIFO fails here rather than holding the tests up.
  const result = spawnSync(program, args, {
    encoding: 'utf8',
    timeout: 30000,
    env: { PATH: process.env.PATH, HOME: home, XDG_DATA_HOME: path.join(home, 'data'), ...env },
  });
  assert.equal(result.error, undefined, `${program} ${args.join(' ')} ended by itself`);
  return { status: result.status, stdout: result.stdout, stderr: result.stderr, home };
}

function copyProgram() {
  const folder = fs.mkdtempSync(path.join(work, 'bin-'));
  return { folder, program: copyReportProgram(folder) };
}

// An xdg-open of our own that keeps its arguments, one a line.
function fakeOpener() {
  const bin = fs.mkdtempSync(path.join(work, 'opener-'));
  const log = path.join(bin, 'arguments');
  fs.writeFileSync(path.join(bin, 'xdg-open'),
    `#!/bin/sh\nfor a in "$@"; do printf '%s\\n' "$a" >> '${log}'; done\n`, { mode: 0o755 });
  return { bin, log };
}

function sessionFile(name, text) {
  const folder = fs.mkdtempSync(path.join(work, 'logs-'));
  const file = path.join(folder, name);
  fs.writeFileSync(file, text);
  return file;
}

// The report written for `file`, opened with "today" fixed; fails on any request but the file's.
async function openReport(file, today = new Date(2026, 11, 18, 12, 0)) {
  // Written into a folder of its own, never beside a fixture of the repository.
  const output = path.join(fs.mkdtempSync(path.join(work, 'out-')), 'seulgigotgan_records.html');
  const result = runReport(['--no-open', '--output', output, file]);
  assert.equal(result.status, 0, result.stderr);
  const report = result.stdout.trim();
  assert.equal(report, output);
  assert.ok(fs.existsSync(report), `${report} written`);
  return viewReport(report, today);
}

const cells = (page, selector) => page.$$eval(selector,
  (trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));

// The report file `report` opened in the browser; fails on any request but the file's.
async function viewReport(report, today = new Date(2026, 11, 18, 12, 0)) {
  const context = await space.browser.newContext({ viewport: { width: 1100, height: 900 } });
  await context.clock.setFixedTime(today);
  const page = await context.newPage();
  const url = pathToFileURL(report).href;
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  await page.goto(url);
  await page.waitForSelector('.seulgi-records');
  return {
    page,
    report,
    async close() {
      assert.deepEqual(requests, [url], 'the report asks for nothing but itself');
      assert.deepEqual(errors, []);
      await context.close();
    },
  };
}

describe('the report of six weeks of sessions', () => {
  let view;
  before(async () => {
    view = await openReport(FIXTURE);
  });
  after(() => view.close());

  test('shows every session, most recent first, and lists the two bad lines', async () => {
    const rows = await view.page.$$eval('.records-sessions tbody tr',
      (trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
    assert.equal(rows.length, 30);
    assert.deepEqual(rows[0], ['2026년 12월 17일 (목) 18:40', '1분 미만', '답 1개 · 1단계',
      '1개 중 1개 (100%)', '중간에 멈춤']);
    assert.deepEqual(rows[2], ['2026년 12월 16일 (수) 13:20', '5분', '답 12개 · 3단계',
      '12개 중 10개 (83%)', '중간에 멈춤']);
    assert.deepEqual(rows[7], ['2026년 12월 10일 (목) 15:00', '30분', '답 80개 · 20단계',
      '80개 중 71개 (89%)', '끝까지 마침']);
    assert.deepEqual(rows[29].slice(0, 3), ['2026년 11월 9일 (월) 09:05', '15분',
      '답 20개 · 5단계']);
    assert.match(await view.page.textContent('.records-bad'), /^읽지 못한 줄: 3, 17 /);
    assert.equal(await view.page.textContent('#records-source'), FIXTURE);
  });

  test('draws one point a session, in time order from left to right', async () => {
    const points = await view.page.$$eval('.records-chart svg circle.records-point',
      (circles) => circles.map((c) => [Number(c.getAttribute('cx')), Number(c.getAttribute('cy')),
        c.querySelector('title').textContent]));
    assert.equal(points.length, 30);
    const xs = points.map(([x]) => x);
    assert.deepEqual(xs, xs.slice().sort((a, b) => a - b));
    assert.match(points[29][2], /^2026년 12월 17일 \(목\) 18:40: 100% /);
    // Every point lies between the 0 % and the 100 % line.
    const [top, bottom] = await view.page.$$eval('.records-grid',
      (lines) => [Number(lines[4].getAttribute('y1')), Number(lines[0].getAttribute('y1'))]);
    assert.ok(points.every(([, y]) => y >= top && y <= bottom));
    assert.equal(points[29][1], top, 'all right is at the top');
  });

  test('gives this week and last week as seen on the fixed day', async () => {
    const weeks = await view.page.$$eval('.records-weeks tbody tr',
      (trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
    assert.deepEqual(weeks, [
      ['이번 주 (12월 14일 ~ 12월 20일)', '5번', '88분', '89%'],
      ['지난주 (12월 7일 ~ 12월 13일)', '5번', '86분', '82%'],
    ]);
  });

  test('has no accessibility violation', async () => {
    await assertAccessible(view.page, 'the records report');
    fs.mkdirSync(SCREENSHOTS, { recursive: true });
    await view.page.screenshot({ path: path.join(SCREENSHOTS, 'records_report.png'),
      fullPage: true });
  });

  test('prints on A4 without its button', async () => {
    const printable = 210 - 2 * 15; // A4 less the page margins, in millimetres
    await view.page.setViewportSize({ width: Math.floor((printable / 25.4) * 96), height: 1000 });
    await view.page.emulateMedia({ media: 'print' });
    const shown = await view.page.evaluate(() => ({
      button: getComputedStyle(document.querySelector('.records-print')).display,
      overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    }));
    assert.deepEqual(shown, { button: 'none', overflow: 0 });
    const pdf = await view.page.pdf({ format: 'A4' });
    assert.ok(pdf.length > 0);
    await view.page.emulateMedia({ media: 'screen' });
  });
});

test('a weekly figure moves with the day the report is read', async () => {
  const view = await openReport(FIXTURE, new Date(2026, 11, 21, 9, 0));
  const weeks = await view.page.$$eval('.records-weeks tbody td:nth-child(2)',
    (cells) => cells.map((cell) => cell.textContent));
  assert.deepEqual(weeks, ['0번', '5번']);
  await view.close();
});

test('the report\'s words: time practised, last week, and no record where nothing was answered',
  async () => {
    const game = 'tollen_50_everyday_problem_solving';
    const unanswered = `${game},stopped,2026-12-15T09:00:00,2026-12-15T09:01:00,60,ko,0,0,0,0,0,0`;
    const view = await openReport(sessionFile(SESSION_FILE, `${HEADER}${unanswered}\r\n`),
      new Date(2026, 11, 16, 9, 0));
    const headings = (selector) => view.page.$$eval(`${selector} thead th`,
      (cells) => cells.map((cell) => cell.textContent));
    assert.deepEqual(await headings('.records-weeks'), ['주', '게임', '연습한 시간', '맞힌 비율']);
    assert.deepEqual(await headings('.records-sessions'),
      ['날짜와 시각', '연습한 시간', '어디까지', '맞힌 답', '끝까지 했는지']);
    const rows = await view.page.$$eval('.records-weeks tbody tr, .records-sessions tbody tr',
      (trs) => trs.map((tr) => [...tr.children].map((cell) => cell.textContent)));
    assert.deepEqual(rows.map((row) => row[0].replace(/ \(.*/, '')).slice(0, 2), ['이번 주', '지난주']);
    assert.equal(rows[0][3], '기록 없음');
    assert.equal(rows[2][2], '기록 없음 · 1단계');
    assert.equal(rows[2][3], '기록 없음');
    const text = await view.page.textContent('body');
    for (const old of [/(?<!연습)한 시간/, /지난 주/, /답 없음/]) {
      assert.doesNotMatch(text, old);
    }
    await view.close();
  });

test('a file without sessions gives a sentence instead of a table', async (t) => {
  for (const [name, text, bad] of [['empty', '', null], ['header only', HEADER, null],
    ['only a bad row', `${HEADER}not,a,session\r\n`, '읽지 못한 줄: 2']]) {
    await t.test(name, async () => {
      const view = await openReport(sessionFile(SESSION_FILE, text));
      assert.match(await view.page.textContent('.records-empty'), /^아직 기록된 게임이 없습니다/);
      assert.equal(await view.page.locator('table, svg').count(), 0);
      assert.equal(await view.page.locator('.records-bad').count(), bad ? 1 : 0);
      if (bad) {
        assert.match(await view.page.textContent('.records-bad'), new RegExp(`^${bad} `));
      }
      await assertAccessible(view.page, `the report of a file ${name}`);
      await view.close();
    });
  }
});

test('no text of the file or of its name becomes markup or script', async () => {
  const game = 'tollen_50_everyday_problem_solving';
  const good = `${game},completed,2026-12-15T09:00:00,2026-12-15T09:30:00,1800,ko,0,70,10,0,0,70`;
  const hostile = [
    '"</script><script>window.__injected = 1</script>",x',
    `${game},"<img src=x onerror=""window.__injected = 2"">",2026-12-15T09:00:00,,,,,,,,,`,
    '<!--<script>,"\u2028\u2029</SCRIPT >"',
    '"]]></style><style>body{display:none}</style>"',
  ];
  const bytes = Buffer.concat([
    Buffer.from(`${HEADER}${hostile.join('\r\n')}\r\n`),
    Buffer.from([0xff, 0xfe, 0xc3, 0x28, 0x0d, 0x0a]),
    Buffer.from(`${good}\r\n`),
  ]);
  const name = '<img src=x onerror="window.__injected = 3"><b id="x">기록 & $(touch pwned).csv';
  const view = await openReport(sessionFile(name, bytes));
  assert.equal(await view.page.evaluate(() => window.__injected), undefined);
  assert.equal(await view.page.locator('img, b#x, style').count(), 1, 'only the report\'s style');
  assert.equal(await view.page.locator('.records-sessions tbody tr').count(), 1);
  assert.match(await view.page.textContent('.records-bad'), /^읽지 못한 줄: 2, 3, 4, 5, 6 /);
  assert.ok((await view.page.textContent('#records-source')).endsWith(name));
  await view.close();
});

// `report` is the report's name in a folder of its own made in `base`, both only the user's.
function assertPrivateReport(report, base) {
  assert.equal(path.basename(report), 'seulgigotgan_records.html');
  assert.equal(path.dirname(path.dirname(report)), base);
  assert.match(path.basename(path.dirname(report)), /^seulgigotgan-report-/);
  assert.equal(fs.lstatSync(report).mode & 0o7777, 0o600);
  assert.equal(fs.lstatSync(path.dirname(report)).mode & 0o7777, 0o700);
}

describe('finding the session file', () => {
  const header = `${HEADER}tollen_50_everyday_problem_solving,stopped,2026-12-15T09:00:00,` +
    '2026-12-15T09:10:00,600,ko,0,5,3,0,0,5\r\n';

  test('no file anywhere: a message naming where it looked, status 1, nothing written', () => {
    const { folder, program } = copyProgram();
    const result = runReport(['--no-open'], { program });
    assert.equal(result.status, 1);
    assert.equal(result.stdout, '');
    assert.match(result.stderr, /아직 기록 파일이 없습니다/);
    assert.ok(result.stderr.includes(path.join(folder, 'session_logs', SESSION_FILE)));
    assert.ok(result.stderr.includes(path.join(result.home, 'data', 'seulgigotgan', 'seulgigotgan',
      'session_logs', SESSION_FILE)));
    assert.deepEqual(fs.readdirSync(folder), ['seulgigotgan-report']);
  });

  test('no file anywhere, started to open it: the empty view opened from a private folder',
    async () => {
      const { folder, program } = copyProgram();
      const { bin, log } = fakeOpener();
      const temp = fs.mkdtempSync(path.join(work, 'temp-'));
      const result = runReport([], { program, env: { PATH: `${bin}:${process.env.PATH}`,
        TMPDIR: temp } });
      assert.equal(result.status, 1);
      assert.match(result.stderr, /아직 기록 파일이 없습니다/);
      const report = result.stdout.trim();
      assertPrivateReport(report, temp);
      assert.deepEqual(fs.readdirSync(folder), ['seulgigotgan-report']);
      for (let i = 0; i < 100 && !fs.existsSync(log); i++) {
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      assert.equal(fs.readFileSync(log, 'utf8'), `${report}\n`);
      const view = await viewReport(report);
      assert.match(await view.page.textContent('.records-empty'), /^아직 기록된 게임이 없습니다/);
      await view.close();
    });

  test('a file given that is missing or no file: status 1 and the path named', () => {
    for (const missing of [path.join(work, 'nothing.csv'), work]) {
      const result = runReport(['--no-open', missing]);
      assert.equal(result.status, 1);
      assert.ok(result.stderr.includes(missing), result.stderr);
    }
  });

  test('beside the program, where the game writes it, with the report beside it', () => {
    const { folder, program } = copyProgram();
    fs.mkdirSync(path.join(folder, 'session_logs'));
    fs.writeFileSync(path.join(folder, 'session_logs', SESSION_FILE), header);
    const result = runReport(['--no-open'], { program });
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stdout, `${path.join(folder, 'session_logs',
      'seulgigotgan_records.html')}\n`);
  });

  test('in the user\'s data folder when the program\'s folder has none', () => {
    const { program } = copyProgram();
    const home = fs.mkdtempSync(path.join(work, 'home-'));
    const logs = path.join(home, 'data', 'seulgigotgan', 'seulgigotgan', 'session_logs');
    fs.mkdirSync(logs, { recursive: true });
    fs.writeFileSync(path.join(logs, SESSION_FILE), header);
    const result = runReport(['--no-open'], { program, env: { HOME: home,
      XDG_DATA_HOME: path.join(home, 'data') } });
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stdout, `${path.join(logs, 'seulgigotgan_records.html')}\n`);
  });

  test('usage errors: status 2', () => {
    for (const args of [['--colour'], ['a.csv', 'b.csv'], ['--output']]) {
      const result = runReport(args);
      assert.equal(result.status, 2, args.join(' '));
      assert.notEqual(result.stderr, '');
    }
  });

  test('a report that cannot be written: status 3', () => {
    const file = sessionFile(SESSION_FILE, header);
    const result = runReport(['--no-open', '--output', path.join(work, 'no', 'such', 'r.html'),
      file]);
    assert.equal(result.status, 3);
    assert.match(result.stderr, /보고서를 쓰지 못했습니다/);
  });
});

describe('opening the report', () => {
  test('starts xdg-open with the report as its one argument, through no shell', async () => {
    const { bin, log } = fakeOpener();
    const file = sessionFile('a $(touch pwned) ; b.csv', HEADER);
    const result = runReport([file], { env: { PATH: `${bin}:${process.env.PATH}` } });
    assert.equal(result.status, 0, result.stderr);
    const report = result.stdout.trim();
    for (let i = 0; i < 100 && !fs.existsSync(log); i++) {
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
    assert.equal(fs.readFileSync(log, 'utf8'), `${report}\n`);
    assert.equal(fs.existsSync(path.join(path.dirname(file), 'pwned')), false);
    assert.equal(fs.existsSync('pwned'), false);
  });

  test('--no-open leaves it closed; without xdg-open the path is still given', () => {
    const { bin, log } = fakeOpener();
    const file = sessionFile(SESSION_FILE, HEADER);
    const quiet = runReport(['--no-open', file], { env: { PATH: `${bin}:${process.env.PATH}` } });
    assert.equal(quiet.status, 0, quiet.stderr);
    assert.equal(fs.existsSync(log), false);

    const empty = fs.mkdtempSync(path.join(work, 'empty-path-'));
    const none = runReport([file], { env: { PATH: empty } });
    assert.equal(none.status, 0, none.stderr);
    assert.equal(none.stdout, `${path.join(path.dirname(file), 'seulgigotgan_records.html')}\n`);
    assert.match(none.stderr, /xdg-open/);
  });
});

describe('the report\'s own file, whatever is in its way', () => {
  const row = (day, right) => `tollen_50_everyday_problem_solving,stopped,2026-12-${day}T09:00:00,` +
    `2026-12-${day}T09:10:00,600,ko,0,${right},3,0,0,${right}\r\n`;
  const VICTIM_TEXT = 'the victim\'s own file\n';
  const victim = () => {
    const file = path.join(fs.mkdtempSync(path.join(work, 'victim-')), 'private.txt');
    fs.writeFileSync(file, VICTIM_TEXT);
    return file;
  };
  // What a hostile user may leave at a name: each made afresh at `at`; `kept` tells it is intact.
  const plants = [
    ['a link to another\'s file', (at) => {
      const target = victim();
      fs.symlinkSync(target, at);
      return () => fs.readFileSync(target, 'utf8') === VICTIM_TEXT;
    }],
    ['a link to a device', (at) => {
      fs.symlinkSync('/dev/null', at);
      return () => fs.statSync('/dev/null').isCharacterDevice();
    }],
    ['a FIFO', (at) => {
      spawnSync('mkfifo', ['-m', '0600', at]);
      return () => fs.lstatSync(at).isFIFO();
    }],
    ['a folder', (at) => {
      fs.mkdirSync(at);
      return () => fs.lstatSync(at).isDirectory() && fs.readdirSync(at).length === 0;
    }],
    ['a file anyone may write', (at) => {
      fs.writeFileSync(at, '');
      fs.chmodSync(at, 0o666);
      return () => fs.readFileSync(at, 'utf8') === '';
    }],
  ];
  // Beside the session file and at --output, a file is taken for an old report and replaced.
  const OLD_REPORT = 'a file anyone may write';

  test('in the shared temporary folder nothing planted at its old name is touched', async (t) => {
    for (const [name, plant] of plants) {
      await t.test(name, () => {
        const { program } = copyProgram();
        const { bin } = fakeOpener();
        const temp = fs.mkdtempSync(path.join(work, 'shared-temp-'));
        fs.chmodSync(temp, 0o1777);
        const kept = plant(path.join(temp, 'seulgigotgan_records.html'));
        const result = runReport([], { program, env: { PATH: `${bin}:${process.env.PATH}`,
          TMPDIR: temp } });
        assert.equal(result.status, 1, result.stderr);
        assertPrivateReport(result.stdout.trim(), temp);
        assert.ok(kept(), `${name} left as it was`);
      });
    }
  });

  test('in the user\'s runtime folder when only the user can reach it', () => {
    const file = sessionFile(SESSION_FILE, `${HEADER}${row(15, 5)}`);
    // A folder where the report would go beside it sends the report elsewhere.
    fs.mkdirSync(path.join(path.dirname(file), 'seulgigotgan_records.html'));
    const temp = fs.mkdtempSync(path.join(work, 'temp-'));
    for (const [mode, base] of [[0o700, 'runtime'], [0o755, 'temp']]) {
      const runtime = fs.mkdtempSync(path.join(work, 'runtime-'));
      fs.chmodSync(runtime, mode);
      const result = runReport(['--no-open', file], { env: { TMPDIR: temp,
        XDG_RUNTIME_DIR: runtime } });
      assert.equal(result.status, 0, result.stderr);
      assert.match(result.stderr, /보고서를 쓰지 못했습니다/, 'the session\'s folder refused it');
      assertPrivateReport(result.stdout.trim(), base === 'runtime' ? runtime : temp);
    }
  });

  test('beside the session file a link is replaced, never followed; anything else is refused',
    async (t) => {
      for (const [name, plant] of plants) {
        await t.test(name, () => {
          const file = sessionFile(SESSION_FILE, `${HEADER}${row(15, 5)}`);
          const beside = path.join(path.dirname(file), 'seulgigotgan_records.html');
          const kept = plant(beside);
          const temp = fs.mkdtempSync(path.join(work, 'temp-'));
          const result = runReport(['--no-open', file], { env: { TMPDIR: temp } });
          assert.equal(result.status, 0, result.stderr);
          assert.ok(name === OLD_REPORT || kept(), `${name}: what it pointed to is as it was`);
          const replaced = !fs.lstatSync(beside).isDirectory() && !fs.lstatSync(beside).isFIFO();
          if (replaced) {
            assert.equal(result.stdout, `${beside}\n`);
            assert.ok(fs.lstatSync(beside).isFile(), 'a file of its own in the link\'s place');
            assert.equal(fs.lstatSync(beside).mode & 0o777, 0o600);
            assert.match(fs.readFileSync(beside, 'utf8'), /^<!DOCTYPE html>/);
          } else {
            assert.match(result.stderr, /보고서를 쓰지 못했습니다.*in the way/);
            assertPrivateReport(result.stdout.trim(), temp);
          }
          assert.deepEqual(fs.readdirSync(path.dirname(file)).sort(),
            [SESSION_FILE, 'seulgigotgan_records.html'].sort(), 'no temporary file is left');
        });
      }
    });

  test('--output replaces a link without following it and refuses a FIFO or folder at once',
    async (t) => {
      const file = sessionFile(SESSION_FILE, `${HEADER}${row(15, 5)}`);
      for (const [name, plant] of plants) {
        await t.test(name, () => {
          const output = path.join(fs.mkdtempSync(path.join(work, 'out-')), 'r.html');
          const kept = plant(output);
          const refuse = fs.lstatSync(output).isDirectory() || fs.lstatSync(output).isFIFO();
          const result = runReport(['--no-open', '--output', output, file]);
          assert.ok(name === OLD_REPORT || kept(), name);
          if (refuse) {
            assert.equal(result.status, 3);
            assert.match(result.stderr, /보고서를 쓰지 못했습니다.*in the way/);
            assert.equal(result.stdout, '');
          } else {
            assert.equal(result.status, 0, result.stderr);
            assert.equal(result.stdout, `${output}\n`);
            assert.ok(fs.lstatSync(output).isFile());
            assert.equal(fs.lstatSync(output).mode & 0o777, 0o600);
          }
        });
      }
    });

  test('a session file that is a link or no regular file is not read, and nothing written',
    async (t) => {
      const secret = victim();
      const cases = [
        ['a link to another\'s file', (at) => fs.symlinkSync(secret, at)],
        ['a link to a device', (at) => fs.symlinkSync('/dev/zero', at)],
        ['a FIFO', (at) => spawnSync('mkfifo', ['-m', '0600', at])],
      ];
      for (const [name, make] of cases) {
        await t.test(`${name}, given`, () => {
          const folder = fs.mkdtempSync(path.join(work, 'logs-'));
          make(path.join(folder, SESSION_FILE));
          const result = runReport(['--no-open', path.join(folder, SESSION_FILE)]);
          assert.equal(result.status, 1);
          assert.equal(result.stdout, '');
          assert.match(result.stderr, /기록 파일을 읽지 못했습니다.*(symbolic link|not a file)/);
          assert.deepEqual(fs.readdirSync(folder), [SESSION_FILE]);
        });
        await t.test(`${name}, found where the game writes`, () => {
          const { folder, program } = copyProgram();
          fs.mkdirSync(path.join(folder, 'session_logs'));
          make(path.join(folder, 'session_logs', SESSION_FILE));
          const result = runReport(['--no-open'], { program });
          assert.equal(result.status, 1);
          assert.equal(result.stdout, '');
          assert.ok(result.stderr.includes(path.join(folder, 'session_logs', SESSION_FILE)));
          assert.deepEqual(fs.readdirSync(path.join(folder, 'session_logs')), [SESSION_FILE]);
        });
      }
    });
});

describe('the records of both places the game writes, as one', () => {
  const row = (day, right) => `tollen_50_everyday_problem_solving,stopped,2026-12-${day}T09:00:00,` +
    `2026-12-${day}T09:10:00,600,ko,0,${right},3,0,0,${right}\r\n`;

  // A program folder and a user's data folder, each with a session file.
  function twoPlaces(programText, userText) {
    const { folder, program } = copyProgram();
    const home = fs.mkdtempSync(path.join(work, 'home-'));
    const besideProgram = path.join(folder, 'session_logs');
    const userLogs = path.join(home, 'data', 'seulgigotgan', 'seulgigotgan', 'session_logs');
    fs.mkdirSync(besideProgram);
    fs.mkdirSync(userLogs, { recursive: true });
    fs.writeFileSync(path.join(besideProgram, SESSION_FILE), programText);
    fs.writeFileSync(path.join(userLogs, SESSION_FILE), userText);
    // Equal times keep the program's folder; written one after the other, the two could differ
    // by a clock tick on a busy machine.
    const written = new Date('2026-12-18T09:00:00');
    fs.utimesSync(path.join(besideProgram, SESSION_FILE), written, written);
    fs.utimesSync(path.join(userLogs, SESSION_FILE), written, written);
    const env = { HOME: home, XDG_DATA_HOME: path.join(home, 'data') };
    return { program, env, besideProgram, userLogs };
  }

  test('shows the sessions of both files in one table, saying where each came from',
    async () => {
      // The second file's first row lacks its line break's end; the damaged line hides nothing.
      const places = twoPlaces(`${HEADER}${row(14, 1)}${row(16, 3)}`,
        `${HEADER}${row(15, 2)}tollen_50_everyday_problem_solving,"stopped\r\n${row(17, 4)}`);
      const result = runReport(['--no-open'], { program: places.program, env: places.env });
      assert.equal(result.status, 0, result.stderr);
      const report = path.join(places.besideProgram, 'seulgigotgan_records.html');
      assert.equal(result.stdout, `${report}\n`, 'beside the file the game writes to now');
      const view = await viewReport(report);
      const rows = await cells(view.page, '.records-sessions tbody tr');
      assert.deepEqual(rows.map((r) => [r[0], r[3], r[5]]), [
        ['2026년 12월 17일 (목) 09:00', '7개 중 4개 (57%)', places.userLogs],
        ['2026년 12월 16일 (수) 09:00', '6개 중 3개 (50%)', places.besideProgram],
        ['2026년 12월 15일 (화) 09:00', '5개 중 2개 (40%)', places.userLogs],
        ['2026년 12월 14일 (월) 09:00', '4개 중 1개 (25%)', places.besideProgram],
      ]);
      assert.equal(await view.page.textContent('.records-sessions thead tr th:last-child'),
        '기록한 곳');
      assert.equal(await view.page.textContent('#records-source'),
        `${path.join(places.besideProgram, SESSION_FILE)}, ${path.join(places.userLogs,
          SESSION_FILE)}`);
      assert.match(await view.page.textContent('.records-bad'),
        new RegExp(`^읽지 못한 줄 \\(${places.userLogs.replace(/[.]/g, '\\.')}\\): 3 `));
      await assertAccessible(view.page, 'the report of two files');
      await view.close();
    });

  test('one folder reached by both paths is read once', async () => {
    const places = twoPlaces(`${HEADER}${row(14, 1)}`, '');
    fs.rmSync(places.userLogs, { recursive: true });
    fs.symlinkSync(places.besideProgram, places.userLogs);
    const result = runReport(['--no-open'], { program: places.program, env: places.env });
    assert.equal(result.status, 0, result.stderr);
    const view = await viewReport(result.stdout.trim());
    const rows = await cells(view.page, '.records-sessions tbody tr');
    assert.deepEqual(rows.map((r) => r.length), [5], 'one session, no column of places');
    await view.close();
  });

  test('a file given by name is the only one read', async () => {
    const places = twoPlaces(`${HEADER}${row(14, 1)}`, `${HEADER}${row(15, 2)}`);
    const given = path.join(places.userLogs, SESSION_FILE);
    const result = runReport(['--no-open', given], { program: places.program, env: places.env });
    assert.equal(result.status, 0, result.stderr);
    const view = await viewReport(result.stdout.trim());
    const rows = await cells(view.page, '.records-sessions tbody tr');
    assert.deepEqual(rows.map((r) => r.length), [5], 'one session, no column of places');
    assert.equal(await view.page.textContent('#records-source'), given);
    await view.close();
  });

  test('one of them that cannot be read is named, the other still shown', async () => {
    const places = twoPlaces(`${HEADER}${row(14, 1)}`, '');
    const linked = path.join(places.userLogs, SESSION_FILE);
    fs.rmSync(linked);
    fs.symlinkSync(path.join(places.besideProgram, SESSION_FILE), linked);
    const result = runReport(['--no-open'], { program: places.program, env: places.env });
    assert.equal(result.status, 0, result.stderr);
    assert.match(result.stderr, new RegExp(`${linked.replace(/[.]/g, '\\.')}: .*symbolic link`));
    const view = await viewReport(result.stdout.trim());
    assert.equal(await view.page.locator('.records-sessions tbody tr').count(), 1);
    await view.close();
  });
});

test('16 MiB of bad lines name the first hundred and count the rest', async () => {
  const lines = 8 << 20;
  const view = await openReport(sessionFile(SESSION_FILE, 'x\n'.repeat(lines)));
  const said = await view.page.textContent('.records-bad');
  const named = Array.from({ length: 100 }, (_, i) => i + 1).join(', ');
  assert.equal(said, `읽지 못한 줄: ${named} 외 ${lines - 100}줄 (기록의 형식이 아니어서 건너뛰었습니다)`);
  await view.close();
});

test('a long record shows fifty sessions at a time and a chart of a few hundred points',
  async () => {
    const game = 'tollen_50_everyday_problem_solving';
    // 1000 sessions, two a day from Monday 2025-06-02 on, the latest first in the table.
    const start = Date.UTC(2025, 5, 2, 9);
    const times = Array.from({ length: 1000 }, (_, i) =>
      new Date(start + Math.floor(i / 2) * 86400000 + (i % 2) * 7200000).toISOString()
        .slice(0, 19));
    const rows = times.map((at, i) =>
      `${game},stopped,${at},${at},600,ko,0,${1 + (i % 5)},2,0,0,${1 + (i % 5)}\r\n`);
    const view = await openReport(sessionFile(SESSION_FILE, `${HEADER}${rows.join('')}`),
      new Date(2026, 3, 1, 12, 0));
    const { page } = view;
    const shownDates = () => page.$$eval('.records-sessions tbody tr',
      (trs) => trs.map((tr) => tr.firstChild.textContent));
    const dateText = (at) => {
      const [, y, m, d, hh, mm] = at.match(/^(\d+)-(\d+)-(\d+)T(\d+):(\d+)/).map(Number);
      const weekday = '일월화수목금토'[new Date(Date.UTC(y, m - 1, d)).getUTCDay()];
      return `${y}년 ${m}월 ${d}일 (${weekday}) ${String(hh).padStart(2, '0')}:` +
        `${String(mm).padStart(2, '0')}`;
    };
    const latest = times.slice().reverse().map(dateText);

    assert.deepEqual(await shownDates(), latest.slice(0, 50));
    assert.equal(await page.textContent('.records-count'),
      '모두 1000번 가운데 최근 50번을 보여 줍니다.');
    // By the keyboard, as by a press: each brings the next fifty; the last leaves the keys on
    // the first row it brought.
    await page.locator('.records-more').focus();
    await page.keyboard.press('Enter');
    assert.deepEqual(await shownDates(), latest.slice(0, 100));
    assert.ok(await page.evaluate(() => document.activeElement.classList.contains('records-more')));
    for (let shown = 100; shown < 1000; shown += 50) {
      await page.locator('.records-more').click();
    }
    assert.deepEqual(await shownDates(), latest);
    assert.equal(await page.locator('.records-more').count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), latest[950]);
    assert.equal(await page.textContent('.records-count'),
      '모두 1000번 가운데 최근 1000번을 보여 줍니다.');

    // 150 sessions one by one, the 850 before them in their 61 weeks.
    const titles = await page.$$eval('circle.records-point',
      (circles) => circles.map((c) => c.querySelector('title').textContent));
    assert.equal(titles.length, 150 + 61);
    assert.match(titles[0], /^2025년 6월 2일 ~ 2025년 6월 8일, 14번: /);
    assert.equal(titles.slice(61).filter((t) => / ~ /.test(t)).length, 0);
    assert.match(titles[titles.length - 1], new RegExp(`^${latest[0].replace(/[()]/g, '\\$&')}: `));
    assert.match(await page.textContent('.records-chart-note'), /^최근 150번은 한 번씩/);
    await assertAccessible(page, 'the report of a long record');
    await view.close();
  });

// A report of the game's file, its data then replaced by `files` ({ source, csv } each), as the
// program embeds them.
async function reportOf(files, today) {
  const output = path.join(fs.mkdtempSync(path.join(work, 'out-')), 'seulgigotgan_records.html');
  const result = runReport(['--no-open', '--output', output, sessionFile(SESSION_FILE, HEADER)]);
  assert.equal(result.status, 0, result.stderr);
  const data = JSON.stringify({ files }).replace(/[<>&\u2028\u2029]/g,
    (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  const html = fs.readFileSync(output, 'utf8').replace(
    /(<script type="application\/json" id="records-data">)[^<]*(<\/script>)/,
    (_, open, close) => `${open}${data}${close}`);
  fs.writeFileSync(output, html);
  return viewReport(output, today);
}

test('the practice\'s sessions in the same table, and the answers per domain', async () => {
  const game = 'tollen_50_everyday_problem_solving';
  const practice = `${game}_practice`;
  const folder = '/home/a/.local/share/seulgigotgan/seulgigotgan/session_logs';
  const session = (key, status, at, right, wrong) =>
    `${key},${status},2026-12-${at},2026-12-${at},600,ko,0,${right},${wrong},0,0,${right}\r\n`;
  const answersHeader = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,' +
    'result,seconds\r\n';
  const answer = (item, result) => {
    const domain = item.replace(/-.*/, '');
    return `2026-12-16T10:01:00,2026-12-16T10:00:00,practice,${item},${domain},1,3,"고른 답, ` +
      `그대로",${result},3.5\r\n`;
  };
  const view = await reportOf([
    { source: `${folder}/${game}_sessions.csv`,
      csv: `${HEADER}${session(game, 'completed', '15T09:00:00', 70, 10)}` },
    { source: `${folder}/${practice}_sessions.csv`,
      csv: `${HEADER}${session(practice, 'completed', '16T10:00:00', 9, 3)}not a row\r\n` +
        `${session(practice, 'stopped', '17T10:00:00', 2, 2)}` },
    { source: `${folder}/answers.csv`,
      csv: `${answersHeader}${answer('health-001', 'right')}${answer('health-004', 'wrong')}` +
        `2026-12-16T10:02:00,oops\r\n${answer('phone-002', 'right')}` },
  ], new Date(2026, 11, 18, 12, 0));
  const { page } = view;
  const headings = (selector) => page.$$eval(`${selector} thead th`,
    (ths) => ths.map((th) => th.textContent));
  assert.deepEqual(await headings('.records-sessions'),
    ['날짜와 시각', '종류', '연습한 시간', '어디까지', '맞힌 답', '끝까지 했는지']);
  assert.deepEqual(await cells(page, '.records-sessions tbody tr'), [
    ['2026년 12월 17일 (목) 10:00', '오늘의 연습', '10분', '답 4개', '4개 중 2개 (50%)',
      '중간에 멈춤'],
    ['2026년 12월 16일 (수) 10:00', '오늘의 연습', '10분', '답 12개', '12개 중 9개 (75%)',
      '끝까지 마침'],
    ['2026년 12월 15일 (화) 09:00', '게임', '10분', '답 80개 · 20단계', '80개 중 70개 (88%)',
      '끝까지 마침'],
  ]);
  assert.equal(await page.textContent('.records-sessions caption'),
    '지난 게임과 연습 (최근 것부터)');
  assert.deepEqual(await headings('.records-weeks'),
    ['주', '게임', '오늘의 연습', '연습한 시간', '맞힌 비율']);
  assert.deepEqual((await cells(page, '.records-weeks tbody tr'))[0],
    ['이번 주 (12월 14일 ~ 12월 20일)', '1번', '2번', '30분', '84%']);
  assert.deepEqual(await page.$$eval('.records-chart figcaption',
    (captions) => captions.map((c) => c.textContent)), ['게임마다 맞힌 비율', '오늘의 연습마다 맞힌 비율']);
  assert.deepEqual(await page.$$eval('.records-chart', (charts) =>
    charts.map((chart) => chart.querySelectorAll('circle.records-point').length)), [1, 2]);
  assert.deepEqual(await cells(page, '.records-domains tbody tr'), [
    ['약과 건강', '2개', '1개', '50%'],
    ['전화와 연락', '1개', '1개', '100%'],
  ]);
  assert.deepEqual(await page.$$eval('.records-bad',
    (ps) => ps.map((p) => p.firstChild.textContent)),
  ['읽지 못한 줄 (오늘의 연습 기록): 3', '읽지 못한 줄 (답 기록): 4']);
  assert.match(await page.textContent('#records-source'),
    /_practice_sessions\.csv, .*\/answers\.csv$/);
  await assertAccessible(page, 'the report of the game, the practice and the answers');
  fs.mkdirSync(SCREENSHOTS, { recursive: true });
  await page.screenshot({ path: path.join(SCREENSHOTS, 'records_report_practice.png'),
    fullPage: true });
  await view.close();
});
