'use strict';
// "읽어 주기": the question and its numbered answers read in Korean through the browser's speech
// synthesis (stubbed here, so every call is seen), stopped by an answer, by leaving the question
// and by a second press; a browser without a Korean voice is told, not read to in another voice.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { assertAccessible, GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

// A speech synthesis with `voices` (null: none at all) that logs each call in order.
function stubSpeech(voices) {
  window.__speech = [];
  if (voices === null) {
    Object.defineProperty(window, 'speechSynthesis', { configurable: true, value: undefined });
    delete window.SpeechSynthesisUtterance;
    return;
  }
  window.SpeechSynthesisUtterance = class {
    constructor(text) {
      this.text = text;
      this.lang = '';
      this.rate = 1;
      this.voice = null;
    }
  };
  window.__voices = voices;
  const listeners = [];
  window.__voicesChanged = () => listeners.forEach((listener) => listener());
  const synthesis = {
    addEventListener: (type, listener) => type === 'voiceschanged' && listeners.push(listener),
    getVoices: () => voices.map((lang) => ({ lang, name: `voice ${lang}` })),
    speak: (u) => window.__speech.push(['speak', u.text, u.lang, u.rate, u.voice && u.voice.lang]),
    cancel: () => window.__speech.push(['cancel']),
  };
  Object.defineProperty(window, 'speechSynthesis', { configurable: true, get: () => synthesis });
}

async function openQuestion(voices) {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.addInitScript(stubSpeech, voices);
  const game = await GamePage.open(context, site.server.url);
  await game.page.focus('#canvas');
  await game.page.keyboard.press('Space');
  const question = await game.next((p) => p.hudVisible && p.toastText === '' &&
    p.contentBlocks.length > 1);
  await game.page.waitForSelector('#speak-button:not([hidden])');
  return { context, game, question };
}

const speech = (page) => page.evaluate(() => window.__speech.splice(0));
const label = (page) => page.textContent('#speak-button');

// What reading `question` should say: its text, then each answer after its number.
function reading(question, voice = 'ko-KR') {
  const [asked, ...answers] = question.contentBlocks.map((block) => block.text);
  return [asked, ...answers.map((answer, i) => `${i + 1}번, ${answer}`)]
    .map((text) => ['speak', text, 'ko-KR', 0.9, voice]);
}

test('R reads the question and its numbered answers in Korean; a second press stops it',
  async () => {
    const { context, game, question } = await openQuestion(['en-US', 'ko-KR', 'ja-JP']);
    const { page } = game;
    assert.deepEqual(await speech(page), []);
    assert.equal(await label(page), '읽어 주기');
    await page.keyboard.press('KeyR');
    const said = await speech(page);
    assert.deepEqual(said, [['cancel'], ...reading(question)]);
    assert.ok(said.length >= 3, 'a question and at least two answers');
    assert.equal(await label(page), '그만 읽기');
    const box = await page.locator('#speak-button').boundingBox();
    assert.ok(box.y + box.height <= 860, `the button is in the window (${JSON.stringify(box)})`);
    await game.screenshot('read_aloud');
    await assertAccessible(page, 'a question with its read-aloud button');

    // The button: pressed again it stops; pressed once more it reads again.
    await page.locator('#speak-button').click();
    assert.deepEqual(await speech(page), [['cancel']]);
    assert.equal(await label(page), '읽어 주기');
    await page.locator('#speak-button').click();
    assert.deepEqual(await speech(page), [['cancel'], ...reading(question)]);

    // Answering stops it, and the button goes until the next question.
    await page.focus('#canvas');
    await page.keyboard.press('Space');
    await game.next((p) => p.toastText !== '');
    await page.waitForSelector('#speak-button', { state: 'hidden' });
    assert.deepEqual(await speech(page), [['cancel']]);

    // The next question reads its own text; leaving it for the menu stops the reading.
    const next = await game.next((p) => p.hudVisible && p.toastText === '' &&
      p.contentBlocks.length > 1);
    assert.notEqual(next.contentBlocks[0].text, question.contentBlocks[0].text);
    await page.waitForSelector('#speak-button:not([hidden])');
    await page.keyboard.press('KeyR');
    assert.deepEqual(await speech(page), [['cancel'], ...reading(next)]);
    await page.keyboard.press('Escape');
    await game.next((p) => p.menuVisible);
    await page.waitForSelector('#speak-button', { state: 'hidden' });
    assert.deepEqual(await speech(page), [['cancel']]);
    // At the menu R reads nothing.
    await page.keyboard.press('KeyR');
    assert.deepEqual(await speech(page), []);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('a Korean voice found after a press without one makes the button offer to read again',
  async () => {
    const { context, game, question } = await openQuestion([]);
    const { page } = game;
    await page.locator('#speak-button').click();
    assert.equal(await label(page), '한국어 음성이 없어 읽을 수 없습니다');
    await page.evaluate(() => {
      window.__voices.push('ko-KR');
      window.__voicesChanged();
    });
    assert.equal(await label(page), '읽어 주기');
    await page.locator('#speak-button').click();
    assert.deepEqual(await speech(page), [['cancel'], ...reading(question)]);
    assert.deepEqual(game.errors, []);
    await context.close();
  });

test('a Korean voice under another Korean tag is used; none is never replaced by another language',
  async (t) => {
    for (const [name, voices, voice] of [
      ['a voice tagged ko', ['en-US', 'ko'], 'ko'],
      ['only other languages', ['en-US', 'ja-JP', 'kok-IN'], null],
      ['no voice at all', [], null],
      ['no speech synthesis', null, null],
    ]) {
      await t.test(name, async () => {
        const { context, game, question } = await openQuestion(voices);
        const { page } = game;
        assert.equal(await page.evaluate(() => typeof speechSynthesis === 'object'),
          voices !== null);
        await page.locator('#speak-button').click();
        if (voice) {
          assert.deepEqual(await speech(page), [['cancel'], ...reading(question, voice)]);
        } else {
          assert.deepEqual(await speech(page), []);
          assert.equal(await label(page), '한국어 음성이 없어 읽을 수 없습니다');
          await page.focus('#canvas');
          await page.keyboard.press('KeyR');
          assert.deepEqual(await speech(page), []);
          await assertAccessible(page, `the read-aloud button with ${name}`);
        }
        assert.deepEqual(game.errors, []);
        await context.close();
      });
    }
  });
