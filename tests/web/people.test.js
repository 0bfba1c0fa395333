'use strict';
// The players of a shared device in the browser, made as a carer makes them: the menu's
// "사람 관리" dialog, names typed into its field and colours chosen among its buttons. Each player's
// rows land in a folder of their own in IndexedDB (judged by Python's csv module), a removed
// player's files are moved aside and never deleted, a device without players keeps its files
// where they always were, and no name a carer types reaches a key or the page's markup.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const {
  assertAccessible, centreOf, CONTENT, GamePage, ROOT, rightOption, serveGameInBrowser, situations,
} = require('./harness');
const { pythonRecords } = require('./python_csv');
const SeulgiPlayers = require(path.join(ROOT, 'web', 'players_text.js'));

const site = serveGameInBrowser();

// Each situation's question by its number in the content, as answers.csv names it.
const QUESTIONS = new Map(CONTENT.situations.map((s, i) => [String(i + 1), s.question]));

const GAME_FILE = 'tollen_50_everyday_problem_solving_sessions.csv';
const SESSION_HEADER = ['game', 'status', 'started_at', 'ended_at', 'duration_seconds', 'language',
  'levels_cleared', 'correct_actions', 'wrong_actions', 'hints_used', 'restarts', 'score'];
const ANSWERS_HEADER = ['answered_at', 'session_started_at', 'mode', 'item', 'domain', 'grade',
  'options', 'chosen', 'result', 'seconds'];
const KEPT_PREFIX = 'seulgigotganUnsavedSessionRows:';
const ASK_FIRST = (name) => `${name} 님을 빼시겠습니까?`;
const ASK_AGAIN = '정말 빼시겠습니까? 기록은 지우지 않고 따로 보관합니다.';
const NO_NAME = '이름을 적어 주세요.';
const TAKEN = '같은 이름이 이미 있습니다.';

const dialogButton = (page, name) =>
  page.locator('#people-dialog').getByRole('button', { name, exact: true });

async function openPeople(page) {
  await page.locator('#people-button').click();
  await page.waitForSelector('#people-dialog #people-add');
}

// The players the dialog lists, as it shows them.
function listed(page) {
  return page.$$eval('#people-dialog .people-row', (rows) => rows.map((row) => [
    row.querySelector('.people-name').textContent,
    row.querySelector('.people-colour-name').textContent,
  ]));
}

// Fills in the dialog's form as a carer does: the name typed key by key (or put in at once, as
// a paste or an input method's syllable is, with `insert`), the colour pressed by its name.
async function fillForm(page, name, colour, insert = false) {
  const input = page.locator('#people-name-input');
  await input.click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Backspace');
  if (insert) {
    await page.keyboard.insertText(name);
  } else {
    await page.keyboard.type(name);
  }
  if (colour) {
    await page.locator('#people-dialog .people-colour', { hasText: colour }).click();
  }
  await dialogButton(page, '저장').click();
  // Saved, the list comes back; refused, the form says why.
  await page.waitForFunction(() => !document.querySelector('#people-dialog form') ||
    document.querySelector('#people-dialog .people-problem').textContent !== '');
}

async function addPlayer(page, name, colour, insert = false) {
  await dialogButton(page, '사람 추가').click();
  await fillForm(page, name, colour, insert);
}

// The row's button (`label`) of the player shown as `name`.
function rowButton(page, name, label) {
  return page.locator('#people-dialog .people-row')
    .filter({ has: page.locator('.people-name', { hasText: name }) })
    .getByRole('button', { name: label, exact: true });
}

function problemText(page) {
  return page.locator('#people-dialog .people-problem').textContent();
}

const storedList = (page) => page.evaluate(() => localStorage.getItem('seulgigotganPlayers'));

// Every record of the session store as IndexedDB holds it: { file, id, text }.
function storedRecords(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('seulgigotgan-sessions');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const all = db.transaction('appends').objectStore('appends').getAll();
      all.onsuccess = () => {
        db.close();
        resolve(all.result.map((record) => ({ file: record.file, id: record.id,
          text: new TextDecoder().decode(record.bytes) })));
      };
      all.onerror = () => reject(all.error);
    };
  }));
}

// Adds records to the session store as the module's appends are: { file, id, text }.
function plantRecords(page, records) {
  return page.evaluate((list) => new Promise((resolve, reject) => {
    const request = indexedDB.open('seulgigotgan-sessions');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('appends', 'readwrite');
      for (const { file, id, text } of list) {
        transaction.objectStore('appends').add({ file, id, bytes: new TextEncoder().encode(text) });
      }
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
      transaction.onerror = () => reject(transaction.error);
    };
  }), records);
}

// The text of each stored file, by its path in the session folder.
async function storedFiles(game) {
  await game.storageSettled();
  const files = new Map();
  for (const record of await storedRecords(game.page)) {
    files.set(record.file, (files.get(record.file) || '') + record.text);
  }
  return files;
}

// Whether the game shows a question now.
const asking = (p) => p.hudVisible && p.toastText === '' && p.contentBlocks.length > 1;

// "누가 하시나요?" with a tile for each of `names`, in that order.
const picking = (names) => (p) => !p.menuVisible && !p.hudVisible &&
  names.every((name) => p.contentBlocks.some((block) => block.text.includes(name)));
const tileOf = (payload, name) => payload.contentBlocks.find((block) => block.text.includes(name));

// One game as a player: started from the menu, the player chosen on the picker (`choose`), one
// question answered right and the game stopped with Esc. Returns the answered question.
async function playOne(game, names, choose) {
  const { page } = game;
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  const picker = await game.next(picking(names));
  const order = names.map((name) => picker.contentBlocks.indexOf(tileOf(picker, name)));
  assert.deepEqual(order, [...order].sort((a, b) => a - b),
    `the tiles in the list's order, the last player first: ${names}`);
  await choose(page, picker);
  const shown = await game.next(asking);
  const right = rightOption(shown, situations());
  const at = await centreOf(page, shown.contentBlocks[right + 1]);
  await page.mouse.click(at.x, at.y);
  await game.next((p) => p.toastText !== '');
  await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  return shown.contentBlocks[0].text;
}

// The game in a context of its own, with `players` ([name, colour]) added in the dialog, closed
// again.
async function openWithPlayers(players) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await openPeople(page);
  for (const [name, colour] of players) {
    await addPlayer(page, name, colour);
  }
  await dialogButton(page, '닫기').click();
  return { context, game, page };
}

// One player's files: a "stopped" session row with one right answer, and that answer.
function assertPlayerFiles(files, id, question) {
  const sessions = pythonRecords(files.get(`${id}/${GAME_FILE}`) || '');
  assert.deepEqual(sessions[0], SESSION_HEADER, `${id}'s session file`);
  assert.deepEqual(sessions.slice(1).map((row) => [row[1], row[7], row[8]]),
    [['stopped', '1', '0']], `${id}'s session rows`);
  const answers = pythonRecords(files.get(`${id}/answers.csv`) || '');
  assert.deepEqual(answers[0], ANSWERS_HEADER, `${id}'s answers`);
  assert.equal(answers.length, 2, `${id} answered once`);
  assert.deepEqual([answers[1][1], answers[1][2], answers[1][8]],
    [sessions[1][2], 'game', 'right']);
  assert.equal(QUESTIONS.get(answers[1][3]), question, `${id}'s answer is to the question asked`);
}

test('players are added, renamed and removed in the dialog; a removed player\'s files are moved ' +
  'aside and a new player never gets a used id', async () => {
  const context = await site.browser.newContext();
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  const payloadsBefore = await game.payloadCount();

  await openPeople(page);
  assert.equal(await page.locator('#people-dialog .people-empty').textContent(),
    '아직 등록한 사람이 없습니다.');
  await addPlayer(page, '김영희', '초록');
  // A second player gets the first colour no one has when none is chosen.
  await addPlayer(page, '박철수', null);
  assert.deepEqual(await listed(page), [['김영희', '초록'], ['박철수', '파랑']]);
  await assertAccessible(page, 'the people dialog\'s list');

  // Names the list does not take, said in words; nothing is saved.
  const problems = [['', NO_NAME], ['  　 ', NO_NAME], ['김영희', TAKEN], [' 박철수\t', TAKEN]];
  for (const [name, words] of problems) {
    await addPlayer(page, name, '보라');
    assert.equal(await problemText(page), words, `"${name}"`);
    await dialogButton(page, '취소').click();
  }
  await rowButton(page, '김영희', '이름 바꾸기').click();
  assert.equal(await page.locator('#people-name-input').inputValue(), '김영희');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'people-name-input');
  assert.equal(await page.locator('#people-dialog input[type=radio]:checked').getAttribute('value'),
    '1');
  await assertAccessible(page, 'the people dialog\'s form');
  await fillForm(page, '박철수', null);
  assert.equal(await problemText(page), TAKEN);
  await fillForm(page, '김영희 할머니', '주황');
  assert.deepEqual(await listed(page), [['김영희 할머니', '주황'], ['박철수', '파랑']]);
  assert.equal(await storedList(page),
    'seulgi-players 1\nnext 3\nplayer p1 2 김영희 할머니\nplayer p2 0 박철수\nend\n');

  // Keys in the dialog are its own: the typed names and Enters started nothing; Esc closes it.
  await page.keyboard.press('Escape');
  // The dialog's close event, which gives the keys back to the game, comes a task later.
  await page.waitForFunction(() => !document.getElementById('people-dialog').open &&
    document.activeElement.id === 'canvas');
  const since = await page.evaluate((n) => window.__payloads.slice(n), payloadsBefore);
  assert.ok(since.every((text) => JSON.parse(text).menuVisible), 'the game stayed on its menu');

  // The files of both players, one append of p2's kept only in localStorage, p2's practice.
  const planted = [
    { file: 'p1/answers.csv', id: 'a1', text: 'p1 answers\r\n' },
    { file: `p2/${GAME_FILE}`, id: 'a2', text: 'p2 sessions\r\n' },
    { file: 'p2/answers.csv', id: 'a3', text: 'p2 answers\r\n' },
    { file: 'answers.csv', id: 'a4', text: 'before players\r\n' },
  ];
  await plantRecords(page, planted);
  await page.evaluate((prefix) => {
    localStorage.setItem(`${prefix}k1`, JSON.stringify({ id: 'k1',
      file: '/session_logs/p2/answers.csv', header: '', rows: 'p2 kept\r\n' }));
    localStorage.setItem('seulgigotganPracticeState:p2', 'p2 practice');
  }, KEPT_PREFIX);

  // Asked twice; "취소" at either question keeps everything.
  await openPeople(page);
  await rowButton(page, '박철수', '빼기').click();
  assert.equal(await page.locator('#people-dialog .people-question').textContent(),
    ASK_FIRST('박철수'));
  await dialogButton(page, '취소').click();
  await rowButton(page, '박철수', '빼기').click();
  await dialogButton(page, '빼기').click();
  assert.equal(await page.locator('#people-dialog .people-question').textContent(), ASK_AGAIN);
  await dialogButton(page, '취소').click();
  assert.equal((await listed(page)).length, 2);
  assert.deepEqual((await storedRecords(page)).filter((r) => r.file.startsWith('removed/')), []);
  await rowButton(page, '박철수', '빼기').click();
  await dialogButton(page, '빼기').click();
  await dialogButton(page, '빼기').click();
  await page.waitForFunction(() => document.querySelectorAll('#people-dialog .people-row').length === 1);
  assert.deepEqual(await listed(page), [['김영희 할머니', '주황']]);
  assert.equal(await storedList(page),
    'seulgi-players 1\nnext 3\nplayer p1 2 김영희 할머니\nend\n');

  const aside = (record) => (record.file.startsWith('p2/') ?
    { ...record, file: `removed/${record.file}` } : record);
  const byId = (a, b) => a.id.localeCompare(b.id);
  assert.deepEqual((await storedRecords(page)).sort(byId), planted.map(aside).sort(byId));
  const keys = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage)
    .map((key) => [key, localStorage.getItem(key)])));
  assert.equal(keys['seulgigotganPracticeState:removed:p2'], 'p2 practice');
  assert.equal(keys['seulgigotganPracticeState:p2'], undefined);
  assert.equal(JSON.parse(keys[`${KEPT_PREFIX}k1`]).file, '/session_logs/removed/p2/answers.csv');

  // Reloaded, the game puts the kept append with the rest of the removed player's files, marks
  // the players' files in their folders and leaves the removed ones out of its own.
  await page.reload();
  const again = new GamePage(page);
  await again.next((p) => p.menuVisible);
  const files = await storedFiles(again);
  assert.equal(files.get('removed/p2/answers.csv'), 'p2 answers\r\np2 kept\r\n');
  assert.equal(files.has('p2/answers.csv'), false);
  const paths = await page.evaluate(() => Module.sessionFiles.paths());
  assert.deepEqual(['/session_logs/p1/answers.csv', '/session_logs/answers.csv']
    .map((file) => paths.includes(file)), [true, true]);
  assert.deepEqual(['/session_logs/removed/', '/session_logs/p2/']
    .map((folder) => paths.some((path) => path.startsWith(folder))), [false, false]);

  // A damaged list is read as none and left as it is until a new one is saved; the new player
  // gets an id that no stored folder has.
  await page.evaluate(() => localStorage.setItem('seulgigotganPlayers', 'seulgi-players 1\nnext'));
  await openPeople(page);
  assert.equal(await page.locator('#people-dialog .people-row').count(), 0);
  assert.equal(await storedList(page), 'seulgi-players 1\nnext');
  await addPlayer(page, '새 사람', '청록');
  assert.equal(await storedList(page), 'seulgi-players 1\nnext 4\nplayer p3 5 새 사람\nend\n');
  assert.deepEqual(again.errors, []);
  await context.close();
});

// What a carer may type, and the name kept (null: refused).
const HOSTILE_NAMES = [
  '<img src=x onerror="window.__hurt=1">',
  '"큰따옴표" \'작은따옴표\'',
  '../../p1',
  'p1/../removed',
  'ㅎ'.repeat(200),
  '',
  '   ',
  '\u202e거꾸로\u202c',
];

test('hostile names are shown as text, kept cleaned and never reach a key', async () => {
  const context = await site.browser.newContext();
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await openPeople(page);
  const kept = [];
  for (const typed of HOSTILE_NAMES) {
    const name = SeulgiPlayers.cleanName(typed);
    // The long one comes as a paste would; the field takes at most 20 characters of it.
    await addPlayer(page, typed, null, typed.length > 20);
    if (name === null) {
      assert.equal(await problemText(page), NO_NAME, JSON.stringify(typed));
      await dialogButton(page, '취소').click();
    } else {
      kept.push(name);
      assert.deepEqual((await listed(page)).map(([shown]) => shown), kept, JSON.stringify(typed));
    }
  }
  assert.deepEqual(kept.map((name) => [...name].length <= 20), kept.map(() => true));
  assert.equal(await page.evaluate(() => window.__hurt), undefined);
  assert.equal(await page.locator('#people-dialog img').count(), 0);

  const list = SeulgiPlayers.parse(await storedList(page));
  assert.deepEqual(list.players.map((player) => [player.id, player.name]),
    kept.map((name, i) => [`p${i + 1}`, name]));

  // On the picker the names are text too; the first plays, and its files go by its id alone.
  await dialogButton(page, '닫기').click();
  await playOne(game, kept.slice(0, 2), async () => {
    assert.equal(await page.locator('#blocks img').count(), 0);
    await page.keyboard.press('1');
  });
  assert.equal(await page.evaluate(() => window.__hurt), undefined);
  const played = [...(await storedFiles(game)).keys()].sort();
  assert.deepEqual(played, ['p1/answers.csv', `p1/${GAME_FILE}`]);

  // Removed, a hostile player's files go aside by the id alone.
  await openPeople(page);
  await plantRecords(page, [{ file: 'p3/answers.csv', id: 'h1', text: 'x\r\n' }]);
  await rowButton(page, kept[2], '빼기').click();
  await dialogButton(page, '빼기').click();
  await dialogButton(page, '빼기').click();
  await page.waitForFunction((n) =>
    document.querySelectorAll('#people-dialog .people-row').length === n, kept.length - 1);
  const names = (await storedRecords(page)).map((record) => record.file);
  assert.ok(names.includes('removed/p3/answers.csv'), names.join(' '));
  const keys = await page.evaluate(() => Object.keys(localStorage));
  for (const name of kept) {
    for (const key of [...names, ...keys]) {
      assert.ok(!key.includes(name), `"${name}" in "${key}"`);
    }
  }
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('without players the files stay in the session folder itself', async () => {
  const context = await site.browser.newContext();
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  const shown = await game.next(asking);
  const right = rightOption(shown, situations());
  for (let i = 0; i < right; i++) {
    await page.keyboard.press('ArrowDown');
  }
  await page.keyboard.press('Space');
  await game.next((p) => p.toastText !== '');
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);
  const files = await storedFiles(game);
  assert.deepEqual([...files.keys()].sort(), ['answers.csv', GAME_FILE]);
  assert.deepEqual(pythonRecords(files.get(GAME_FILE)).map((row) => row[1]),
    ['status', 'stopped']);
  assert.equal(await page.evaluate(() => localStorage.getItem('seulgigotganPlayers')), null);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('two players made in the dialog each play as themselves, their rows in their own folders',
  async () => {
    const { context, game, page } = await openWithPlayers([['김영희', '초록'], ['박철수', '보라']]);

    // The first by keys: Enter takes the first tile, the last player (here the first made).
    const first = await playOne(game, ['김영희', '박철수'], async () => {
      await page.keyboard.press('Enter');
    });
    // The second by a click on the tile; the one who played last is offered first.
    const second = await playOne(game, ['김영희', '박철수'], async (p, picker) => {
      const at = await centreOf(p, tileOf(picker, '박철수'));
      await p.mouse.click(at.x, at.y);
    });
    const files = await storedFiles(game);
    assert.deepEqual([...files.keys()].sort(),
      ['p1/answers.csv', `p1/${GAME_FILE}`, 'p2/answers.csv', `p2/${GAME_FILE}`]);
    assertPlayerFiles(files, 'p1', first);
    assertPlayerFiles(files, 'p2', second);
    assert.equal(await storedList(page),
      'seulgi-players 1\nnext 3\nplayer p2 3 박철수\nplayer p1 1 김영희\nend\n');

    // The picker now offers the one who played last first.
    await page.focus('#canvas');
    await page.keyboard.press('Space');
    await game.next(picking(['박철수', '김영희']));
    await page.keyboard.press('Escape');
    await game.next((p) => p.menuVisible);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

// Opens the records dialog and waits for its view.
async function openRecords(page) {
  await page.locator('#records-button').click();
  await page.waitForSelector('#records-dialog .seulgi-records, #records-dialog .records-error');
}

test('the records dialog shows each player\'s sessions apart and lists both in its overview',
  async () => {
    const { context, game, page } = await openWithPlayers([['김영희', '초록'], ['박철수', '보라']]);
    await playOne(game, ['김영희', '박철수'], async () => {
      await page.keyboard.press('1');
    });
    await playOne(game, ['김영희', '박철수'], async () => {
      await page.keyboard.press('2');
    });
    await playOne(game, ['박철수', '김영희'], async () => {
      await page.keyboard.press('1');
    });
    await game.storageSettled();

    await openRecords(page);
    const picker = page.locator('#records-dialog .records-players');
    // In the list's order: the one who played last first.
    assert.deepEqual(await picker.getByRole('button').allTextContents(),
      ['전체 보기', '박철수', '김영희']);
    await picker.getByRole('button', { name: '전체 보기' }).click();
    const overview = await page.$$eval('#records-dialog .records-overview tbody tr',
      (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
    assert.deepEqual(overview.map((row) => [row[0], row[2]]), [['박철수', '2번'], ['김영희', '1번']]);
    for (const [name, sessions] of [['김영희', 1], ['박철수', 2]]) {
      await picker.getByRole('button', { name }).click();
      assert.equal(await page.locator('#records-dialog .records-sessions tbody tr').count(),
        sessions, name);
    }
    assert.deepEqual(game.errors, []);
    await context.close();
  });

// Every bank item of the practice by its question, as the build makes them.
const BANK = new Map(require(path.join(ROOT, 'build', 'web', 'generated', 'bank.js'))
  .map((item) => [item.q, item]));

test('the one player\'s practice keeps its state under the player\'s key, and the player\'s ' +
  'answers are read back after a reload', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 800 } });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await page.evaluate(() => localStorage.setItem('seulgigotganPracticeState', 'before players'));
  await openPeople(page);
  await addPlayer(page, '김영희', null);
  await dialogButton(page, '닫기').click();

  // One player plays without being asked.
  await page.locator('#practice-button').click();
  const shown = await game.next((p) => p.hudVisible && Array.isArray(p.leftLines) &&
    p.leftLines[0] === '오늘의 연습');
  const item = BANK.get(shown.contentBlocks[0].text);
  assert.ok(item, 'a question of the bank');
  const option = shown.contentBlocks.find((block) => block.text === item.answer);
  const at = await centreOf(page, option);
  await page.mouse.click(at.x, at.y);
  await game.next((p) => p.contentBlocks.some((block) => block.text === '다음'));
  await page.focus('#canvas');
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible && p.practiceResume === true);

  const files = await storedFiles(game);
  const practiceFile = 'p1/tollen_50_everyday_problem_solving_practice_sessions.csv';
  assert.deepEqual([...files.keys()].sort(), ['p1/answers.csv', practiceFile]);
  const answers = pythonRecords(files.get('p1/answers.csv'));
  assert.deepEqual(answers.slice(1).map((row) => [row[2], row[3], row[8]]),
    [['practice', item.id, 'right']]);
  const states = await page.evaluate(() => [localStorage.getItem('seulgigotganPracticeState'),
    localStorage.getItem('seulgigotganPracticeState:p1')]);
  assert.equal(states[0], 'before players', 'the state before players untouched');
  assert.ok(states[1] && states[1] !== 'before players', 'the player\'s own state kept');

  // Reloaded, the game puts the player's answers back whole and marks the session file empty.
  await page.reload();
  const again = new GamePage(page);
  await again.next((p) => p.menuVisible);
  await again.storageSettled();
  const inMemory = await page.evaluate((names) => names.map((name) =>
    new TextDecoder().decode(Module.sessionFiles.read(`/session_logs/${name}`))),
  ['p1/answers.csv', practiceFile]);
  assert.deepEqual(inMemory, [files.get('p1/answers.csv'), '']);
  assert.deepEqual([...game.errors, ...again.errors], []);
  await context.close();
});

test('a player\'s row kept on leaving is put back in the player\'s folder once', async () => {
  const { context, game, page } = await openWithPlayers([['김영희', null]]);
  await page.focus('#canvas');
  await page.keyboard.press('Space');
  await game.next(asking);
  await page.keyboard.press('Space');
  await game.next((p) => p.toastText !== '');
  // The page is hidden without going: the session ends and its row is kept aside as well.
  await page.evaluate(() => {
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: true }));
  });
  await game.next((p) => p.menuVisible);
  const file = `p1/${GAME_FILE}`;
  const rows = (await storedFiles(game)).get(file);
  const kept = await page.evaluate((prefix) => Object.keys(localStorage)
    .filter((key) => key.startsWith(prefix)).map((key) => JSON.parse(localStorage.getItem(key))),
  KEPT_PREFIX);
  const last = kept.find((piece) => piece.file === `/session_logs/${file}`);
  assert.ok(last, `the session's row kept: ${JSON.stringify(kept)}`);
  assert.ok(rows.endsWith(last.rows), 'the kept row is the session\'s last');

  // IndexedDB loses it; the next start puts it back where it was, once.
  await page.evaluate((id) => new Promise((resolve, reject) => {
    const request = indexedDB.open('seulgigotgan-sessions');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const transaction = db.transaction('appends', 'readwrite');
      const store = transaction.objectStore('appends');
      store.index('id').getKey(id).onsuccess = (event) => store.delete(event.target.result);
      transaction.oncomplete = () => {
        db.close();
        resolve();
      };
    };
  }), last.id);
  assert.equal((await storedFiles(game)).get(file) || '',
    rows.slice(0, rows.length - last.header.length - last.rows.length));
  for (let i = 0; i < 2; i++) {
    await page.reload();
    const again = new GamePage(page);
    await again.next((p) => p.menuVisible);
    assert.equal((await storedFiles(again)).get(file), rows);
  }
  const sessions = pythonRecords(rows);
  assert.deepEqual(sessions.slice(1).map((row) => row[1]), ['stopped']);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the players\' text is asked for at the dialog\'s first opening; a failed load says so and ' +
  'is tried again', async () => {
  const context = await site.browser.newContext();
  let refuse = true;
  await context.route('**/players_text.js', (route) => (refuse ? route.abort() : route.continue()));
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  assert.equal(await page.evaluate(() => 'SeulgiPlayers' in window), false, 'none before');
  await page.locator('#people-button').click();
  assert.equal(await page.locator('#people-dialog .people-problem').textContent(),
    '사람 목록을 불러오지 못했습니다. 페이지를 새로 고친 뒤 다시 열어 주세요.');
  await dialogButton(page, '닫기').click();
  refuse = false;
  await openPeople(page);
  await addPlayer(page, '김영희', null);
  assert.deepEqual(await listed(page), [['김영희', '파랑']]);
  await context.close();
});
