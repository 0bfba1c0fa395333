'use strict';
// The list of players as text, the one format of both builds (the desktop's players.txt, the
// page's localStorage): a head line, the next id's number, one line per player, most recently
// played first, and an end line. Text that is not exactly that is refused whole, so that a
// damaged list is read as none and never half-read. Also the rule a name is cleaned by.
(function (root) {
  const HEAD = 'seulgi-players 1';
  const END = 'end';
  // Each with its Korean name, shown beside a player's name for those who cannot tell colours.
  const COLOURS = Object.freeze([
    { name: '파랑', css: '#2F6FD0' },
    { name: '초록', css: '#2E8B57' },
    { name: '주황', css: '#D9822B' },
    { name: '보라', css: '#7B4FB8' },
    { name: '분홍', css: '#C2457A' },
    { name: '청록', css: '#1F8A8A' },
  ].map((colour) => Object.freeze(colour)));
  const MOST_CODE_POINTS = 20;

  // Characters a name drops wherever they are: control characters (C0, DEL, C1 and the two
  // Unicode line and paragraph separators), the marks that turn the direction of text, and the
  // byte order mark.
  // eslint-disable-next-line no-control-regex -- control characters are what it finds
  const DROPPED = /[\u0000-\u001f\u007f-\u009f\u2028\u2029\u200e\u200f\u202a-\u202e\u2066-\u2069\ufeff]/gu;
  // White space at either end: the space separators (the ASCII space, U+00A0, U+3000, ...).
  const EDGE_SPACE = /^\p{Zs}+|\p{Zs}+$/gu;

  const trimmed = (text) => text.replace(EDGE_SPACE, '');

  // A name as it is kept, or null for one that is empty once cleaned: dropped characters out, the
  // ends trimmed, at most 20 code points (trimmed again); white space inside stays as it is.
  function cleanName(text) {
    if (typeof text !== 'string') {
      return null;
    }
    const cut = [...trimmed(text.replace(DROPPED, ''))].slice(0, MOST_CODE_POINTS).join('');
    const name = trimmed(cut);
    return name === '' ? null : name;
  }

  const NEXT_LINE = /^next (0|[1-9][0-9]*)$/u;
  const PLAYER_LINE = /^player (p(?:0|[1-9][0-9]*)) ([0-5]) (.*)$/u;

  // { next, players: [{ id, colour, name }] } from the text, or null when it is not a list.
  function parse(text) {
    if (typeof text !== 'string') {
      return null;
    }
    const lines = text.split('\n');
    if (lines[lines.length - 1] === '') {
      lines.pop();
    }
    if (lines.length < 3 || lines[0] !== HEAD || lines[lines.length - 1] !== END) {
      return null;
    }
    const next = NEXT_LINE.exec(lines[1]);
    if (!next) {
      return null;
    }
    const list = { next: Number(next[1]), players: [] };
    const ids = new Set();
    const names = new Set();
    for (const line of lines.slice(2, -1)) {
      const player = PLAYER_LINE.exec(line);
      if (!player) {
        return null;
      }
      const id = player[1];
      const name = player[3];
      if (Number(id.slice(1)) >= list.next || ids.has(id) || cleanName(name) !== name ||
          names.has(name)) {
        return null;
      }
      ids.add(id);
      names.add(name);
      list.players.push({ id, colour: Number(player[2]), name });
    }
    return list;
  }

  // The text of { next, players }, in the players' order.
  function format(list) {
    const lines = [HEAD, `next ${list.next}`,
      ...list.players.map((player) => `player ${player.id} ${player.colour} ${player.name}`), END];
    return `${lines.join('\n')}\n`;
  }

  const api = Object.freeze({ COLOURS, cleanName, parse, format });
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.SeulgiPlayers = api;
  }
})(globalThis);
