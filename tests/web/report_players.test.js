'use strict';
// seulgigotgan-report on a device with players: each player's files read from the folder of the
// player's id, --player, --export, and names of every kind kept out of every path.

const { test, describe } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
// The game's content as the build made it, which the report's questions come from.
const { CONTENT, ROOT } = require('./harness');
const { pythonFileRecords } = require('./python_csv');
const { copyReportProgram, reportWorkspace } = require('./report_program');

const FILE_TREE = path.join(ROOT, 'tests', 'tools', 'file_tree.py');
const GAME = 'tollen_50_everyday_problem_solving';
const SESSION_FILE = `${GAME}_sessions.csv`;
const PRACTICE_FILE = `${GAME}_practice_sessions.csv`;
const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
  'correct_actions,wrong_actions,hints_used,restarts,score\r\n';
const ANSWERS_HEADER = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,' +
  'result,seconds\r\n';
const REPORT = 'seulgigotgan_records.html';

const session = (key, day, right) => `${key},completed,2026-12-${day}T09:00:00,` +
  `2026-12-${day}T09:30:00,1800,ko,5,${right},3,0,0,${right}\r\n`;
const answer = (day, item, result) => `2026-12-${day}T09:01:00,2026-12-${day}T09:00:00,practice,` +
  `${item},${item.replace(/-.*/, '')},1,3,"고른 답, 그대로",${result},3.5\r\n`;

const space = reportWorkspace('seulgi-report-players-');
const { work } = space;

// A copy of the program in a folder of its own whose session_logs holds `files` (a path below
// it → its text), with a home of its own, so that nothing of another run is found.
function device(files) {
  const folder = fs.mkdtempSync(path.join(work, 'device-'));
  const program = copyReportProgram(folder);
  const logs = path.join(folder, 'session_logs');
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(logs, name)), { recursive: true });
    fs.writeFileSync(path.join(logs, name), text);
  }
  const home = fs.mkdtempSync(path.join(work, 'home-'));
  return {
    folder,
    logs,
    run(args) {
      const result = spawnSync(program, args, {
        encoding: 'utf8',
        timeout: 30000,
        cwd: work,
        env: { PATH: process.env.PATH, HOME: home, XDG_DATA_HOME: path.join(home, 'data') },
      });
      assert.equal(result.error, undefined, `${args.join(' ')} ended by itself`);
      return result;
    },
  };
}

// Every entry below `folder`, as Python's os.walk finds it.
function tree(folder) {
  const result = spawnSync('/usr/bin/python3', [FILE_TREE, folder], { encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return result.stdout.split('\n').filter((line) => line !== '');
}

// The data block of the report file, as the view reads it.
function reportData(report) {
  const html = fs.readFileSync(report, 'utf8');
  const [, data] = html.match(/<script type="application\/json" id="records-data">([^<]*)<\/script>/);
  return JSON.parse(data);
}

const playersText = (players, next = players.length + 1) => 'seulgi-players 1\n' +
  `next ${next}\n${players.map(([id, colour, name]) => `player ${id} ${colour} ${name}\n`).join('')}` +
  'end\n';

// Two players and the files of the time before there were any.
const TWO_PLAYERS = {
  [SESSION_FILE]: `${HEADER}${session(GAME, '01', 40)}`,
  'players.txt': playersText([['p2', 0, '박철수'], ['p1', 2, '김영희']]),
  [`p1/${SESSION_FILE}`]: `${HEADER}${session(GAME, '14', 70)}${session(GAME, '15', 71)}`,
  [`p1/${PRACTICE_FILE}`]: `${HEADER}${session(`${GAME}_practice`, '16', 9)}`,
  [`p1/answers.csv`]: `${ANSWERS_HEADER}${answer('16', 'phone-002', 'wrong')}`,
  [`p2/${SESSION_FILE}`]: `${HEADER}${session(GAME, '17', 60)}`,
};

// The data's files as "player: file name" and its players as they are.
function dataSummary(data) {
  return {
    files: data.files.map((f) => `${f.player}: ${path.relative(path.dirname(f.source), f.source)}`),
    players: data.players,
  };
}

describe('a device with two players', () => {
  test('one report with every player\'s files and the earlier ones, beside the game\'s files',
    () => {
      const place = device(TWO_PLAYERS);
      const before = tree(place.folder);
      const result = place.run(['--no-open']);
      assert.equal(result.status, 0, result.stderr);
      assert.equal(result.stdout, `${path.join(place.logs, REPORT)}\n`);
      assert.deepEqual(tree(place.folder), [...before, `session_logs/${REPORT}`].sort());
      const data = reportData(path.join(place.logs, REPORT));
      assert.deepEqual(dataSummary(data), {
        files: [`: ${SESSION_FILE}`, `p2: ${SESSION_FILE}`, `p1: ${SESSION_FILE}`,
          `p1: ${PRACTICE_FILE}`, 'p1: answers.csv'],
        players: [{ id: 'p2', name: '박철수', colour: 0 }, { id: 'p1', name: '김영희', colour: 2 }],
      });
      assert.deepEqual(data.files.map((f) => f.source), [path.join(place.logs, SESSION_FILE),
        path.join(place.logs, 'p2', SESSION_FILE), path.join(place.logs, 'p1', SESSION_FILE),
        path.join(place.logs, 'p1', PRACTICE_FILE), path.join(place.logs, 'p1', 'answers.csv')]);
      assert.equal(data.files[2].csv, TWO_PLAYERS[`p1/${SESSION_FILE}`]);
    });

  test('with players\' files alone the report still lies beside the game\'s, in no player\'s',
    () => {
      const place = device(Object.fromEntries(Object.entries(TWO_PLAYERS)
        .filter(([name]) => name !== SESSION_FILE)));
      for (const args of [['--no-open'], ['--no-open', '--player', '박철수']]) {
        const result = place.run(args);
        assert.equal(result.status, 0, result.stderr);
        assert.equal(result.stdout, `${path.join(place.logs, REPORT)}\n`, args.join(' '));
      }
    });

  test('--player picks one player\'s files apart, the name as the game keeps it', async (t) => {
    for (const [typed, id] of [['김영희', 'p1'], [' 박철수\u3000', 'p2'], ['\u202e김영희\u200f', 'p1']]) {
      await t.test(JSON.stringify(typed), () => {
        const place = device(TWO_PLAYERS);
        const result = place.run(['--no-open', '--player', typed]);
        assert.equal(result.status, 0, result.stderr);
        const data = reportData(result.stdout.trim());
        assert.ok(data.files.length > 0);
        assert.ok(data.files.every((f) => f.player === id), JSON.stringify(dataSummary(data)));
        assert.deepEqual(data.players.map((p) => p.id), [id]);
        assert.ok(data.files.every((f) => path.dirname(f.source) === path.join(place.logs, id)));
      });
    }
  });

  test('--player with no such name: status 2, the name shown escaped, no path and nothing written',
    async (t) => {
      const cases = [
        ['an unknown name', '이순자', '"이순자"'],
        ['the empty name', '', '""'],
        ['only white space', ' \t', '" \\u{0009}"'],
        ['a name of 200 characters', '가'.repeat(200), `"${'가'.repeat(200)}"`],
        ['markup, a line end and a terminal\'s escape', '<b>김영희</b>\n\x1b[2J\u202e',
          '"<b>김영희</b>\\u{000A}\\u{001B}[2J\\u{202E}"'],
        ['a path', '../../etc/passwd', '"../../etc/passwd"'],
      ];
      for (const [what, typed, shown] of cases) {
        await t.test(what, () => {
          const place = device(TWO_PLAYERS);
          const before = tree(place.folder);
          const result = place.run(['--no-open', '--player', typed]);
          assert.equal(result.status, 2);
          assert.equal(result.stdout, '');
          assert.equal(result.stderr, `그런 이름의 사람이 없습니다 (no player of that name): ${shown}\n`);
          assert.deepEqual(tree(place.folder), before);
        });
      }
    });

  test('without players.txt, a name is no one\'s and the report is as before', () => {
    const place = device({ [SESSION_FILE]: TWO_PLAYERS[SESSION_FILE] });
    assert.equal(place.run(['--no-open', '--player', '김영희']).status, 2);
    const result = place.run(['--no-open']);
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stderr, '');
    assert.deepEqual(dataSummary(reportData(result.stdout.trim())),
      { files: [`: ${SESSION_FILE}`], players: [] });
  });

  test('options that do not go together: status 2', () => {
    const place = device(TWO_PLAYERS);
    for (const args of [['--player'], ['--export'], ['--player', '김영희', 'a.csv'],
      ['--export', path.join(work, 'x'), '--player', '김영희'],
      ['--export', path.join(work, 'x'), '--output', path.join(work, 'y.html')],
      ['--export', path.join(work, 'x'), path.join(place.logs, SESSION_FILE)]]) {
      const result = place.run(args);
      assert.equal(result.status, 2, args.join(' '));
      assert.notEqual(result.stderr, '');
    }
    assert.equal(fs.existsSync(path.join(work, 'x')), false);
  });
});

describe('hostile names', () => {
  const names = ['<img src onerror=f>', '"김\'영희"', '../../etc', '/tmp/x', '</script>',
    '$(touch pwned)', '\\..\\..\\', `${'가'.repeat(20)}`];
  const files = {
    'players.txt': playersText(names.map((name, i) => [`p${i + 1}`, i % 6, name])),
    ...Object.fromEntries(names.map((_, i) =>
      [`p${i + 1}/${SESSION_FILE}`, `${HEADER}${session(GAME, String(10 + i), 50 + i)}`])),
  };

  test('are read as the players\' names, shown as text and never reach a path', async () => {
    const place = device(files);
    const before = tree(place.folder);
    const result = place.run(['--no-open']);
    assert.equal(result.status, 0, result.stderr);
    assert.deepEqual(tree(place.folder), [...before, `session_logs/${REPORT}`].sort());
    assert.equal(fs.existsSync(path.join(work, 'pwned')), false);
    const report = result.stdout.trim();
    const data = reportData(report);
    assert.deepEqual(data.players.map((p) => p.name), names);
    assert.deepEqual(data.files.map((f) => f.player), names.map((_, i) => `p${i + 1}`));

    const context = await space.browser.newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.addInitScript(() => {
      window.f = () => {
        window.__injected = true;
      };
    });
    await page.goto(pathToFileURL(report).href);
    await page.waitForSelector('.seulgi-records');
    assert.equal(await page.evaluate(() => window.__injected), undefined);
    // The questions the answers name come with the report, for the items missed most.
    assert.deepEqual(await page.evaluate(() => window.SeulgiRecordItems.game['1']),
      { q: CONTENT.situations[0].question, answer: CONTENT.situations[0].answer });
    assert.equal(await page.locator('img').count(), 0);
    // No name ended the data's element early.
    assert.deepEqual(await page.evaluate(() => JSON.parse(
      document.getElementById('records-data').textContent).players.map((p) => p.name)), names);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('--export copies by id alone', () => {
    const place = device(files);
    const out = path.join(work, `export-${path.basename(place.folder)}`);
    const result = place.run(['--export', out]);
    assert.equal(result.status, 0, result.stderr);
    assert.deepEqual(tree(out), ['players.txt', ...names.flatMap((_, i) =>
      [`p${i + 1}/`, `p${i + 1}/${SESSION_FILE}`])].sort());
  });

  test('a list with a broken line is refused whole: no player, no player\'s file read', () => {
    const broken = files['players.txt'].replace('player p2 1 "김', 'player p2 1 "김\n');
    const place = device({ ...files, 'players.txt': broken,
      [SESSION_FILE]: `${HEADER}${session(GAME, '01', 40)}` });
    const result = place.run(['--no-open']);
    assert.equal(result.status, 0, result.stderr);
    assert.equal(result.stderr, '사람 목록의 형식이 아니어서 아무도 읽지 않았습니다 ' +
      `(not a list of players): ${path.join(place.logs, 'players.txt')}\n`);
    assert.deepEqual(dataSummary(reportData(result.stdout.trim())),
      { files: [`: ${SESSION_FILE}`], players: [] });
  });
});

describe('--export', () => {
  test('a new folder of players.txt, each player\'s files by id and the earlier ones apart',
    () => {
      const place = device(TWO_PLAYERS);
      const before = tree(place.folder);
      const out = path.join(work, `centre-${path.basename(place.folder)}`);
      const result = place.run(['--export', out]);
      assert.equal(result.status, 0, result.stderr);
      const written = [
        'players.txt', `이전 기록/${SESSION_FILE}`, `p2/${SESSION_FILE}`, `p1/${SESSION_FILE}`,
        `p1/${PRACTICE_FILE}`, 'p1/answers.csv'];
      assert.equal(result.stdout, written.map((file) => `${path.join(out, file)}\n`).join(''));
      assert.deepEqual(tree(out), ['p1/', 'p2/', '이전 기록/', ...written].sort());
      assert.deepEqual(tree(place.folder), before, 'the game\'s folder as it was');
      // Each file's records as Python's csv module reads them, the same as the game's.
      const rows = pythonFileRecords;
      for (const [exported, original] of [[`이전 기록/${SESSION_FILE}`, SESSION_FILE],
        [`p1/${SESSION_FILE}`, `p1/${SESSION_FILE}`], ['p1/answers.csv', 'p1/answers.csv']]) {
        assert.deepEqual(rows(path.join(out, exported)), rows(path.join(place.logs, original)));
        assert.ok(rows(path.join(out, exported)).length >= 2, exported);
      }
      assert.equal(fs.readFileSync(path.join(out, 'players.txt'), 'utf8'),
        TWO_PLAYERS['players.txt']);
      assert.equal(fs.statSync(out).mode & 0o777, 0o700);
      assert.equal(fs.statSync(path.join(out, 'p1', SESSION_FILE)).mode & 0o777, 0o600);
    });

  test('refuses a folder or a link already there, leaving it as it was: status 3', async (t) => {
    const place = device(TWO_PLAYERS);
    const target = fs.mkdtempSync(path.join(work, 'target-'));
    for (const [what, make] of [['a folder', (at) => fs.mkdirSync(at)],
      ['a link to a folder', (at) => fs.symlinkSync(target, at)],
      ['a file', (at) => fs.writeFileSync(at, 'kept')]]) {
      await t.test(what, () => {
        const at = fs.mkdtempSync(path.join(work, 'there-')) + '/out';
        make(at);
        const result = place.run(['--export', at]);
        assert.equal(result.status, 3);
        assert.equal(result.stdout, '');
        assert.match(result.stderr, /already exists/);
        assert.deepEqual(tree(path.dirname(at)), [fs.lstatSync(at).isSymbolicLink() ? 'out@' :
          fs.lstatSync(at).isDirectory() ? 'out/' : 'out']);
        assert.deepEqual(fs.readdirSync(target), []);
      });
    }
  });

  test('with nothing recorded: status 1 and no folder made', () => {
    const place = device({});
    const out = path.join(work, `nothing-${path.basename(place.folder)}`);
    const result = place.run(['--export', out]);
    assert.equal(result.status, 1);
    assert.equal(fs.existsSync(out), false);
  });
});
