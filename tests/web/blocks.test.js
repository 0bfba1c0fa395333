'use strict';
// Every text of the situation bank fits inside its box, in the boxes of a three-answer level and
// of a four-answer one: the page shrinks a block's text step by step, never below the small text.
// Every text of the question bank keeps the size the game gave it there, in two lines at most.

const { after, test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { GamePage, ROOT, rightOption, serveGameInBrowser, situationBank, situations } =
  require('./harness');

// The question bank's items as the build makes them; the module has its own compiled copy.
const BANK = require(path.join(ROOT, 'build', 'web', 'generated', 'bank.js'));

const site = serveGameInBrowser();
const SMALL_TEXT = 34;

// Shows `payload` as the game would and measures each block: its text against its padded box,
// and the lines it was set on.
function layOut(page, payload) {
  return page.evaluate(async (json) => {
    await document.fonts.ready;
    window.__marloGameUi.setState(json);
    return [...document.querySelectorAll('#blocks > div')].map((box) => {
      const style = getComputedStyle(box);
      const text = box.firstChild;
      return {
        text: text.textContent,
        fontSize: parseFloat(style.fontSize),
        givenSize: Number(box.dataset.fontSize),
        lines: text.getClientRects().length,
        textHeight: text.offsetHeight,
        textWidth: text.scrollWidth,
        room: box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom),
        width: box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
      };
    });
  }, JSON.stringify(payload));
}

// Payloads in the geometry of `shown` that put every answer of every entry into a box.
function payloadsOf(shown, entries) {
  const [question, ...boxes] = shown.contentBlocks;
  const payloads = [];
  for (const entry of entries) {
    const answers = [entry.right, ...entry.wrong];
    for (let start = 0; start < answers.length; start += boxes.length) {
      const texts = boxes.map((_, i) => answers[(start + i) % answers.length]);
      payloads.push({
        ...shown,
        contentBlocks: [{ ...question, text: entry.question },
          ...boxes.map((box, i) => ({ ...box, text: texts[i] }))],
      });
    }
  }
  return payloads;
}

// The game played by keyboard to the first question of level 11, once for the tests of this
// file: a payload of a three-answer question and one of a four-answer question, by their number
// of answers.
const played = { game: null, context: null, geometries: {} };
let playing = null;
async function play() {
  played.context = await site.browser.newContext({ viewport: { width: 1440, height: 900 } });
  played.game = await GamePage.open(played.context, site.server.url);
  const { page } = played.game;
  const answers = situations();
  await page.locator('#canvas').focus();
  await page.keyboard.press('Space');
  for (let level = 1; level <= 11; level++) {
    for (let question = 1; question <= 4; question++) {
      const shown = await played.game.next((p) => p.hudVisible && p.toastText === '');
      played.geometries[shown.contentBlocks.length - 1] ??= shown;
      if (level === 11) {
        break;
      }
      for (let i = rightOption(shown, answers); i > 0; i--) {
        await page.keyboard.press('ArrowDown');
      }
      await page.keyboard.press('Space');
      await played.game.next((p) => p.toastText !== '');
    }
    if (level < 11) {
      await played.game.next((p) => p.modalVisible);
      await page.keyboard.press('Space');
    }
  }
  return played;
}
function playedGame() {
  playing ??= play();
  return playing;
}
after(async () => {
  await played.context?.close();
});

test('every question and answer of the bank fits its box with three and with four answers',
  async () => {
    const { page } = (await playedGame()).game;
    assert.deepEqual(Object.keys(played.geometries), ['3', '4']);
    for (const [options, shown] of Object.entries(played.geometries)) {
      let shrunk = 0;
      for (const payload of payloadsOf(shown, situationBank())) {
        for (const block of await layOut(page, payload)) {
          const where = `"${block.text}" with ${options} answers`;
          assert.ok(block.textHeight <= block.room + 0.5,
            `${where}: ${block.textHeight} px of text in ${block.room} px`);
          assert.ok(block.textWidth <= block.width + 0.5, `${where}: too wide`);
          assert.ok(block.fontSize >= SMALL_TEXT, `${where}: ${block.fontSize} px`);
          shrunk += block.fontSize < 49 ? 1 : 0;
        }
      }
      // The bank has answers that need shrinking at all in four-answer boxes (88 px tall).
      if (options === '4') {
        assert.ok(shrunk > 0, 'some answer needed a smaller size');
      }
    }
    await played.game.screenshot('play_4_options');
    assert.deepEqual(played.game.errors, []);
  });

test('every question and option of the question bank keeps its size, in two lines at most',
  async () => {
    const { page } = (await playedGame()).game;
    const items = BANK.map((item) =>
      ({ question: item.q, right: item.answer, wrong: item.wrong }));
    const faults = new Map();
    for (const [options, shown] of Object.entries(played.geometries)) {
      for (const payload of payloadsOf(shown, items)) {
        for (const block of await layOut(page, payload)) {
          const inside = block.textHeight <= block.room + 0.5 && block.textWidth <= block.width + 0.5;
          if (block.fontSize < block.givenSize || block.lines > 2 || !inside) {
            faults.set(block.text, `${options} answers: ${block.fontSize} px of ` +
              `${block.givenSize}, ${block.lines} lines, ${block.textWidth} of ${block.width} px wide`);
          }
        }
      }
    }
    const found = [...faults].map(([text, fault]) => `"${text}": ${fault}`);
    assert.deepEqual(found, [], `texts of the question bank not at their size:\n${found.join('\n')}`);
    assert.deepEqual(played.game.errors, []);
  });
