'use strict';
// The players' list as text and the name rule, as the page reads and writes them; the names'
// table is the one the desktop's rule is checked on too.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { COLOURS, cleanName, format, parse } = require('../../web/players_text.js');

const NAMES = JSON.parse(fs.readFileSync(
  path.join(__dirname, '..', 'fixtures', 'player_names.json'), 'utf8'));

const LIST = 'seulgi-players 1\nnext 3\nplayer p1 2 김영희\nplayer p2 0 박철수\nend\n';

test('names are cleaned as the table says', () => {
  for (const [input, output] of NAMES) {
    assert.equal(cleanName(input), output, JSON.stringify(input));
  }
  assert.equal(cleanName(undefined), null);
});

test('a list reads as its players, in its order, and writes back as the same text', () => {
  const list = parse(LIST);
  assert.deepEqual(list, { next: 3, players: [
    { id: 'p1', colour: 2, name: '김영희' },
    { id: 'p2', colour: 0, name: '박철수' },
  ] });
  assert.equal(format(list), LIST);
  // Every cleaned name of the table, with what a name may hold inside (spaces, markup, quotes,
  // slashes), is kept as it is.
  const names = [...new Set(NAMES.map(([, name]) => name).filter((name) => name !== null))];
  const all = { next: names.length + 5,
    players: names.map((name, i) => ({ id: `p${i + 5}`, colour: i % 6, name })) };
  assert.deepEqual(parse(format(all)), all);
  assert.deepEqual(parse('seulgi-players 1\nnext 1\nend\n'), { next: 1, players: [] });
  assert.deepEqual(parse('seulgi-players 1\nnext 1\nend'), { next: 1, players: [] });
});

test('any other text is refused whole', () => {
  const refused = {
    empty: '',
    'not text': 7,
    'another head': LIST.replace('seulgi-players 1', 'seulgi-players 2'),
    'no end': LIST.replace('end\n', ''),
    'text after the end': `${LIST}player p3 1 이순자\n`,
    'a blank line': LIST.replace('next 3\n', 'next 3\n\n'),
    'CR LF line ends': LIST.replace(/\n/g, '\r\n'),
    'no next line': LIST.replace('next 3\n', ''),
    'a next that is no number': LIST.replace('next 3', 'next three'),
    'a repeated id': LIST.replace('p2', 'p1'),
    'a repeated name': LIST.replace('박철수', '김영희'),
    'a colour past the six': LIST.replace('p2 0', 'p2 6'),
    'a colour that is no digit': LIST.replace('p2 0', 'p2 x'),
    'an id past next': LIST.replace('p2', 'p3'),
    'an id of another shape': LIST.replace('p2', 'q2'),
    'an id with a leading zero': LIST.replace('p2', 'p02'),
    'an empty name': LIST.replace(' 박철수', ' '),
    'a name with edge spaces': LIST.replace('박철수', ' 박철수'),
    'a name too long': LIST.replace('박철수', '가'.repeat(21)),
    'a name with a bidi mark': LIST.replace('박철수', '박\u202e철수'),
    'an unknown line': LIST.replace('next 3\n', 'next 3\ncolour p1 2\n'),
  };
  for (const [what, text] of Object.entries(refused)) {
    assert.equal(parse(text), null, what);
  }
});

test('six colours, each with its name', () => {
  assert.deepEqual(COLOURS.map((c) => [c.name, c.css]), [
    ['파랑', '#2F6FD0'], ['초록', '#2E8B57'], ['주황', '#D9822B'], ['보라', '#7B4FB8'],
    ['분홍', '#C2457A'], ['청록', '#1F8A8A'],
  ]);
});
