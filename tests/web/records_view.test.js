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
const { parseCsv, readSessions, weekFigures } = require('../../web/records_view.js');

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
