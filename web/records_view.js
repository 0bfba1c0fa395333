'use strict';
// The carer's view of the session file: this week and last week, a chart of the share of right
// answers per session, and a table of the sessions, most recent first. One script for the page's
// dialog and the report file that seulgigotgan-report writes; it builds every node through the
// DOM, so no text of the file can become markup.
(function (root) {
  // The session file's facts, from content.js, which the page and the report load first.
  const CONTENT = root.SeulgiContent;
  const GAME_KEY = CONTENT.game;
  const COLUMNS = CONTENT.columns;
  const QUESTIONS_PER_LEVEL = CONTENT.questionsPerLevel;
  const LEVELS = CONTENT.levels;
  const WEEKDAYS = ['일', '월', '화', '수', '목', '금', '토'];
  const SVG = 'http://www.w3.org/2000/svg';

  // Python's csv.reader over a file opened with newline='': the file is cut into lines at CR LF,
  // CR or LF, and each line runs through the same states, so line numbers agree with an editor's.
  const START_RECORD = 0;
  const START_FIELD = 1;
  const IN_FIELD = 2;
  const IN_QUOTED_FIELD = 3;
  const QUOTE_IN_QUOTED_FIELD = 4;
  const EAT_CRNL = 5;

  // Calls `visit` with each record as { line, fields }, `line` being the line the record starts
  // on (the first is 1). While a quoted field runs on over lines, a line for which `restartAt`
  // holds begins afresh: the record left open is visited as { line, lastLine, fields: null }, the
  // lines it spans being damaged. Without `restartAt`, the records are Python's.
  function eachRecord(text, visit, restartAt = null) {
    let fields = [];
    let field = '';
    let state = START_RECORD;
    let start = 0;

    const saveField = () => {
      fields.push(field);
      field = '';
    };
    // `c` is one character, or null for the end of a line.
    const step = (c) => {
      const lineEnd = c === '\n' || c === '\r';
      switch (state) {
        case START_RECORD:
          if (c === null) {
            return;
          }
          if (lineEnd) {
            state = EAT_CRNL;
            return;
          }
          state = START_FIELD;
        // falls through: the character begins the first field
        case START_FIELD:
          if (lineEnd || c === null) {
            saveField();
            state = c === null ? START_RECORD : EAT_CRNL;
          } else if (c === '"') {
            state = IN_QUOTED_FIELD;
          } else if (c === ',') {
            saveField();
          } else {
            field += c;
            state = IN_FIELD;
          }
          return;
        case IN_FIELD:
          if (lineEnd || c === null) {
            saveField();
            state = c === null ? START_RECORD : EAT_CRNL;
          } else if (c === ',') {
            saveField();
            state = START_FIELD;
          } else {
            field += c;
          }
          return;
        case IN_QUOTED_FIELD:
          if (c === '"') {
            state = QUOTE_IN_QUOTED_FIELD;
          } else if (c !== null) {
            field += c;
          }
          return;
        case QUOTE_IN_QUOTED_FIELD:
          if (c === '"') {
            field += c;
            state = IN_QUOTED_FIELD;
          } else if (c === ',') {
            saveField();
            state = START_FIELD;
          } else if (lineEnd || c === null) {
            saveField();
            state = c === null ? START_RECORD : EAT_CRNL;
          } else {
            field += c;
            state = IN_FIELD;
          }
          return;
        default:
          // EAT_CRNL: a line ends with its line break, so only the rest of it or its end follow.
          if (c === null) {
            state = START_RECORD;
          }
      }
    };

    // One line after another, each with its line break, then the rest of the text after the
    // last; a regular expression of each call's own, as `restartAt` reads lines too.
    const lines = /[^\r\n]*(?:\r\n|\r|\n)|[^\r\n]+$/g;
    let number = 0;
    for (let match = lines.exec(text); match !== null; match = lines.exec(text)) {
      const line = match[0];
      number++;
      if (state !== START_RECORD && restartAt !== null && restartAt(line)) {
        visit({ line: start, lastLine: number - 1, fields: null });
        fields = [];
        field = '';
        state = START_RECORD;
      }
      if (state === START_RECORD) {
        start = number;
      }
      for (let i = 0; i < line.length; i++) {
        step(line[i]);
      }
      step(null);
      if (state === START_RECORD) {
        visit({ line: start, fields });
        fields = [];
      }
    }
    // Only a quoted field can still be open when the text ends; it closes there.
    if (state !== START_RECORD) {
      saveField();
      visit({ line: start, fields });
    }
    return state === START_RECORD;
  }

  // Records as { line, fields }, as Python's csv module reads them.
  function parseCsv(text) {
    const records = [];
    eachRecord(text, (record) => records.push(record));
    return records;
  }

  const INTEGER = /^-?(?:0|[1-9][0-9]*)$/;
  const TIMESTAMP = /^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})$/;

  function readInteger(text) {
    if (!INTEGER.test(text)) {
      return null;
    }
    const value = Number(text);
    return Number.isSafeInteger(value) ? value : null;
  }

  // Days since 1970-01-01 of a date of the proleptic Gregorian calendar, without any time zone.
  function dayNumber(year, month, day) {
    const y = month <= 2 ? year - 1 : year;
    const era = Math.floor(y / 400);
    const yearOfEra = y - era * 400;
    const dayOfYear = Math.floor((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5) + day - 1;
    return era * 146097 + yearOfEra * 365 + Math.floor(yearOfEra / 4) -
      Math.floor(yearOfEra / 100) + dayOfYear - 719468;
  }

  function daysInMonth(year, month) {
    const leap = year % 4 === 0 && (year % 100 !== 0 || year % 400 === 0);
    return [31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month - 1];
  }

  function readTimestamp(text) {
    const match = TIMESTAMP.exec(text);
    if (match === null) {
      return null;
    }
    const [year, month, day, hour, minute, second] = match.slice(1).map(Number);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
      return null;
    }
    const dayIndex = dayNumber(year, month, day);
    return { year, month, day, hour, minute, dayIndex,
      seconds: dayIndex * 86400 + hour * 3600 + minute * 60 + second };
  }

  // The session a record holds, or null when the record is not one of this game's sessions.
  function readSession(fields) {
    if (fields.length !== COLUMNS.length || fields[0] !== GAME_KEY ||
        (fields[1] !== 'completed' && fields[1] !== 'stopped')) {
      return null;
    }
    const started = readTimestamp(fields[2]);
    const ended = readTimestamp(fields[3]);
    const counters = fields.slice(6).map(readInteger);
    const duration = readInteger(fields[4]);
    if (started === null || ended === null || duration === null || counters.includes(null)) {
      return null;
    }
    const correct = counters[1];
    const wrong = counters[2];
    const answers = correct + wrong;
    // A game asks its questions on each of its levels; more answers than that are no game of ours.
    if (correct < 0 || wrong < 0 || answers > QUESTIONS_PER_LEVEL * LEVELS) {
      return null;
    }
    return {
      completed: fields[1] === 'completed',
      started,
      duration,
      correct,
      answers,
      level: Math.max(1, Math.ceil(answers / QUESTIONS_PER_LEVEL)),
    };
  }

  function sameFields(fields, expected) {
    return fields.length === expected.length && fields.every((f, i) => f === expected[i]);
  }

  // Whether `line`, read alone, is one whole record that is the header or a session: where a
  // damaged line left a quote open, such a line is the game's next row.
  function wholeRow(line) {
    // Both begin with their first field unquoted; most damaged lines fail here, cheaply.
    if (!line.startsWith(`${GAME_KEY},`) && !line.startsWith(`${COLUMNS[0]},`)) {
      return false;
    }
    const records = [];
    if (!eachRecord(line, (record) => records.push(record)) || records.length !== 1) {
      return false;
    }
    const { fields } = records[0];
    return sameFields(fields, COLUMNS) || readSession(fields) !== null;
  }

  // How many unreadable lines are named; the rest are only counted, so that a file of nothing
  // but bad lines gives a short list.
  const BAD_LINES_NAMED = 100;

  // The sessions of one file, pushed onto `sessions` with `extra`'s fields and `order` (its place
  // among all sessions read), and its unreadable lines: the first BAD_LINES_NAMED (`lines`) and
  // how many there are (`count`). Header records and blank lines are neither.
  function readFileSessions(text, sessions, extra = {}) {
    const lines = [];
    let count = 0;
    const unreadable = (first, last = first) => {
      for (let line = first; line <= last && lines.length < BAD_LINES_NAMED; line++) {
        lines.push(line);
      }
      count += last - first + 1;
    };
    eachRecord(text, ({ line, lastLine, fields }) => {
      if (fields === null) {
        unreadable(line, lastLine);
        return;
      }
      if (fields.length === 0 || sameFields(fields, COLUMNS)) {
        return;
      }
      const session = readSession(fields);
      if (session === null) {
        unreadable(line);
      } else {
        sessions.push(Object.assign(session, extra, { line, order: sessions.length }));
      }
    }, wholeRow);
    return { lines, count };
  }

  // Equal start times keep the order of reading: the later record is the later session.
  function byRecency(sessions) {
    return sessions.sort((a, b) => b.started.seconds - a.started.seconds || b.order - a.order);
  }

  // The sessions, most recent first, and the first BAD_LINES_NAMED line numbers of the records
  // that are not sessions (`badLines`) with their count (`badLineCount`).
  function readSessions(text) {
    const sessions = [];
    const bad = readFileSessions(text, sessions);
    return { sessions: byRecency(sessions), badLines: bad.lines, badLineCount: bad.count };
  }

  // Several files as one record ({ text, place } each, `place` saying where it came from): the
  // sessions of all, most recent first, each with its file's place, and each file's bad lines.
  function readFiles(files) {
    const sessions = [];
    const bad = files.map((file) => ({
      place: file.place,
      ...readFileSessions(file.text, sessions, { place: file.place }),
    }));
    return { sessions: byRecency(sessions), bad };
  }

  // Monday of the week holding the given day number (1970-01-01 was a Thursday).
  function mondayOf(day) {
    return day - (((day + 3) % 7) + 7) % 7;
  }

  function totals(sessions) {
    const played = sessions.reduce((sum, s) => sum + Math.max(0, s.duration), 0);
    return {
      sessions: sessions.length,
      minutes: Math.round(played / 60),
      correct: sessions.reduce((sum, s) => sum + s.correct, 0),
      answers: sessions.reduce((sum, s) => sum + s.answers, 0),
    };
  }

  // This week and last week (Monday to Sunday) as seen on `today`, a Date read in local time.
  function weekFigures(sessions, today) {
    const thisMonday = mondayOf(dayNumber(today.getFullYear(), today.getMonth() + 1,
      today.getDate()));
    const week = (monday) => ({
      first: monday,
      last: monday + 6,
      ...totals(sessions.filter((s) => s.started.dayIndex >= monday &&
        s.started.dayIndex <= monday + 6)),
    });
    return { thisWeek: week(thisMonday), lastWeek: week(thisMonday - 7) };
  }

  function dateOfDay(day) {
    const date = new Date(day * 86400000);
    return { month: date.getUTCMonth() + 1, day: date.getUTCDate(), weekday: date.getUTCDay() };
  }

  function twoDigits(n) {
    return String(n).padStart(2, '0');
  }

  function dateTimeText(t) {
    const weekday = WEEKDAYS[dateOfDay(t.dayIndex).weekday];
    return `${t.year}년 ${t.month}월 ${t.day}일 (${weekday}) ${twoDigits(t.hour)}:` +
      `${twoDigits(t.minute)}`;
  }

  function shortDateText(day) {
    const d = dateOfDay(day);
    return `${d.month}월 ${d.day}일`;
  }

  function durationText(seconds) {
    if (seconds < 0) {
      return '알 수 없음';
    }
    return seconds < 60 ? '1분 미만' : `${Math.round(seconds / 60)}분`;
  }

  function shareText(correct, answers) {
    return answers === 0 ? '기록 없음' : `${Math.round((100 * correct) / answers)}%`;
  }

  function element(name, attributes = {}, children = []) {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) {
      node.setAttribute(key, value);
    }
    node.append(...children);
    return node;
  }

  function svgElement(name, attributes = {}, children = []) {
    const node = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) {
      node.setAttribute(key, String(value));
    }
    node.append(...children);
    return node;
  }

  function table(className, caption, headings, rows) {
    return element('table', { class: className }, [
      element('caption', {}, [caption]),
      element('thead', {}, [element('tr', {}, headings.map((h) => element('th', { scope: 'col' },
        [h])))]),
      element('tbody', {}, rows.map(([head, ...cells]) => element('tr', {}, [
        element('th', { scope: 'row' }, [head]),
        ...cells.map((c) => element('td', {}, [c])),
      ]))),
    ]);
  }

  function weeksTable(sessions, today) {
    const { thisWeek, lastWeek } = weekFigures(sessions, today);
    const row = (name, w) => [
      `${name} (${shortDateText(w.first)} ~ ${shortDateText(w.last)})`,
      `${w.sessions}번`,
      `${w.minutes}분`,
      shareText(w.correct, w.answers),
    ];
    return table('records-weeks', '이번 주와 지난주', ['주', '게임', '연습한 시간', '맞힌 비율'],
      [row('이번 주', thisWeek), row('지난주', lastWeek)]);
  }

  const CHART = { width: 720, height: 260, left: 56, right: 24, top: 16, bottom: 44 };

  // One point per session with answers, placed by its start time, the share right upwards.
  function chart(sessions) {
    const points = sessions.filter((s) => s.answers > 0).reverse();
    const plotWidth = CHART.width - CHART.left - CHART.right;
    const plotHeight = CHART.height - CHART.top - CHART.bottom;
    const first = points.length > 0 ? points[0].started.seconds : 0;
    const span = points.length > 0 ? points[points.length - 1].started.seconds - first : 0;
    const x = (s) => CHART.left + (span === 0 ? plotWidth / 2 :
      ((s.started.seconds - first) / span) * plotWidth);
    const y = (s) => CHART.top + plotHeight * (1 - s.correct / s.answers);

    const shares = points.map((s) => shareText(s.correct, s.answers));
    const summary = points.length === 0 ? '답을 고른 게임이 아직 없습니다.' :
      `게임 ${points.length}번의 맞힌 비율. 처음 ${shares[0]}, 마지막 ${shares[shares.length - 1]}.`;
    const svg = svgElement('svg', {
      viewBox: `0 0 ${CHART.width} ${CHART.height}`,
      role: 'img',
      'aria-label': summary,
      class: 'records-chart-drawing',
    });
    for (const percent of [0, 25, 50, 75, 100]) {
      const level = CHART.top + plotHeight * (1 - percent / 100);
      svg.append(
        svgElement('line', { x1: CHART.left, x2: CHART.width - CHART.right, y1: level, y2: level,
          class: 'records-grid' }),
        svgElement('text', { x: CHART.left - 8, y: level + 5, 'text-anchor': 'end',
          class: 'records-axis' }, [`${percent}%`]));
    }
    if (points.length > 0) {
      const ends = span === 0 ? [[points[0], 'middle']] :
        [[points[0], 'start'], [points[points.length - 1], 'end']];
      for (const [s, anchor] of ends) {
        svg.append(svgElement('text', { x: x(s), y: CHART.height - 14, 'text-anchor': anchor,
          class: 'records-axis' }, [shortDateText(s.started.dayIndex)]));
      }
      svg.append(svgElement('polyline', {
        points: points.map((s) => `${x(s).toFixed(1)},${y(s).toFixed(1)}`).join(' '),
        class: 'records-line',
      }));
      points.forEach((s, i) => svg.append(svgElement('circle', {
        cx: x(s).toFixed(1), cy: y(s).toFixed(1), r: 5, class: 'records-point',
      }, [svgElement('title', {}, [`${dateTimeText(s.started)}: ${shares[i]} ` +
        `(${s.answers}개 중 ${s.correct}개)`])])));
    }
    return element('figure', { class: 'records-chart' }, [
      element('figcaption', {}, ['게임마다 맞힌 비율']),
      svg,
    ]);
  }

  // With `several` files, a last column says which folder (or store) each session came from.
  function sessionsTable(sessions, several) {
    return table('records-sessions', '지난 게임 (최근 것부터)',
      ['날짜와 시각', '연습한 시간', '어디까지', '맞힌 답', '끝까지 했는지',
        ...(several ? ['기록한 곳'] : [])],
      sessions.map((s) => [
        dateTimeText(s.started),
        durationText(s.duration),
        `${s.answers === 0 ? '기록 없음' : `답 ${s.answers}개`} · ${s.level}단계`,
        s.answers === 0 ? '기록 없음' :
          `${s.answers}개 중 ${s.correct}개 (${shareText(s.correct, s.answers)})`,
        s.completed ? '끝까지 마침' : '중간에 멈춤',
        ...(several ? [element('span', { class: 'records-place' }, [s.place])] : []),
      ]));
  }

  function badLinesText(bad, several) {
    const rest = bad.count - bad.lines.length;
    return `읽지 못한 줄${several ? ` (${bad.place})` : ''}: ${bad.lines.join(', ')}` +
      (rest > 0 ? ` 외 ${rest}줄` : '');
  }

  // Fills `container` with the view of the session file `input`: its text, or several files as
  // one record, [{ text, place }] with `place` saying where each came from. `options.today` (a
  // Date, now when absent) decides which week is this week; `options.printButton` adds a print
  // button, and `options.notice` a sentence above the records.
  function render(container, input, options = {}) {
    const today = options.today || new Date();
    const files = typeof input === 'string' ? [{ text: input, place: '' }] : input;
    const several = files.length > 1;
    const { sessions, bad } = readFiles(files);
    const view = element('div', { class: 'seulgi-records' });
    if (options.printButton) {
      const button = element('button', { type: 'button', class: 'records-print records-noprint' },
        ['인쇄하기']);
      button.addEventListener('click', () => window.print());
      view.append(button);
    }
    if (options.notice) {
      view.append(element('p', { class: 'records-notice' }, [options.notice]));
    }
    if (sessions.length === 0) {
      view.append(element('p', { class: 'records-empty' }, [
        '아직 기록된 게임이 없습니다. 게임을 한 번 하고 나면 여기에서 기록을 볼 수 있습니다.']));
    } else {
      view.append(weeksTable(sessions, today), chart(sessions), sessionsTable(sessions, several));
    }
    for (const list of bad.filter((b) => b.count > 0)) {
      view.append(element('p', { class: 'records-bad' }, [
        badLinesText(list, several),
        element('span', { class: 'records-bad-note' }, [' (기록의 형식이 아니어서 건너뛰었습니다)']),
      ]));
    }
    container.replaceChildren(view);
    return {
      sessions: sessions.length,
      badLines: bad.flatMap((b) => b.lines),
      badLineCount: bad.reduce((sum, b) => sum + b.count, 0),
    };
  }

  // The folder of a file's path, where the report says a session came from.
  function folderOf(source) {
    const slash = source.lastIndexOf('/');
    return slash > 0 ? source.slice(0, slash) : source;
  }

  // The report file's start: its session files, each with its path, lie in a JSON data block.
  function renderEmbedded(doc) {
    const data = JSON.parse(doc.getElementById('records-data').textContent);
    doc.getElementById('records-source').textContent = data.files.map((f) => f.source).join(', ');
    return render(doc.getElementById('records'),
      data.files.map((f) => ({ text: f.csv, place: folderOf(f.source) })), { printButton: true });
  }

  const api = { parseCsv, readSessions, readFiles, weekFigures, render, renderEmbedded };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.SeulgiRecords = api;
  }
})(typeof window === 'undefined' ? globalThis : window);
