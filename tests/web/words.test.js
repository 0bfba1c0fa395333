'use strict';
// The page's words: its own name for the way back to the menu where the payload says otherwise,
// advice that names the input in use, and the research note as a page of its own.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { assertAccessible, CONTENT, GamePage, ROOT, rightOption, serveGameInBrowser, situations } =
  require('./harness');

const site = serveGameInBrowser();
const PAGE = CONTENT.page;
const DIALOGS = CONTENT.dialogs;
const TO_MENU = DIALOGS.guide.primary;

// A keyboard and mouse, and a tablet: a touch screen alone.
const INPUTS = [
  ['keys', { viewport: { width: 1366, height: 668 } }],
  ['touch', { viewport: { width: 1024, height: 768 }, hasTouch: true, isMobile: true }],
];

async function openGame(options) {
  const context = await site.browser.newContext(options);
  return { context, game: await GamePage.open(context, site.server.url) };
}

// What the page shows as text, its hidden parts left out.
const shownText = (page) => page.evaluate(() => document.body.innerText);

async function press(page, kind, selector) {
  if (kind === 'touch') {
    await page.locator(selector).tap();
  } else {
    await page.locator(selector).click();
  }
}

test('the page names the way back "처음 화면으로" and gives advice for the input in use',
  async (t) => {
    for (const [kind, options] of INPUTS) {
      await t.test(kind, async () => {
        const { context, game } = await openGame(options);
        const { page } = game;
        const advice = (text) => (typeof text === 'string' ? text : text[kind]);
        assert.equal(await page.textContent('#menu-hint'), advice(PAGE.menuHint));
        assert.equal(await page.getAttribute('#canvas', 'aria-label'), advice(PAGE.canvasLabel));
        if (kind === 'touch') {
          assert.doesNotMatch(await shownText(page), /스페이스바|키보드/);
        }

        await press(page, kind, '#guide-button');
        const guide = await game.next((p) => p.modalVisible);
        assert.equal(guide.primaryLabel, TO_MENU, 'the payload keeps its word');
        assert.equal(guide.modalBody, DIALOGS.guide.body);
        assert.equal(await page.textContent('#modal-primary'), PAGE.toMenu);
        assert.equal(await page.textContent('#modal-body'), advice(PAGE.guideBody));
        assert.equal((await shownText(page)).includes(TO_MENU), false);
        await press(page, kind, '#modal-primary');
        await game.next((p) => p.menuVisible);

        // A level played to its summary, with the input's own presses.
        const answers = situations();
        await press(page, kind, '#start-button');
        for (let question = 1; question <= 4; question++) {
          const shown = await game.next((p) => p.hudVisible && p.toastText === '');
          const box = await page.locator('#blocks > div').nth(1 + rightOption(shown, answers))
            .boundingBox();
          const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
          if (kind === 'touch') {
            await page.touchscreen.tap(x, y);
          } else {
            await page.mouse.click(x, y);
          }
          await game.next((p) => p.toastText !== '');
        }
        const summary = await game.next((p) => p.modalVisible);
        assert.equal(summary.secondaryLabel, DIALOGS.levelComplete.secondary);
        assert.equal(summary.modalBody, DIALOGS.levelComplete.body);
        assert.equal(await page.textContent('#modal-secondary'), PAGE.toMenu);
        assert.equal(await page.textContent('#modal-body'), advice(PAGE.levelCompleteBody));
        assert.equal((await shownText(page)).includes(TO_MENU), false);
        if (kind === 'touch') {
          assert.doesNotMatch(await shownText(page), /스페이스바/);
        }
        await game.screenshot(`level_complete_${kind}`);

        // The game's last summary as the page shows it: the page's words again.
        await page.evaluate((dialog) => {
          const state = JSON.parse(window.__payloads.at(-1));
          window.__marloGameUi.setState(JSON.stringify({
            ...state, modalKicker: dialog.kicker, modalTitle: dialog.title,
            modalBody: dialog.body, primaryLabel: dialog.primary, primaryAction: 'menu',
            secondaryLabel: '', secondaryAction: '',
          }));
        }, DIALOGS.gameComplete);
        assert.equal(await page.textContent('#modal-primary'), PAGE.toMenu);
        assert.equal(await page.textContent('#modal-body'), PAGE.gameCompleteBody);
        assert.equal((await shownText(page)).includes(TO_MENU), false);
        assert.deepEqual(game.errors, []);
        await context.close();
      });
    }
  });

test('a key pressed on a tablet brings the key advice, a touch the touch advice again', async () => {
  const { context, game } = await openGame(INPUTS[1][1]);
  const { page } = game;
  assert.equal(await page.textContent('#menu-hint'), PAGE.menuHint.touch);
  await page.focus('#canvas');
  await page.keyboard.press('KeyI');
  await game.next((p) => p.modalVisible);
  assert.equal(await page.textContent('#menu-hint'), PAGE.menuHint.keys);
  assert.equal(await page.textContent('#modal-body'), PAGE.guideBody.keys);
  await page.locator('#modal-body').tap();
  assert.equal(await page.textContent('#modal-body'), PAGE.guideBody.touch);
  assert.equal(await page.textContent('#menu-hint'), PAGE.menuHint.touch);
  assert.deepEqual(game.errors, []);
  await context.close();
});

test('the research note is a page of its own, its Markdown rendered in the page\'s colours',
  async () => {
    const context = await site.browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const response = await page.goto(`${site.server.url}RESEARCH_BASIS.html`);
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'], /^text\/html/);
    const note = fs.readFileSync(path.join(ROOT, 'RESEARCH_BASIS.md'), 'utf8');
    const headings = note.split('\n').filter((line) => /^#{1,3} /.test(line))
      .map((line) => line.replace(/^#+ /, '').replace(/\*/g, ''));
    assert.deepEqual(await page.$$eval('h1, h2, h3', (found) => found.map((h) => h.textContent)),
      headings);
    assert.equal(await page.getAttribute('html', 'lang'), 'ko');
    assert.equal(await page.title(), headings[0]);
    const text = await page.evaluate(() => document.body.innerText);
    for (const markup of ['## ', '**', '](', '\n- ', '`']) {
      assert.equal(text.includes(markup), false, `no raw "${markup}" in the note's text`);
    }
    assert.ok(await page.locator('main li').count() >= 10, 'the lists are lists');
    assert.ok(await page.locator('main strong').count() >= 3, 'bold text is bold');
    const colours = await page.evaluate(() => ({
      page: getComputedStyle(document.documentElement).backgroundColor,
      note: getComputedStyle(document.querySelector('main')).backgroundColor,
      text: getComputedStyle(document.querySelector('main')).color,
    }));
    assert.deepEqual(colours,
      { page: 'rgb(252, 250, 244)', note: 'rgb(255, 255, 255)', text: 'rgb(52, 50, 44)' });
    await page.screenshot({ path: path.join(ROOT, 'build', 'screenshots', 'web', 'research_note.png'),
      fullPage: true });
    await assertAccessible(page, 'the research note');
    await context.close();
  });
