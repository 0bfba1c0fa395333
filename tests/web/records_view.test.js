'use strict';
// The records view's reading of the session file: records as Python's csv module reads them,
// which records are sessions, and the weekly figures. Its drawing is checked in Chromium through
// the report file (records_report.test.js).

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const path = require('node:path');

const ROOT = path.resolve(__dirname, '..', '..');
// The view takes the session file's facts from the content script, loaded first as on the page.
require(path.join(ROOT, 'build', 'web', 'dist', 'content.js'));
const { chartPoints, kindOfFile, parseCsv, readFiles, readSessions, weekFigures } =
  require('../../web/records_view.js');

const GAME = 'tollen_50_everyday_problem_solving';
const HEADER = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,' +
  'correct_actions,wrong_actions,hints_used,restarts,score';

function pythonRecords(texts) {
  const out = execFileSync('/usr/bin/python3', [path.join(ROOT, 'tests/tools/csv_records.py')],
    { input: JSON.stringify(texts) });
  return JSON.parse(out);
}

// Random texts over the characters that steer the reader, the same every run.
function generatedTexts(count) {
  const alphabet = ['a', 'b', ',', '"', '"', '\r', '\n', '\r\n', ' ', '가'];
  let seed = 12345;
  const next = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed;
  };
  return Array.from({ length: count }, () => {
    let text = '';
    for (let i = next() % 24; i > 0; i--) {
      text += alphabet[next() % alphabet.length];
    }
    return text;
  });
}

test('records and their first lines are those of Python\'s csv module', () => {
  const tricky = [
    '',
    'a,b,c\r\n',
    'a,b,c\n1,2,3',
    'a,b\rc,d\r',
    '"quoted, with comma",plain\r\n',
    '"doubled ""quotes"" inside",x\r\n',
    '"line\r\nbreak\nand\rmore",after\r\nnext,row\r\n',
    '"unclosed field\r\nto the end',
    '"closed"then text,x\r\n',
    'in"side,quotes"\r\n',
    '"",,""\r\n',
    '\r\n\r\n,\r\n',
    'trailing comma,\r\n',
    '"a""\r\n',
    '"""",""""""\n',
    '\ufeffgame,status\r\n',
    'a\u0000b,c\r\n',
    'a\u2028b,"c\u2029\u0085d"\r\n',
    '\n\n"x\n\ny"\n\nz',
    // A quote left open before whole rows: parseCsv still reads it as Python does.
    `"open,x\r\n${GAME},stopped\r\ngame,status\r\n`,
  ];
  const texts = [...tricky, ...generatedTexts(400)];
  const expected = pythonRecords(texts);
  texts.forEach((text, i) => {
    assert.deepEqual(parseCsv(text), expected[i], `records of ${JSON.stringify(text)}`);
  });
});

function row(overrides = {}) {
  const fields = {
    game: GAME, status: 'stopped', started_at: '2026-12-14T10:00:07',
    ended_at: '2026-12-14T10:20:07', duration_seconds: '1200', language: 'ko',
    levels_cleared: '0', correct_actions: '30', wrong_actions: '6', hints_used: '0',
    restarts: '0', score: '30', ...overrides,
  };
  return Object.values(fields).join(',');
}

test('records that are not sessions are listed by their line; header and blank lines are not',
  () => {
    const rejected = [
      ['eleven fields', row().replace(/,[^,]*$/, '')],
      ['thirteen fields', `${row()},0`],
      ['another game', row({ game: 'tollen_51' })],
      ['an unknown status', row({ status: 'paused' })],
      ['a day that does not exist', row({ started_at: '2026-02-29T10:00:00' })],
      ['29 February of a year that is no leap year', row({ started_at: '2100-02-29T10:00:00' })],
      ['month 13', row({ started_at: '2026-13-01T10:00:00' })],
      ['day 0', row({ ended_at: '2026-12-00T10:00:00' })],
      ['hour 24', row({ ended_at: '2026-12-14T24:00:00' })],
      ['a time zone', row({ started_at: '2026-12-14T10:00:07+09:00' })],
      ['a fraction', row({ duration_seconds: '1200.5' })],
      ['a plus sign', row({ correct_actions: '+30' })],
      ['a leading zero', row({ wrong_actions: '06' })],
      ['a space', row({ correct_actions: ' 30' })],
      ['an empty counter', row({ restarts: '' })],
      ['negative right answers', row({ correct_actions: '-1' })],
      ['more answers than a game asks', row({ correct_actions: '75', wrong_actions: '6' })],
      ['a number past exact integers', row({ score: '9007199254740993' })],
      ['markup', row({ status: '<b>stopped</b>' })],
    ];
    const lines = [HEADER, row(), '', ...rejected.map(([, text]) => text), HEADER, row()];
    const { sessions, badLines } = readSessions(lines.join('\r\n') + '\r\n');
    assert.equal(sessions.length, 2);
    assert.deepEqual(badLines, rejected.map((_, i) => i + 4),
      rejected.map(([name]) => name).join(', '));
  });

test('how far a session got, and its order among the others', () => {
  const cases = [
    // [right, wrong, duration, level reached]
    [0, 0, 5, 1],
    [1, 0, 20, 1],
    [3, 1, 60, 1],
    [4, 1, 70, 2],
    [71, 9, 1788, 20],
    // The clock set back during a session gives a negative duration; the session still counts.
    [10, 2, -3600, 3],
  ];
  const text = [HEADER, ...cases.map(([right, wrong, duration], i) => row({
    started_at: `2026-12-1${i}T09:00:00`, correct_actions: String(right),
    wrong_actions: String(wrong), duration_seconds: String(duration),
  }))].join('\r\n');
  const { sessions, badLines } = readSessions(text);
  assert.deepEqual(badLines, []);
  assert.deepEqual(sessions.map((s) => s.started.dayIndex),
    [20802, 20801, 20800, 20799, 20798, 20797], 'days since 1970-01-01');
  assert.deepEqual(sessions.map((s) => [s.correct, s.answers - s.correct, s.duration, s.level]),
    cases.slice().reverse());

  // Two sessions begun in the same second: the later record is the later session.
  const same = readSessions([HEADER, row({ correct_actions: '1' }),
    row({ correct_actions: '2' })].join('\n'));
  assert.deepEqual(same.sessions.map((s) => s.correct), [2, 1]);

  // Dates far from today's, leap days among them, keep their order and their day.
  const far = readSessions([HEADER, ...['2000-02-29', '0050-01-01', '9999-12-31', '2028-02-29']
    .map((day) => row({ started_at: `${day}T12:00:00` }))].join('\n'));
  assert.deepEqual(far.badLines, []);
  assert.deepEqual(far.sessions.map((s) => [s.started.year, s.started.dayIndex]),
    [[9999, 2932896], [2028, 21243], [2000, 11016], [50, -701265]]);
});

test('this week and last week run from Monday to Sunday', () => {
  const at = (started, duration, right, wrong) => row({ started_at: started,
    duration_seconds: String(duration), correct_actions: String(right),
    wrong_actions: String(wrong) });
  const text = [
    HEADER,
    at('2025-12-21T23:59:59', 600, 1, 1), // Sunday before last week
    at('2025-12-22T00:00:00', 90, 3, 1), // Monday of last week
    at('2025-12-28T23:59:59', 29, 2, 2), // its Sunday
    at('2025-12-29T00:00:00', 1200, 8, 2), // Monday of this week, across the new year
    at('2026-01-01T10:00:00', -60, 0, 0), // clock set back, no answers
    at('2026-01-05T08:00:00', 600, 4, 0), // next week
  ].join('\r\n');
  const { sessions } = readSessions(text);
  for (const today of [new Date(2025, 11, 29, 0, 0, 1), new Date(2026, 0, 4, 23, 59)]) {
    const { thisWeek, lastWeek } = weekFigures(sessions, today);
    assert.deepEqual(
      [thisWeek.sessions, thisWeek.minutes, thisWeek.correct, thisWeek.answers],
      [2, 20, 8, 10], `this week on ${today}`);
    assert.deepEqual(
      [lastWeek.sessions, lastWeek.minutes, lastWeek.correct, lastWeek.answers],
      [2, 2, 5, 8], `last week on ${today}`);
  }
});

test('a quote left open is damage up to the next line that begins a whole row', async (t) => {
  const a = row({ started_at: '2026-12-14T09:00:00', correct_actions: '1' });
  const b = row({ started_at: '2026-12-15T09:00:00', correct_actions: '2' });
  const c = row({ started_at: '2026-12-16T09:00:00', correct_actions: '3' });
  const cases = [
    // [name, lines, right answers of the sessions shown (most recent first), bad lines]
    ['one damaged line, then the game\'s rows', [HEADER, a, `${GAME},stopped,"2026`, b, c],
      [3, 2, 1], [3]],
    ['several damaged lines', [HEADER, a, 'x,"open', 'not a row', 'more junk', b], [2, 1],
      [3, 4, 5]],
    ['a header begins afresh too', [HEADER, '"open', HEADER, a], [1], [2]],
    ['a quoted field over lines that closes stays one record', [HEADER, a, '"multi', 'line",x', b],
      [2, 1], [3]],
    ['a row inside quotes that close later is still a row', [HEADER, '"open', a, 'y"', b],
      [2, 1], [2, 4]],
    ['open to the end with no row after it', [HEADER, a, '"open', 'junk'], [1], [3]],
  ];
  for (const [name, lines, shown, bad] of cases) {
    await t.test(name, () => {
      for (const end of ['\r\n', '\n', '\r']) {
        const { sessions, badLines, badLineCount } = readSessions(lines.join(end) + end);
        assert.deepEqual(sessions.map((s) => s.correct), shown, JSON.stringify(end));
        assert.deepEqual(badLines, bad, JSON.stringify(end));
        assert.equal(badLineCount, bad.length);
      }
    });
  }
});

test('unreadable lines: the first hundred are named, the rest counted', () => {
  const cases = [
    // [name, text, named, count]
    ['a hundred', 'x\n'.repeat(100), 100, 100],
    ['a hundred and one', 'x\n'.repeat(101), 100, 101],
    ['16 MiB of them', 'x\n'.repeat(8 << 20), 100, 8 << 20],
    ['16 MiB inside one open quote before a row', `"${'x\n'.repeat(8 << 20)}${row()}\n`, 100,
      8 << 20],
  ];
  for (const [name, text, named, count] of cases) {
    const { sessions, badLines, badLineCount } = readSessions(text);
    assert.deepEqual(badLines, Array.from({ length: named }, (_, i) => i + 1), name);
    assert.equal(badLineCount, count, name);
    assert.equal(sessions.length, name.endsWith('a row') ? 1 : 0, name);
  }
});

test('several files are one record: their sessions together, each with its place', () => {
  const { sessions, bad } = readFiles([
    { text: [HEADER, row({ started_at: '2026-12-14T09:00:00', correct_actions: '1' }), 'bad',
      row({ started_at: '2026-12-16T09:00:00', correct_actions: '3' })].join('\r\n'),
    place: '/opt/game/session_logs' },
    { text: [HEADER, row({ started_at: '2026-12-15T09:00:00', correct_actions: '2' }),
      row({ started_at: '2026-12-16T09:00:00', correct_actions: '4' })].join('\r\n'),
    place: '/home/a/.local/share/seulgigotgan/seulgigotgan/session_logs' },
    { text: '', place: '/empty' },
  ]);
  // Begun in the same second, the session read later counts as the later one.
  assert.deepEqual(sessions.map((s) => [s.correct, s.place.split('/')[1]]),
    [[4, 'home'], [3, 'opt'], [2, 'home'], [1, 'opt']]);
  assert.deepEqual(bad.map((b) => [b.place, b.lines, b.count]), [
    ['/opt/game/session_logs', [3], 1],
    ['/home/a/.local/share/seulgigotgan/seulgigotgan/session_logs', [], 0],
    ['/empty', [], 0],
  ]);
});

const PRACTICE = `${GAME}_practice`;
const ANSWERS_HEADER = 'answered_at,session_started_at,mode,item,domain,grade,options,chosen,' +
  'result,seconds';

function answer(overrides = {}) {
  const fields = {
    answered_at: '2026-12-14T10:01:07', session_started_at: '2026-12-14T10:00:07',
    mode: 'practice', item: 'health-001', domain: 'health', grade: '2', options: '3',
    chosen: '"약을 챙긴다, 먼저"', result: 'right', seconds: '4.2', ...overrides,
  };
  return Object.values(fields).join(',');
}

test('the practice\'s sessions and the answers: which rows are theirs', () => {
  const practice = [
    HEADER,
    row({ game: PRACTICE, correct_actions: '9', wrong_actions: '3' }),
    row({ game: PRACTICE, correct_actions: '15', wrong_actions: '6' }), // past the longest
    row(), // the game's row in the practice's file
    row({ game: PRACTICE, status: 'completed', started_at: '2026-12-15T10:00:00',
      correct_actions: '0', wrong_actions: '0' }),
  ];
  const rejected = [
    ['a domain not in the bank', answer({ domain: 'garden', item: 'garden-001' })],
    ['an item of another domain', answer({ item: 'money-001' })],
    ['grade 4', answer({ grade: '4' })],
    ['no grade', answer({ grade: '' })],
    ['five options', answer({ options: '5' })],
    ['two options in the practice', answer({ options: '2' })],
    ['an unknown mode', answer({ mode: 'quiz' })],
    ['a game answer with a domain', answer({ mode: 'game', item: '3', grade: '' })],
    ['a game answer with a grade', answer({ mode: 'game', item: '3', domain: '' })],
    ['situation 0', answer({ mode: 'game', item: '0', domain: '', grade: '' })],
    ['a situation past the bank', answer({ mode: 'game', item: '100000', domain: '',
      grade: '' })],
    ['seconds without their decimal', answer({ seconds: '4' })],
    ['seconds with two decimals', answer({ seconds: '4.25' })],
    ['a decimal comma', answer({ seconds: '"4,2"' })],
    ['a result in other words', answer({ result: 'correct' })],
    ['a time that does not exist', answer({ answered_at: '2026-12-14T25:00:00' })],
    ['no session start', answer({ session_started_at: '' })],
    ['nine fields', answer().replace(/,[^,]*$/, '')],
  ];
  const answers = [
    ANSWERS_HEADER,
    answer(),
    answer({ item: 'health-002', result: 'wrong', seconds: '12.0' }),
    answer({ domain: 'money', item: 'money-003', grade: '1', options: '4' }),
    answer({ mode: 'game', item: '12', domain: '', grade: '', options: '4', result: 'wrong' }),
    ...rejected.map(([, text]) => text),
  ];
  const { sessions, bad, answers: counted } = readFiles([
    { text: [HEADER, row({ correct_actions: '30' })].join('\r\n'), place: 'a' },
    { text: practice.join('\r\n'), place: 'a', kind: 'practice' },
    { text: answers.join('\r\n'), place: 'a', kind: 'answers' },
  ]);
  assert.deepEqual(sessions.map((s) => [s.kind, s.correct, s.answers]),
    [['practice', 0, 0], ['practice', 9, 12], ['game', 30, 36]], 'read later, begun as late');
  assert.deepEqual(bad.map((b) => [b.kind, b.lines]), [['game', []], ['practice', [3, 4]],
    ['answers', rejected.map((_, i) => i + 6)]], rejected.map(([name]) => name).join(', '));
  assert.deepEqual(counted.domains.filter((d) => d.asked > 0)
    .map((d) => [d.file, d.name, d.asked, d.right]),
  [['health', '약과 건강', 2, 1], ['money', '돈과 사기 예방', 1, 1]]);
  assert.deepEqual(counted.game, { asked: 1, right: 0 });
});

test('each answer keeps its question, its choice, its seconds, its day and its player', () => {
  const { sessions, answerRows } = readFiles([
    { text: [HEADER, row()].join('\r\n'), place: '', player: 'p2' },
    { text: [ANSWERS_HEADER, answer(), answer({ mode: 'game', item: '12', domain: '', grade: '',
      chosen: 'x', result: 'wrong', seconds: '10.0', answered_at: '2026-12-15T00:00:00' })]
      .join('\r\n'), place: '', kind: 'answers', player: 'p2' },
    { text: [ANSWERS_HEADER, answer({ seconds: '0.5' })].join('\r\n'), place: '',
      kind: 'answers' },
  ]);
  assert.deepEqual(sessions.map((s) => s.player), ['p2']);
  const day = (y, m, d) => Date.UTC(y, m - 1, d) / 86400000;
  assert.deepEqual(answerRows, [
    { mode: 'practice', domain: 'health', item: 'health-001', chosen: '약을 챙긴다, 먼저',
      right: true, seconds: 4.2, day: day(2026, 12, 14), player: 'p2' },
    { mode: 'game', domain: '', item: '12', chosen: 'x', right: false, seconds: 10,
      day: day(2026, 12, 15), player: 'p2' },
    { mode: 'practice', domain: 'health', item: 'health-001', chosen: '약을 챙긴다, 먼저',
      right: true, seconds: 0.5, day: day(2026, 12, 14), player: '' },
  ]);
});

test('a file\'s kind by its name', () => {
  for (const [name, kind] of [
    [`${GAME}_sessions.csv`, 'game'],
    [`/home/a/session_logs/${PRACTICE}_sessions.csv`, 'practice'],
    ['/home/a/session_logs/answers.csv', 'answers'],
    ['answers.csv', 'answers'],
    ['/tmp/my answers.csv', 'game'],
    ['/tmp/answers.csv/records.csv', 'game'],
  ]) {
    assert.equal(kindOfFile(name), kind, name);
  }
});

// `count` sessions, `perDay` a day from 2000-01-03 (a Monday) on, with answers that vary.
function manySessions(count, perDay) {
  const lines = [HEADER];
  const start = Date.UTC(2000, 0, 3, 8);
  for (let i = 0; i < count; i++) {
    const at = new Date(start + Math.floor(i / perDay) * 86400000 + (i % perDay) * 3600000)
      .toISOString().slice(0, 19);
    lines.push(row({ started_at: at, ended_at: at, correct_actions: String(1 + (i % 7)),
      wrong_actions: String(i % 3) }));
  }
  return readSessions(lines.join('\r\n')).sessions;
}

test('the chart: the latest sessions one by one, older ones summed per week, a few hundred points',
  () => {
    const cases = [
      // [sessions, a day, points]
      [10, 5, 10],
      [150, 5, 150],
      [151, 5, 151],
      // 250 older sessions on 50 days: 7 weeks and a day
      [400, 5, 150 + 8],
      // 1050 older ones on 150 weeks
      [1200, 1, 150 + 150],
      // 2853 weeks of older ones, 20 weeks a point
      [100000, 5, 150 + 143],
    ];
    for (const [count, perDay, expected] of cases) {
      const answered = manySessions(count, perDay);
      const points = chartPoints(answered);
      assert.equal(points.length, expected, `${count} sessions`);
      const sum = (key) => points.reduce((total, p) => total + p[key], 0);
      assert.deepEqual([sum('sessions'), sum('correct'), sum('answers')], [answered.length,
        answered.reduce((t, s) => t + s.correct, 0), answered.reduce((t, s) => t + s.answers, 0)],
      `${count} sessions: every answer counted once`);
      const single = points.filter((p) => p.at !== null);
      assert.deepEqual(single.map((p) => p.at),
        answered.slice(0, 150).reverse().map((s) => s.started),
        `${count} sessions: the latest one by one`);
      const middles = points.map((p) => p.middle);
      assert.deepEqual(middles, middles.slice().sort((a, b) => a - b), 'oldest first');
      // A summed point runs from a Monday to a Sunday and holds only its own days' sessions.
      for (const p of points.filter((q) => q.at === null)) {
        assert.equal((p.first + 3) % 7, 0, 'from a Monday');
        assert.equal((p.last + 4) % 7, 0, 'to a Sunday');
        const inside = answered.slice(150).filter((s) => s.started.dayIndex >= p.first &&
          s.started.dayIndex <= p.last);
        assert.equal(inside.length, p.sessions);
      }
    }
  });

test('in the practice\'s file and in the answers a quote left open ends at their next whole row',
  () => {
    const practiceRow = () => row({ game: PRACTICE, correct_actions: '9', wrong_actions: '3' });
    const cases = [
      // [kind, lines, rows read, bad lines]
      ['practice', [HEADER, `${PRACTICE},stopped,"2026`, practiceRow(), practiceRow()], 2, [2]],
      // The game's row is no row of the practice's file: it stays inside the quote.
      ['practice', [HEADER, '"open', row(), practiceRow()], 1, [2, 3]],
      ['answers', [ANSWERS_HEADER, '2026-12-14T10:01:07,"open', answer(), answer()], 2, [2]],
      ['answers', [ANSWERS_HEADER, '"open', 'junk', ANSWERS_HEADER, answer()], 1, [2, 3]],
    ];
    for (const [kind, lines, count, expected] of cases) {
      const { sessions, bad, answers } = readFiles([{ text: lines.join('\r\n'), place: '',
        kind }]);
      const read = kind === 'answers' ? answers.domains[0].asked : sessions.length;
      assert.equal(read, count, lines.join(' | '));
      assert.deepEqual(bad[0].lines, expected, lines.join(' | '));
    }
  });
