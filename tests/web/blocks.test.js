'use strict';
// Every text of the situation bank fits inside its box, in the boxes of a three-answer level and
// of a four-answer one: the page shrinks a block's text step by step, never below the small text.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, rightOption, serveGameInBrowser, situationBank, situations } =
  require('./harness');

const site = serveGameInBrowser();
const SMALL_TEXT = 34;

// Shows `payload` as the game would and measures each block: its text against its padded box.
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
        textHeight: text.offsetHeight,
        textWidth: text.scrollWidth,
        room: box.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom),
        width: box.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
      };
    });
  }, JSON.stringify(payload));
}

// Payloads in the geometry of `shown` that put every answer of every situation into a box.
function bankPayloads(shown) {
  const [question, ...boxes] = shown.contentBlocks;
  const payloads = [];
  for (const situation of situationBank()) {
    const answers = [situation.right, ...situation.wrong];
    for (let start = 0; start < answers.length; start += boxes.length) {
      const texts = boxes.map((_, i) => answers[(start + i) % answers.length]);
      payloads.push({
        ...shown,
        contentBlocks: [{ ...question, text: situation.question },
          ...boxes.map((box, i) => ({ ...box, text: texts[i] }))],
      });
    }
  }
  return payloads;
}

test('every question and answer of the bank fits its box with three and with four answers',
  async () => {
    const context = await site.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const game = await GamePage.open(context, site.server.url);
    const { page } = game;
    const answers = situations();
    await page.locator('#canvas').focus();
    await page.keyboard.press('Space');
    const geometries = {};
    for (let level = 1; level <= 11; level++) {
      for (let question = 1; question <= 4; question++) {
        const shown = await game.next((p) => p.hudVisible && p.toastText === '');
        geometries[shown.contentBlocks.length - 1] ??= shown;
        if (level === 11) {
          break;
        }
        for (let i = rightOption(shown, answers); i > 0; i--) {
          await page.keyboard.press('ArrowDown');
        }
        await page.keyboard.press('Space');
        await game.next((p) => p.toastText !== '');
      }
      if (level < 11) {
        await game.next((p) => p.modalVisible);
        await page.keyboard.press('Space');
      }
    }
    assert.deepEqual(Object.keys(geometries), ['3', '4']);

    for (const [options, shown] of Object.entries(geometries)) {
      let shrunk = 0;
      for (const payload of bankPayloads(shown)) {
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
    await game.screenshot('play_4_options');
    assert.deepEqual(game.errors, []);
    await context.close();
  });
