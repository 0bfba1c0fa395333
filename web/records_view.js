'use strict';
// The carer's view of the session files, the game's and the daily practice's: this week and last
// week, a chart of the share of right answers per session, the answers per domain, and a table of
// the sessions, most recent first, a page at a time. One script for the page's dialog and the
// report file that seulgigotgan-report writes; it builds every node through the DOM, so no text
// of a file can become markup.
(function (root) {
  // The session file's facts, from content.js, which the page and the report load first.
  const CONTENT = root.SeulgiContent;
  const GAME_KEY = CONTENT.game;
  const PRACTICE_KEY = `${GAME_KEY}_practice`;
  const COLUMNS = CONTENT.columns;
  const QUESTIONS_PER_LEVEL = CONTENT.questionsPerLevel;
  const LEVELS = CONTENT.levels;
  const DOMAINS = CONTENT.bankDomains;
  const WEEKDAYS = ['일', '월', '화', '수', '목', '금', '토'];
  const SVG = 'http://www.w3.org/2000/svg';

  // The files the view reads, by name: the two session files and the answers of both modes.
  const FILE_NAMES = {
    game: CONTENT.sessionFile,
    practice: `${PRACTICE_KEY}_sessions.csv`,
    answers: 'answers.csv',
  };
  const ANSWER_COLUMNS = ['answered_at', 'session_started_at', 'mode', 'item', 'domain', 'grade',
    'options', 'chosen', 'result', 'seconds'];
  // A practice row counts one session's part; the longest practice asks this many questions.
  const PRACTICE_MOST_ANSWERS = 20;
  const KIND_NAMES = { game: '게임', practice: '오늘의 연습' };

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
      // Most lines hold no quote: a whole record, its fields between the commas.
      if (state === START_RECORD && !line.includes('"')) {
        const end = line.endsWith('\r\n') ? line.length - 2 :
          line.length - (line.endsWith('\n') || line.endsWith('\r') ? 1 : 0);
        start = number;
        visit({ line: number, fields: end === 0 ? [] : line.slice(0, end).split(',') });
        continue;
      }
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
  const SECONDS = /^(?:0|[1-9][0-9]*)\.[0-9]$/;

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

  // `YYYY-MM-DDTHH:MM:SS`, read digit by digit: a session file holds two a row.
  const TIMESTAMP_SHAPE = '0000-00-00T00:00:00';

  function readTimestamp(text) {
    if (text.length !== TIMESTAMP_SHAPE.length) {
      return null;
    }
    const digits = [];
    let value = 0;
    for (let i = 0; i < TIMESTAMP_SHAPE.length; i++) {
      const code = text.charCodeAt(i);
      if (TIMESTAMP_SHAPE[i] !== '0') {
        if (code !== TIMESTAMP_SHAPE.charCodeAt(i)) {
          return null;
        }
        digits.push(value);
        value = 0;
      } else if (code < 48 || code > 57) {
        return null;
      } else {
        value = value * 10 + code - 48;
      }
    }
    const [year, month, day, hour, minute] = digits;
    const second = value;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59) {
      return null;
    }
    const dayIndex = dayNumber(year, month, day);
    return { year, month, day, hour, minute, dayIndex,
      seconds: dayIndex * 86400 + hour * 3600 + minute * 60 + second };
  }

  // The session a record of the file of `key` holds, or null when it is none; a session answers
  // at most `most` questions.
  function readSession(fields, key, most) {
    if (fields.length !== COLUMNS.length || fields[0] !== key ||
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
    if (correct < 0 || wrong < 0 || answers > most) {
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

  const DOMAIN_FILES = new Set(DOMAINS.map((d) => d.file));
  const GAME_OPTIONS = new Set(CONTENT.optionsPerLevel.map((o) => o.options));
  const SITUATIONS = CONTENT.situations.length;

  // The answer a record of answers.csv holds as { mode, domain, item, chosen, right, seconds,
  // day } (`day` the day number it was given on), or null when it is none.
  function readAnswer(fields) {
    const answered = fields.length === ANSWER_COLUMNS.length ? readTimestamp(fields[0]) : null;
    if (answered === null || readTimestamp(fields[1]) === null ||
        (fields[8] !== 'right' && fields[8] !== 'wrong') || !SECONDS.test(fields[9])) {
      return null;
    }
    const [, , mode, item, domain, grade] = fields;
    const options = readInteger(fields[6]);
    if (mode === 'game') {
      const situation = readInteger(item);
      if (domain !== '' || grade !== '' || !GAME_OPTIONS.has(options) || situation === null ||
          situation < 1 || situation > SITUATIONS) {
        return null;
      }
    } else if (mode !== 'practice' || !DOMAIN_FILES.has(domain) || !item.startsWith(`${domain}-`) ||
        !['1', '2', '3'].includes(grade) || (options !== 3 && options !== 4)) {
      return null;
    }
    return { mode, domain, item, chosen: fields[7], right: fields[8] === 'right',
      seconds: Number(fields[9]), day: answered.dayIndex };
  }

  function sameFields(fields, expected) {
    return fields.length === expected.length && fields.every((f, i) => f === expected[i]);
  }

  // What a file's records are: its header, the text its rows begin with (so that a line that
  // cannot begin one is passed over cheaply) and the reading of a row, null for none.
  const FORMATS = {
    game: { header: COLUMNS, begins: (line) => line.startsWith(`${GAME_KEY},`),
      read: (fields) => readSession(fields, GAME_KEY, QUESTIONS_PER_LEVEL * LEVELS) },
    practice: { header: COLUMNS, begins: (line) => line.startsWith(`${PRACTICE_KEY},`),
      read: (fields) => readSession(fields, PRACTICE_KEY, PRACTICE_MOST_ANSWERS) },
    answers: { header: ANSWER_COLUMNS, begins: (line) => /^[0-9]{4}-/.test(line),
      read: readAnswer },
  };

  // Whether `line`, read alone, is one whole record that is the header or a row of `format`:
  // where a damaged line left a quote open, such a line is the file's next row.
  function wholeRow(format, line) {
    if (!format.begins(line) && !line.startsWith(`${format.header[0]},`)) {
      return false;
    }
    const records = [];
    if (!eachRecord(line, (record) => records.push(record)) || records.length !== 1) {
      return false;
    }
    const { fields } = records[0];
    return sameFields(fields, format.header) || format.read(fields) !== null;
  }

  // How many unreadable lines are named; the rest are only counted, so that a file of nothing
  // but bad lines gives a short list.
  const BAD_LINES_NAMED = 100;

  // Reads the rows of `text` in `format`, each handed to `take` with its line, and gives its
  // unreadable lines: the first BAD_LINES_NAMED (`lines`) and how many there are (`count`).
  // Header records and blank lines are neither.
  function readRows(text, format, take) {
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
      if (fields.length === 0 || sameFields(fields, format.header)) {
        return;
      }
      const read = format.read(fields);
      if (read === null) {
        unreadable(line);
      } else {
        take(read, line);
      }
    }, (line) => wholeRow(format, line));
    return { lines, count };
  }

  // Equal start times keep the order of reading: the later record is the later session.
  function byRecency(sessions) {
    return sessions.sort((a, b) => b.started.seconds - a.started.seconds || b.order - a.order);
  }

  // The game's sessions of `text`, most recent first, and the first BAD_LINES_NAMED line numbers
  // of the records that are not sessions (`badLines`) with their count (`badLineCount`).
  function readSessions(text) {
    const { sessions, bad } = readFiles([{ text, place: '' }]);
    return { sessions, badLines: bad[0].lines, badLineCount: bad[0].count };
  }

  // Several files as one record ({ text, place, kind, player } each, `place` saying where it came
  // from, `kind` 'game' when absent, 'practice' or 'answers', `player` whose it is, '' when
  // absent): the sessions of all, most recent first, each with its file's place, kind and player;
  // each file's bad lines; the answers counted per domain, and each answer with its player
  // (`answerRows`), in the order read.
  function readFiles(files) {
    const sessions = [];
    const answers = newAnswerCounts();
    const answerRows = [];
    const bad = files.map((file) => {
      const kind = file.kind || 'game';
      const player = file.player || '';
      const take = kind === 'answers' ? (answer) => {
        countAnswer(answers, answer);
        answerRows.push(Object.assign(answer, { player }));
      } : (session, line) => sessions.push(Object.assign(session,
        { kind, place: file.place, player, line, order: sessions.length }));
      return { place: file.place, kind, player, ...readRows(file.text, FORMATS[kind], take) };
    });
    return { sessions: byRecency(sessions), bad, answers, answerRows };
  }

  // Asked and right per domain of the bank, in its order, and of the game's questions.
  function newAnswerCounts() {
    return {
      domains: DOMAINS.map((d) => ({ file: d.file, name: d.domain, asked: 0, right: 0 })),
      game: { asked: 0, right: 0 },
    };
  }

  function countAnswer(counts, answer) {
    const counted = answer.mode === 'game' ? counts.game :
      counts.domains.find((d) => d.file === answer.domain);
    counted.asked++;
    counted.right += answer.right ? 1 : 0;
  }

  // Monday of the week holding the given day number (1970-01-01 was a Thursday).
  function mondayOf(day) {
    return day - (((day + 3) % 7) + 7) % 7;
  }

  // A point of fewer answers than this says little: the chart draws it faint, off its line.
  const FEW_ANSWERS = 8;

  // The sessions shown one by one in a chart; older ones are summed per week, and when those
  // weeks are more than CHART_WEEKS, several weeks make one point.
  const CHART_SESSIONS = 150;
  const CHART_WEEKS = 150;

  // A chart's points, oldest first, from one kind's sessions with answers (most recent first):
  // { first, last, middle (seconds), sessions, correct, answers, short }, `first` and `last` the
  // days, `short` for fewer than FEW_ANSWERS answers.
  function chartPoints(sessions) {
    const single = [];
    const weeks = [];
    for (const s of sessions) {
      const point = { first: s.started.dayIndex, last: s.started.dayIndex, from: s.started.seconds,
        to: s.started.seconds, sessions: 1, correct: s.correct, answers: s.answers, at: s.started };
      if (single.length < CHART_SESSIONS) {
        single.push(point);
        continue;
      }
      const monday = mondayOf(s.started.dayIndex);
      const week = weeks[weeks.length - 1];
      if (week !== undefined && week.monday === monday) {
        addPoint(week, point);
      } else {
        weeks.push(Object.assign(point, { monday }));
      }
    }
    const size = Math.ceil(weeks.length / CHART_WEEKS);
    const grouped = [];
    weeks.forEach((week, i) => {
      if (i % size === 0) {
        grouped.push({ ...week, at: null, first: week.monday, last: week.monday + 6 });
      } else {
        addPoint(grouped[grouped.length - 1], week);
        grouped[grouped.length - 1].first = week.monday;
      }
    });
    return [...single, ...grouped].reverse().map((p) =>
      Object.assign(p, { middle: p.from + (p.to - p.from) / 2, short: p.answers < FEW_ANSWERS }));
  }

  // Adds an older point's figures to `point`.
  function addPoint(point, older) {
    point.sessions += older.sessions;
    point.correct += older.correct;
    point.answers += older.answers;
    point.from = older.from;
  }

  // In one pass over the sessions (most recent first): this week and last week (Monday to
  // Sunday) as seen on `today`, a Date read in local time, and each kind's sessions with answers.
  function figures(sessions, today) {
    const todayDay = dayOfDate(today);
    const thisMonday = mondayOf(todayDay);
    const week = (monday) => ({ first: monday, last: monday + 6, sessions: 0, game: 0, practice: 0,
      seconds: 0, correct: 0, answers: 0 });
    const thisWeek = week(thisMonday);
    const lastWeek = week(thisMonday - 7);
    const answered = { game: [], practice: [] };
    const kinds = { game: 0, practice: 0 };
    // The share right of the last four weeks (today among them) and of the four before.
    const recent = { correct: 0, answers: 0 };
    const earlier = { correct: 0, answers: 0 };
    for (const s of sessions) {
      kinds[s.kind]++;
      const age = todayDay - s.started.dayIndex;
      const span = age >= 0 && age < TREND_DAYS ? recent :
        age >= TREND_DAYS && age < 2 * TREND_DAYS ? earlier : null;
      if (span !== null) {
        span.correct += s.correct;
        span.answers += s.answers;
      }
      if (s.answers > 0) {
        answered[s.kind].push(s);
      }
      const day = s.started.dayIndex;
      const w = day >= thisMonday && day <= thisMonday + 6 ? thisWeek :
        day >= thisMonday - 7 && day < thisMonday ? lastWeek : null;
      if (w !== null) {
        w.sessions++;
        w[s.kind]++;
        w.seconds += Math.max(0, s.duration);
        w.correct += s.correct;
        w.answers += s.answers;
      }
    }
    for (const w of [thisWeek, lastWeek]) {
      w.minutes = Math.round(w.seconds / 60);
    }
    return { thisWeek, lastWeek, answered, kinds, recent, earlier, todayDay };
  }

  // The day number of a Date, read in local time.
  function dayOfDate(date) {
    return dayNumber(date.getFullYear(), date.getMonth() + 1, date.getDate());
  }

  // The trend compares, and the hard situations look back over, four weeks.
  const TREND_DAYS = 28;
  // Shares right this many points apart are told as better or worse.
  const TREND_STEP = 5;

  function weekFigures(sessions, today) {
    const { thisWeek, lastWeek } = figures(sessions, today);
    return { thisWeek, lastWeek };
  }

  function dateOfDay(day) {
    const date = new Date(day * 86400000);
    return { year: date.getUTCFullYear(), month: date.getUTCMonth() + 1, day: date.getUTCDate(),
      weekday: date.getUTCDay() };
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

  function longDateText(day) {
    const d = dateOfDay(day);
    return `${d.year}년 ${d.month}월 ${d.day}일`;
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

  function tableRow([head, ...cells]) {
    return element('tr', {}, [
      element('th', { scope: 'row' }, [head]),
      ...cells.map((c) => element('td', {}, [c])),
    ]);
  }

  function table(className, caption, headings, rows) {
    return element('table', { class: className }, [
      element('caption', {}, [caption]),
      element('thead', {}, [element('tr', {}, headings.map((h) => element('th', { scope: 'col' },
        [h])))]),
      element('tbody', {}, rows.map(tableRow)),
    ]);
  }

  // With practice sessions among them, the weeks count the game's and the practice's apart.
  function weeksTable({ thisWeek, lastWeek }, practice) {
    const row = (name, w) => [
      `${name} (${shortDateText(w.first)} ~ ${shortDateText(w.last)})`,
      `${w.game}번`,
      ...(practice ? [`${w.practice}번`] : []),
      `${w.minutes}분`,
      shareText(w.correct, w.answers),
    ];
    return table('records-weeks', '이번 주와 지난주',
      ['주', '게임', ...(practice ? ['오늘의 연습'] : []), '연습한 시간', '맞힌 비율'],
      [row('이번 주', thisWeek), row('지난주', lastWeek)]);
  }

  const CHART = { width: 720, height: 260, left: 56, right: 24, top: 16, bottom: 44 };

  function pointTitle(p) {
    const share = shareText(p.correct, p.answers);
    const short = p.short ? ` ${NOTE_OF_FEW}` : '';
    if (p.at !== null) {
      return `${dateTimeText(p.at)}: ${share} (${p.answers}개 중 ${p.correct}개)${short}`;
    }
    return `${longDateText(p.first)} ~ ${longDateText(p.last)}, ${p.sessions}번: ${share} ` +
      `(${p.answers}개 중 ${p.correct}개)${short}`;
  }

  const NOTE_OF_FEW = `답이 ${FEW_ANSWERS}개보다 적어 흐리게 그리고 선으로 잇지 않았습니다.`;

  // One point per session with answers (`sessions`, most recent first), placed by its start time,
  // the share right upwards; the older ones summed per week.
  function chart(sessions, kind) {
    const points = chartPoints(sessions);
    const name = KIND_NAMES[kind];
    const plotWidth = CHART.width - CHART.left - CHART.right;
    const plotHeight = CHART.height - CHART.top - CHART.bottom;
    const first = points.length > 0 ? points[0].middle : 0;
    const span = points.length > 0 ? points[points.length - 1].middle - first : 0;
    const x = (p) => CHART.left + (span === 0 ? plotWidth / 2 :
      ((p.middle - first) / span) * plotWidth);
    const y = (p) => CHART.top + plotHeight * (1 - p.correct / p.answers);

    const summed = sessions.length > CHART_SESSIONS;
    const shares = points.map((p) => shareText(p.correct, p.answers));
    const few = points.filter((p) => p.short).length;
    const fewNote = few > 0 ? `${few}번은 ${NOTE_OF_FEW}` : '';
    const summary = points.length === 0 ? `답을 고른 ${name}이 아직 없습니다.` :
      `${name} ${sessions.length}번의 맞힌 비율. 처음 ${shares[0]}, 마지막 ` +
      `${shares[shares.length - 1]}.${summed ? ` ${NOTE_OF_WEEKS}` : ''}` +
      `${few > 0 ? ` ${fewNote}` : ''}`;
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
      for (const [p, anchor] of ends) {
        svg.append(svgElement('text', { x: x(p), y: CHART.height - 14, 'text-anchor': anchor,
          class: 'records-axis' }, [shortDateText(p.at === null ? p.first : p.at.dayIndex)]));
      }
      svg.append(svgElement('polyline', {
        points: points.filter((p) => !p.short)
          .map((p) => `${x(p).toFixed(1)},${y(p).toFixed(1)}`).join(' '),
        class: 'records-line',
      }));
      for (const p of points) {
        svg.append(svgElement('circle', {
          cx: x(p).toFixed(1), cy: y(p).toFixed(1), r: 5,
          class: ['records-point', ...(p.at === null ? ['records-point-weeks'] : []),
            ...(p.short ? ['records-point-few'] : [])].join(' '),
        }, [svgElement('title', {}, [pointTitle(p)])]));
      }
    }
    return element('figure', { class: 'records-chart' }, [
      element('figcaption', {}, [`${name}마다 맞힌 비율`]),
      svg,
      ...(summed ? [element('p', { class: 'records-chart-note' }, [NOTE_OF_WEEKS])] : []),
      ...(few > 0 ? [element('p', { class: 'records-chart-few' }, [fewNote])] : []),
    ]);
  }

  const NOTE_OF_WEEKS = `최근 ${CHART_SESSIONS}번은 한 번씩, 그보다 오래된 것은 주마다 합쳐 ` +
    '그렸습니다.';

  // The answers per domain of the practice, and of the game's questions, where any were read.
  function domainsTable(answers) {
    const rows = answers.domains.filter((d) => d.asked > 0).map((d) => [d.name, d.asked, d.right]);
    if (answers.game.asked > 0) {
      rows.push([GAME_QUESTIONS, answers.game.asked, answers.game.right]);
    }
    if (rows.length === 0) {
      return [];
    }
    return [table('records-domains', '분야별 답', ['분야', '답한 문제', '맞힌 답', '맞힌 비율'],
      rows.map(([name, asked, right]) => [name, `${asked}개`, `${right}개`,
        shareText(right, asked)]))];
  }

  // One player's answers in one pass, given today's day number: the counts per domain, the
  // questions missed in the last four weeks ({ mode, item, asked, missed, rightChosen } by
  // question), and per week (by its Monday) the practice's counts per domain and the seconds
  // each mode's answers took.
  function answerFigures(rows, todayDay) {
    const counts = newAnswerCounts();
    const questions = new Map();
    const weeks = new Map();
    for (const row of rows) {
      countAnswer(counts, row);
      const age = todayDay - row.day;
      if (age >= 0 && age < TREND_DAYS) {
        const key = `${row.mode} ${row.item}`;
        let question = questions.get(key);
        if (question === undefined) {
          question = { mode: row.mode, item: row.item, domain: row.domain, asked: 0, missed: 0,
            rightChosen: null };
          questions.set(key, question);
        }
        question.asked++;
        if (!row.right) {
          question.missed++;
        } else if (question.rightChosen === null && row.chosen !== '') {
          question.rightChosen = row.chosen;
        }
      }
      const monday = mondayOf(row.day);
      let week = weeks.get(monday);
      if (week === undefined) {
        week = { monday, domains: new Map(), seconds: { game: [], practice: [] } };
        weeks.set(monday, week);
      }
      week.seconds[row.mode].push(row.seconds);
      if (row.mode === 'practice') {
        const counted = week.domains.get(row.domain) || { asked: 0, right: 0 };
        counted.asked++;
        counted.right += row.right ? 1 : 0;
        week.domains.set(row.domain, counted);
      }
    }
    const hard = [...questions.values()].filter((q) => q.missed > 0)
      .sort((a, b) => b.missed - a.missed || a.asked - b.asked ||
        (a.mode + a.item < b.mode + b.item ? -1 : 1))
      .slice(0, HARD_SHOWN);
    return { counts, hard, asked: questions.size > 0,
      weeks: [...weeks.values()].sort((a, b) => b.monday - a.monday) };
  }

  // The questions missed most that are shown, and the weeks the weekly tables show.
  const HARD_SHOWN = 8;
  const WEEKS_SHOWN = 8;
  const NO_ITEMS = { practice: {}, game: {} };

  function domainName(file) {
    const domain = DOMAINS.find((d) => d.file === file);
    return domain ? domain.domain : file;
  }

  // What the view says of a question an answer names: its text and right answer from the items,
  // or, for one they do not hold, its number and the answer chosen when it was answered right.
  function questionText(items, question) {
    const known = items[question.mode] || {};
    const entry = Object.hasOwn(known, question.item) ? known[question.item] : null;
    return {
      q: entry ? entry.q : question.mode === 'game' ? `상황 ${question.item}번` :
        `문항 ${question.item}`,
      answer: entry ? entry.answer : question.rightChosen === null ? '—' : question.rightChosen,
      domain: question.mode === 'game' ? GAME_QUESTIONS : domainName(question.domain),
    };
  }

  const GAME_QUESTIONS = '게임의 상황 문제';

  // "어려워하신 상황": the questions missed most in the last four weeks, each with its right answer.
  function hardList(answered, items) {
    if (!answered.asked) {
      return [];
    }
    const list = answered.hard.map((question) => {
      const text = questionText(items, question);
      return element('li', {}, [
        element('p', { class: 'records-hard-question' }, [text.q]),
        element('p', { class: 'records-hard-answer' }, [`알맞은 방법: ${text.answer}`]),
        element('p', { class: 'records-hard-counts' }, [
          `나온 횟수 ${question.asked}회 · 틀린 횟수 ${question.missed}회 · ${text.domain}`]),
      ]);
    });
    return [element('section', { class: 'records-hard', 'aria-label': HARD_TITLE }, [
      element('p', { class: 'records-hard-title' }, [HARD_TITLE]),
      list.length > 0 ? element('ol', {}, list) :
        element('p', { class: 'records-hard-none' }, ['최근 4주 동안 틀린 문제가 없습니다.']),
    ])];
  }

  const HARD_TITLE = '어려워하신 상황 (최근 4주)';

  function weekText(monday) {
    return `${shortDateText(monday)} ~ ${shortDateText(monday + 6)}`;
  }

  function median(values) {
    const sorted = values.slice().sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }

  // Week by week, most recent first: the practice's share right per domain, and how long an
  // answer took (the median), for the weeks with answers.
  function weeklyTables(answered) {
    const tables = [];
    const practiceWeeks = answered.weeks.filter((w) => w.domains.size > 0).slice(0, WEEKS_SHOWN);
    const domains = DOMAINS.filter((d) => practiceWeeks.some((w) => w.domains.has(d.file)));
    if (domains.length > 0) {
      tables.push(table('records-domain-weeks', '오늘의 연습: 분야별 맞힌 비율 (주마다)',
        ['주', ...domains.map((d) => d.domain)], practiceWeeks.map((w) => [weekText(w.monday),
          ...domains.map((d) => {
            const counted = w.domains.get(d.file);
            return counted === undefined ? '—' :
              `${shareText(counted.right, counted.asked)} (${counted.asked}개 중 ${counted.right}개)`;
          })])));
    }
    const weeks = answered.weeks.slice(0, WEEKS_SHOWN);
    const modes = ['game', 'practice'].filter((mode) => weeks.some((w) => w.seconds[mode].length));
    if (modes.length > 0) {
      tables.push(table('records-seconds', '답을 고르기까지 걸린 시간 (주마다 가운데 값)',
        ['주', ...modes.map((mode) => KIND_NAMES[mode])], weeks.map((w) => [weekText(w.monday),
          ...modes.map((mode) => (w.seconds[mode].length === 0 ? '—' :
            `${median(w.seconds[mode]).toFixed(1)}초 (답 ${w.seconds[mode].length}개)`))])),
      element('p', { class: 'records-seconds-note' }, [
        '가운데 값: 그 주의 답 가운데 절반은 이보다 빨리, 절반은 이보다 늦게 골랐습니다.']));
    }
    return tables;
  }

  // The sessions table shows this many rows, and "더 보기" this many more each time.
  const TABLE_PAGE = 50;

  // With `places`, a last column says which folder (or store) each session came from; with
  // `kinds`, a second column whether it was the game or the practice.
  function sessionsTable(sessions, places, kinds) {
    const cells = (s) => [
      dateTimeText(s.started),
      ...(kinds ? [KIND_NAMES[s.kind]] : []),
      durationText(s.duration),
      s.kind === 'game' ? `${s.answers === 0 ? '기록 없음' : `답 ${s.answers}개`} · ${s.level}단계` :
        (s.answers === 0 ? '기록 없음' : `답 ${s.answers}개`),
      s.answers === 0 ? '기록 없음' :
        `${s.answers}개 중 ${s.correct}개 (${shareText(s.correct, s.answers)})`,
      s.completed ? '끝까지 마침' : '중간에 멈춤',
      ...(places ? [element('span', { class: 'records-place' }, [s.place])] : []),
    ];
    const sessionsTableNode = table('records-sessions',
      `지난 ${kinds ? '게임과 연습' : '게임'} (최근 것부터)`,
      ['날짜와 시각', ...(kinds ? ['종류'] : []), '연습한 시간', '어디까지', '맞힌 답',
        '끝까지 했는지', ...(places ? ['기록한 곳'] : [])], []);
    const body = sessionsTableNode.querySelector('tbody');
    const count = element('p', { class: 'records-count', 'aria-live': 'polite' });
    const more = element('button', { type: 'button', class: 'records-more records-noprint' },
      ['더 보기']);
    let shown = 0;
    const showMore = () => {
      const rows = sessions.slice(shown, shown + TABLE_PAGE).map((s) => tableRow(cells(s)));
      body.append(...rows);
      shown += rows.length;
      count.textContent = `모두 ${sessions.length}번 가운데 최근 ${shown}번을 보여 줍니다.`;
      return rows;
    };
    showMore();
    if (shown === sessions.length) {
      return [sessionsTableNode];
    }
    more.addEventListener('click', () => {
      const [first] = showMore();
      if (shown === sessions.length) {
        // The button goes; the keys go on from the first row it brought.
        const head = first.firstChild;
        head.setAttribute('tabindex', '-1');
        head.focus();
        more.remove();
      }
    });
    return [sessionsTableNode, count, more];
  }

  // What names a file in the list of its unreadable lines: its kind unless it is the game's
  // session file, its player's name when several players' files are shown, and its place when
  // the files come from several.
  function badLinesText(bad, places, playerName) {
    const names = [...(playerName === null ? [] : [playerName]),
      ...(bad.kind === 'practice' ? ['오늘의 연습 기록'] : []),
      ...(bad.kind === 'answers' ? ['답 기록'] : []), ...(places ? [bad.place] : [])];
    const rest = bad.count - bad.lines.length;
    return `읽지 못한 줄${names.length > 0 ? ` (${names.join(', ')})` : ''}: ` +
      `${bad.lines.join(', ')}${rest > 0 ? ` 외 ${rest}줄` : ''}`;
  }

  const OLDER_RECORDS = '이전 기록';

  // The players the view names, as { id, name, colour }: those of the list in its order, then the
  // folders of no player of the list, then the files kept before there were players (id '').
  function playersOf(files, listed) {
    const ids = new Set(files.map((file) => file.player || ''));
    const players = listed.map((p) => ({ id: p.id, name: p.name, colour: p.colour }));
    const known = new Set(players.map((p) => p.id));
    const others = [...ids].filter((id) => id !== '' && !known.has(id)).sort();
    players.push(...others.map((id) => ({ id, name: `${id} (목록에 없음)`, colour: null })));
    if (ids.has('')) {
      players.push({ id: '', name: OLDER_RECORDS, colour: null });
    }
    return { players, several: ids.size > 1 };
  }

  // Each player's sessions (most recent first) and answers, by id.
  function byPlayer(players, sessions, answerRows) {
    const records = new Map(players.map((p) => [p.id, { sessions: [], answers: [] }]));
    for (const session of sessions) {
      records.get(session.player).sessions.push(session);
    }
    for (const row of answerRows) {
      records.get(row.player).answers.push(row);
    }
    return records;
  }

  // One player's records, as a list of nodes.
  function playerView(records, context) {
    const { today, places, items } = context;
    const { sessions } = records;
    const seen = figures(sessions, today);
    const answered = answerFigures(records.answers, seen.todayDay);
    const nodes = [];
    if (sessions.length === 0) {
      nodes.push(element('p', { class: 'records-empty' }, [
        '아직 기록된 게임이 없습니다. 게임을 한 번 하고 나면 여기에서 기록을 볼 수 있습니다.']));
    } else {
      const practice = seen.kinds.practice > 0;
      nodes.push(weeksTable(seen, practice),
        ...['game', 'practice'].filter((kind) => seen.kinds[kind] > 0)
          .map((kind) => chart(seen.answered[kind], kind)));
    }
    nodes.push(...hardList(answered, items), ...weeklyTables(answered),
      ...domainsTable(answered.counts));
    if (sessions.length > 0) {
      nodes.push(...sessionsTable(sessions, places, seen.kinds.practice > 0));
    }
    return nodes;
  }

  // The share right of the last four weeks against the four before.
  function trendText({ recent, earlier }) {
    if (recent.answers === 0 || earlier.answers === 0) {
      return '비교할 기록이 아직 모자랍니다';
    }
    const before = Math.round((100 * earlier.correct) / earlier.answers);
    const now = Math.round((100 * recent.correct) / recent.answers);
    const figures = `${before}% → ${now}%`;
    return now - before >= TREND_STEP ? `나아짐 ↑ ${figures}` :
      before - now >= TREND_STEP ? `낮아짐 ↓ ${figures}` : `비슷함 ${figures}`;
  }

  // "전체 보기": every player's last session, this week and trend, one row each.
  function overview(players, records, context) {
    const rows = players.map((player) => {
      const { sessions } = records.get(player.id);
      const seen = figures(sessions, context.today);
      return [player.name,
        sessions.length === 0 ? '기록 없음' : longDateText(sessions[0].started.dayIndex),
        `${seen.thisWeek.sessions}번`, `${seen.thisWeek.minutes}분`, trendText(seen)];
    });
    return [table('records-overview', '모든 분의 기록',
      ['이름', '마지막으로 한 날', '이번 주 횟수', '이번 주 연습한 시간',
        '맞힌 비율 (최근 4주, 그 전 4주와 견주어)'], rows)];
  }

  // The buttons that choose whose records show below them ("전체 보기" for the overview), each
  // saying with aria-pressed whether it is the one shown.
  function playerPicker(players, show) {
    const buttons = [];
    const choose = (pressed, id) => {
      for (const button of buttons) {
        button.setAttribute('aria-pressed', String(button === pressed));
      }
      show(id);
    };
    const button = (label, colour, id) => {
      const node = element('button', { type: 'button', class: 'records-player records-noprint',
        'aria-pressed': 'false' }, [
        ...(colour === null ? [] : [swatch(colour)]),
        label]);
      node.addEventListener('click', () => choose(node, id));
      buttons.push(node);
      return node;
    };
    const group = element('div', { class: 'records-players', role: 'group',
      'aria-label': '누구의 기록을 볼지 고르기' }, [
      button('전체 보기', null, null),
      ...players.map((p) => button(p.name, colourOf(p), p.id)),
    ]);
    return { group, overview: () => choose(buttons[0], null) };
  }

  function swatch(colour) {
    const node = element('span', { class: 'records-player-colour', 'aria-hidden': 'true' });
    node.style.background = colour;
    return node;
  }

  // A player's colour as CSS, from the players' list's six; null for none.
  function colourOf(player) {
    const colours = root.SeulgiPlayers ? root.SeulgiPlayers.COLOURS : [];
    const colour = Number.isInteger(player.colour) ? colours[player.colour] : undefined;
    return colour === undefined ? null : colour.css;
  }

  // Fills `container` with the view of the session file `input`: its text, or several files as
  // one record, [{ text, place, kind, player }] as readFiles takes them. `options.today` (a Date,
  // now when absent) decides which week is this week; `options.printButton` adds a print button,
  // and `options.notice` a sentence above the records. `options.players` ([{ id, name, colour }])
  // names the players whose files these are, and `options.items` (SeulgiRecordItems' shape, that
  // script's when absent) the questions the answers name. With files of several players, buttons
  // choose whose records show, or an overview of all.
  function render(container, input, options = {}) {
    const files = typeof input === 'string' ? [{ text: input, place: '' }] : input;
    const context = {
      today: options.today || new Date(),
      places: new Set(files.map((file) => file.place)).size > 1,
      items: options.items || root.SeulgiRecordItems || NO_ITEMS,
    };
    const { sessions, bad, answerRows } = readFiles(files);
    const { players, several } = playersOf(files, options.players || []);
    const records = byPlayer(players, sessions, answerRows);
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
    const names = new Map(players.map((p) => [p.id, p.name]));
    const title = (player) => element('p', { class: 'records-player-title' }, [player.id === '' ?
      `${OLDER_RECORDS}: 사람마다 나누어 남기기 전의 기록` : `${player.name} 님의 기록`]);
    if (several) {
      const shown = element('div', { class: 'records-player-view' });
      const picker = playerPicker(players, (id) => shown.replaceChildren(...(id === null ?
        overview(players, records, context) :
        [title(players.find((p) => p.id === id)), ...playerView(records.get(id), context)])));
      picker.overview();
      view.append(picker.group, shown);
    } else {
      // One player's files, or none: that player's records, named when they are a player's.
      const only = players.find((p) => records.get(p.id).sessions.length +
        records.get(p.id).answers.length > 0);
      if (only !== undefined && only.id !== '') {
        view.append(title(only));
      }
      view.append(...playerView(only === undefined ? { sessions: [], answers: [] } :
        records.get(only.id), context));
    }
    for (const list of bad.filter((b) => b.count > 0)) {
      view.append(element('p', { class: 'records-bad' }, [
        badLinesText(list, context.places, several ? names.get(list.player) : null),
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

  // Which of the view's files `name` (a file's name or path) is: 'practice', 'answers' or, for
  // any other, 'game'.
  function kindOfFile(name) {
    const base = name.slice(name.lastIndexOf('/') + 1);
    return base === FILE_NAMES.practice ? 'practice' : base === FILE_NAMES.answers ? 'answers' :
      'game';
  }

  // The folder of a file's path, where the report says a session came from.
  function folderOf(source) {
    const slash = source.lastIndexOf('/');
    return slash > 0 ? source.slice(0, slash) : source;
  }

  // The report file's start: its files, each with its path and its player's id, and the
  // players' list, lie in a JSON data block.
  function renderEmbedded(doc) {
    const data = JSON.parse(doc.getElementById('records-data').textContent);
    doc.getElementById('records-source').textContent = data.files.map((f) => f.source).join(', ');
    return render(doc.getElementById('records'), data.files.map((f) => ({ text: f.csv,
      place: folderOf(f.source), kind: kindOfFile(f.source), player: f.player || '' })),
    { printButton: true, players: data.players || [] });
  }

  const api = { FILE_NAMES, parseCsv, readSessions, readFiles, chartPoints, weekFigures,
    kindOfFile, render, renderEmbedded };
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.SeulgiRecords = api;
  }
})(typeof window === 'undefined' ? globalThis : window);
