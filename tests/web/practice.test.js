'use strict';
// The daily practice in the browser, played as a person would, once by keys and once by touch: a
// length of 6 chosen on the menu, one answer wrong on purpose (its right answer found in the
// question bank) with the right answer marked and the reason shown, nothing going on by itself for
// 5 s, "다음" pressed, the tab left in the middle and the session continued with "이어서 하기"
// at the question where it stopped, then finished. The files stored in IndexedDB are then judged
// by Python's csv module: the practice's session rows and answers.csv hold exactly the answers
// given, and the game's own session file is untouched.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { assertAccessible, centreOf, GamePage, ROOT, serveGameInBrowser } = require('./harness');
const { pythonRecords } = require('./python_csv');

const site = serveGameInBrowser();

const GAME_FILE = 'tollen_50_everyday_problem_solving_sessions.csv';
const PRACTICE_KEY = 'tollen_50_everyday_problem_solving_practice';
const PRACTICE_FILE = `${PRACTICE_KEY}_sessions.csv`;
const ANSWERS_FILE = 'answers.csv';
const SESSION_HEADER = ['game', 'status', 'started_at', 'ended_at', 'duration_seconds', 'language',
  'levels_cleared', 'correct_actions', 'wrong_actions', 'hints_used', 'restarts', 'score'];
const ANSWERS_HEADER = ['answered_at', 'session_started_at', 'mode', 'item', 'domain', 'grade',
  'options', 'chosen', 'result', 'seconds'];
const TIMESTAMP = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/;
const LENGTH = 6;
const NEXT = '다음';
const RIGHT_WAY = '알맞은 방법';

const SUCCESS = [98, 156, 92];
const ERROR = [206, 100, 84];

// Every bank item by its question, as the build makes them; the module fetches the same items.
const BANK = new Map(require(path.join(ROOT, 'build', 'web', 'generated', 'bank.js'))
  .map((item) => [item.q, item]));

const isPractice = (p) => p.hudVisible && Array.isArray(p.leftLines) &&
  p.leftLines[0] === '오늘의 연습';
const answered = (p) => p.contentBlocks.some((block) => block.text === NEXT);
const asking = (p) => isPractice(p) && !answered(p);
const progress = (n) => `${LENGTH}문제 중 ${n}번째`;

// What a question payload shows: its bank item, its option blocks in their order and the index
// of the right one.
function question(payload) {
  const [shown, ...rest] = payload.contentBlocks;
  const item = BANK.get(shown.text);
  assert.ok(item, `"${shown.text}" is a question of the bank`);
  const texts = new Set([item.answer, ...item.wrong]);
  const options = rest.filter((block) => texts.has(block.text));
  assert.ok(options.length === 3 || options.length === 4, `${options.length} options`);
  const right = options.findIndex((block) => block.text === item.answer);
  assert.ok(right >= 0, `the right answer of ${item.id} is among its options`);
  return { item, options, right };
}

function canvasPixel(page, x, y) {
  return page.evaluate(([px, py]) => [...document.getElementById('canvas').getContext('2d')
    .getImageData(px, py, 1, 1).data.slice(0, 3)], [x, y]);
}

// Waits until the mark left of an option has `colour` (SUCCESS for the tick, ERROR for the
// cross): the canvas is put in the frame that sent the payload, or the next.
async function assertMark(page, block, colour, what) {
  const deadline = Date.now() + 2000;
  let seen;
  for (;;) {
    seen = await canvasPixel(page, block.x - 8, block.y + Math.floor(block.h / 2));
    if (seen.every((value, i) => value === colour[i])) {
      return;
    }
    if (Date.now() > deadline) {
      assert.fail(`${what}: the mark's pixel is ${seen}, not ${colour}`);
    }
    await page.waitForTimeout(20);
  }
}

// How the player acts: by keys, or by touch on the page's buttons and the game's canvas.
const KEYS = {
  name: 'keys',
  context: { viewport: { width: 1366, height: 668 } },
  async pressButton(page, selector) {
    await page.locator(selector).focus();
    await page.keyboard.press('Enter');
  },
  async answer(page, shown, index) {
    await page.focus('#canvas');
    for (let i = 0; i < index; i++) {
      await page.keyboard.press('ArrowDown');
    }
    await page.keyboard.press('Space');
  },
  async next(page, payload, turn) {
    await page.keyboard.press(turn % 2 === 0 ? 'Space' : 'Enter');
  },
};
const TOUCH = {
  name: 'touch',
  context: { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true,
    deviceScaleFactor: 2 },
  async pressButton(page, selector) {
    await page.locator(selector).tap();
  },
  async answer(page, shown, index) {
    const at = await centreOf(page, shown.options[index]);
    await page.touchscreen.tap(at.x, at.y);
  },
  async next(page, payload) {
    const at = await centreOf(page, payload.contentBlocks.find((block) => block.text === NEXT));
    await page.touchscreen.tap(at.x, at.y);
  },
};

// Chooses the practice length of 6 with the menu's button (12 -> 20 -> 6).
async function chooseLength(game, input) {
  const { page } = game;
  const button = page.locator('#practice-length-button');
  assert.equal(await button.textContent(), '문제 수 12');
  await input.pressButton(page, '#practice-length-button');
  assert.equal(await button.textContent(), '문제 수 20');
  await input.pressButton(page, '#practice-length-button');
  assert.equal(await button.textContent(), '문제 수 6');
  const menu = await game.next((p) => p.menuVisible && p.practiceLength === LENGTH);
  assert.equal(menu.practiceResume, false);
}

// Answers the question on screen (`right` or not) and checks the feedback: the pressed answer
// marked, after a wrong one the right answer ticked and "알맞은 방법" shown, the reason always.
// Returns what was answered and the feedback's payload. `read` is the question's payload when it
// has been read already.
async function answerQuestion(game, input, position, right, read = undefined) {
  const { page } = game;
  const payload = read ?? await game.next(asking);
  assert.equal(payload.leftLines[1], progress(position));
  const shown = question(payload);
  const pick = right ? shown.right : (shown.right + 1) % shown.options.length;
  await input.answer(page, shown, pick);
  const feedback = await game.next((p) => isPractice(p) && answered(p));
  const texts = feedback.contentBlocks.map((block) => block.text).join('\n');
  assert.ok(texts.includes(shown.item.reason), `the reason of ${shown.item.id} shown: ${texts}`);
  // The feedback's words stand whole, one under the other, above the first answer.
  const placed = await page.evaluate(() => [...document.querySelectorAll('#blocks > div > span')]
    .map((span) => ({ text: span.textContent, ...span.getBoundingClientRect().toJSON() })));
  const verdict = placed.find((block) => block.text === feedback.contentBlocks[0].text);
  const reason = placed.find((block) => block.text === shown.item.reason);
  const first = placed.find((block) => block.text === shown.options[0].text);
  assert.ok(verdict.bottom <= reason.top + 1 && reason.bottom <= first.top,
    `the verdict ${JSON.stringify(verdict)}, the reason ${JSON.stringify(reason)}`);
  await assertMark(page, shown.options[pick], right ? SUCCESS : ERROR, 'the pressed answer');
  if (!right) {
    await assertMark(page, shown.options[shown.right], SUCCESS, 'the right answer');
    assert.ok(texts.includes(RIGHT_WAY) && texts.includes(shown.item.answer),
      `the right way told: ${texts}`);
  }
  return { answer: { item: shown.item, options: shown.options.length,
    chosen: shown.options[pick].text, right }, feedback, question: payload };
}

// Nothing goes on by itself while the feedback shows: no new payload, no new frame put.
async function holdsStill(game, seconds) {
  const { page } = game;
  const before = await page.evaluate(() => ({ payloads: window.__payloads.length,
    presented: Module.frameStats.presented }));
  await page.waitForTimeout(seconds * 1000);
  const after = await page.evaluate(() => ({ payloads: window.__payloads.length,
    presented: Module.frameStats.presented }));
  assert.deepEqual(after, before, `nothing changed in ${seconds} s`);
}

// A file of the page's storage, every tab's rows, once the appends under way have landed.
async function storedText(game, name) {
  await game.storageSettled();
  return game.page.evaluate(async (wanted) => {
    const { files } = await SeulgiSessionStore.readEverywhere();
    const file = files.find((f) => f.name.endsWith(`/${wanted}`) || f.name === wanted);
    return file ? new TextDecoder().decode(file.contents) + new TextDecoder().decode(file.kept) :
      '';
  }, name);
}

// Every record of `text` ends in CR LF, with no bare line feed.
function assertRecordForm(text, records) {
  assert.equal(text.split('\r\n').length - 1, records.length, 'every record ends in CR LF');
  assert.equal(text.split('\n').length - 1, records.length, 'no bare line feed');
}

// The practice's session rows hold the two parts of the session, and answers.csv every answer
// given, in order, each row naming its part's start.
function assertFiles(practiceText, answersText, parts) {
  const sessions = pythonRecords(practiceText);
  assertRecordForm(practiceText, sessions);
  assert.deepEqual(sessions[0], SESSION_HEADER);
  const rows = sessions.slice(1);
  assert.deepEqual(rows.map((row) => [row[0], row[1]]),
    [[PRACTICE_KEY, 'stopped'], [PRACTICE_KEY, 'completed']]);
  rows.forEach((row, i) => {
    const right = parts[i].filter((a) => a.right).length;
    const wrong = parts[i].length - right;
    assert.match(row[2], TIMESTAMP);
    assert.match(row[3], TIMESTAMP);
    assert.ok(row[2] <= row[3], `${row}`);
    assert.deepEqual(row.slice(5), ['ko', '0', String(right), String(wrong), '0', '0',
      String(right)], `session row ${i + 1}: ${row}`);
  });

  const answers = pythonRecords(answersText);
  assertRecordForm(answersText, answers);
  assert.deepEqual(answers[0], ANSWERS_HEADER);
  const given = parts.flatMap((part, i) => part.map((a) => ({ ...a, started: rows[i][2] })));
  assert.equal(answers.length - 1, given.length, 'one row an answer');
  answers.slice(1).forEach((row, i) => {
    const a = given[i];
    const [answeredAt, startedAt, mode, item, domain, grade, options, chosen, result, seconds] =
      row;
    assert.match(answeredAt, TIMESTAMP);
    assert.ok(answeredAt >= startedAt, `${row}`);
    assert.deepEqual([startedAt, mode, item, domain, grade, options, chosen, result],
      [a.started, 'practice', a.item.id, a.item.id.split('-')[0], String(a.item.grade),
        String(a.options), a.chosen, a.right ? 'right' : 'wrong'], `answer ${i + 1}`);
    assert.match(seconds, /^\d+\.\d$/);
  });
}

// Leaving the tab in the middle: by reloading it, or by closing it and opening the game again.
async function reload(game) {
  await game.page.reload();
  const again = new GamePage(game.page);
  await again.next((p) => p.menuVisible);
  return again;
}
async function closeAndReopen(game, context) {
  await game.page.close();
  return GamePage.open(context, site.server.url);
}

for (const [input, leave, leaving] of [[KEYS, reload, 'reloading'],
  [TOUCH, closeAndReopen, 'closing']]) {
  test(`a practice session by ${input.name}, left by ${leaving} the tab, continued and finished`,
    async () => {
      const context = await site.browser.newContext(input.context);
      let game = await GamePage.open(context, site.server.url);
      let { page } = game;
      assert.equal(await page.locator('#practice-resume-button').isVisible(), false);
      await chooseLength(game, input);
      await input.pressButton(page, '#practice-button');

      // Three answers, the second wrong on purpose; then the tab left at the fourth question.
      const before = [];
      for (const [position, right] of [[1, true], [2, false], [3, true]]) {
        const { answer, feedback } = await answerQuestion(game, input, position, right);
        before.push(answer);
        if (!right) {
          await game.screenshot(`practice_${input.name}_wrong`);
          await holdsStill(game, 5);
          assert.equal(await page.evaluate(() => window.__payloads.length), game.seen,
            'the feedback is still the last payload');
        }
        await input.next(page, feedback, position);
      }
      const waiting = await game.next(asking);
      assert.equal(waiting.leftLines[1], progress(4));
      assert.equal(await page.locator('#practice-resume-button').isVisible(), false);

      game = await leave(game, context);
      page = game.page;
      const menu = await game.next((p) => p.menuVisible && p.practiceResume === true);
      assert.equal(menu.practiceLength, LENGTH);
      assert.equal(await page.locator('#practice-length-button').textContent(), '문제 수 6');
      const resume = page.locator('#practice-resume-button');
      assert.ok(await resume.isVisible(), '"이어서 하기" shown');
      await game.screenshot(`practice_${input.name}_resume_menu`);
      await assertAccessible(page, `the menu with "이어서 하기" (${input.name})`);
      await input.pressButton(page, '#practice-resume-button');

      // The question where it stopped, then the rest of the session.
      const resumed = await game.next(asking);
      assert.equal(resumed.leftLines[1], progress(4));
      assert.equal(resumed.contentBlocks[0].text, waiting.contentBlocks[0].text);
      const after = [];
      for (let position = 4; position <= LENGTH; position++) {
        const { answer, feedback } = await answerQuestion(game, input, position, true,
          position === 4 ? resumed : undefined);
        after.push(answer);
        await input.next(page, feedback, position);
      }
      const summary = await game.next((p) => p.modalVisible);
      assert.equal(summary.primaryAction, 'menu');
      assert.equal(summary.primaryLabel, '처음 화면으로');
      const rightCount = [...before, ...after].filter((a) => a.right).length;
      assert.ok([summary.modalTitle, summary.modalBody, ...summary.modalLines].join('\n')
        .includes(String(rightCount)), 'the summary tells how many were right');
      await game.screenshot(`practice_${input.name}_summary`);
      await input.pressButton(page, '#modal-primary');
      const back = await game.next((p) => p.menuVisible);
      assert.equal(back.practiceResume, false, 'a finished session is not offered again');

      assertFiles(await storedText(game, PRACTICE_FILE), await storedText(game, ANSWERS_FILE),
        [before, after]);
      assert.equal(await storedText(game, GAME_FILE), '', 'no row of the game');
      assert.equal(await page.evaluate(() => document.querySelectorAll('canvas').length), 1);
      assert.deepEqual(game.errors, []);
      await context.close();
    });
}

// Esc during the feedback leaves for the menu, where the session waits to be continued; the
// game's own session started from there writes its answers beside the practice's.
test('Esc leaves a practice session for the menu; the game still starts with Space', async () => {
  const context = await site.browser.newContext(KEYS.context);
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  await chooseLength(game, KEYS);
  await KEYS.pressButton(page, '#practice-button');
  const { answer } = await answerQuestion(game, KEYS, 1, false);
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible && p.practiceResume === true);
  assert.ok(await page.locator('#practice-resume-button').isVisible());
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');

  await page.keyboard.press('Space');
  const played = await game.next((p) => p.hudVisible && p.toastText === '');
  assert.ok(!isPractice(played), 'Space starts the game');
  assert.deepEqual(played.leftLines, ['단계 1', '문항 1 / 4']);
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);

  const sessions = pythonRecords(await storedText(game, PRACTICE_FILE));
  assert.deepEqual(sessions.slice(1).map((row) => [row[0], row[1], row[7], row[8]]),
    [[PRACTICE_KEY, 'stopped', '0', '1']]);
  const answers = pythonRecords(await storedText(game, ANSWERS_FILE));
  assert.deepEqual(answers.slice(1).map((row) => [row[2], row[3], row[7], row[8]]),
    [['practice', answer.item.id, answer.chosen, 'wrong']]);
  const games = pythonRecords(await storedText(game, GAME_FILE));
  assert.deepEqual(games.slice(1).map((row) => [row[0], row[1], row[7], row[8]]),
    [['tollen_50_everyday_problem_solving', 'stopped', '0', '0']]);
  assert.deepEqual(game.errors, []);
  await context.close();
});
