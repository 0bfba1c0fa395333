'use strict';
// The practice's controls on the page's menu, driven through the page's side of the bridge
// alone (the game's module is not loaded, so no frame takes a word before the test does): the
// words each button sends and in which order, "이어서 하기" only while the game offers it, the
// length kept for the next visit and sent again until the game shows it, all by keys too.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

const MENU = {
  menuVisible: true, hudVisible: false, modalVisible: false, blockPointer: true,
  leftLines: [], rightLines: [], centerLine: '', contentBlocks: [], toastText: '',
  modalKicker: '', modalTitle: '', modalBody: '', modalLines: [], primaryAction: '',
  primaryLabel: '', secondaryAction: '', secondaryLabel: '', textSize: 'normal',
  practiceResume: false, practiceLength: 12,
};

// The service worker is blocked: a page it controlled would load the module past the route.
const newContext = (options = {}) => site.browser.newContext({ ...options, serviceWorkers: 'block' });

async function openPage(context) {
  const page = await context.newPage();
  await page.route('**/seulgigotgan.js', (route) => route.fulfill({ status: 404 }));
  await page.goto(site.server.url);
  return page;
}

const show = (page, changes) => page.evaluate((state) => {
  window.__marloGameUi.setState(JSON.stringify(state));
}, { ...MENU, ...changes });

// Every word the page has for the game now, in order.
const words = (page) => page.evaluate(() => {
  const taken = [];
  for (let word = window.__marloGameUi.consumeAction(); word !== undefined;
    word = window.__marloGameUi.consumeAction()) {
    taken.push(word);
  }
  return taken;
});

const label = (page) => page.locator('#practice-length-button').textContent();

test('the practice buttons send their words, the length first', async () => {
  const context = await newContext({ viewport: { width: 1366, height: 668 } });
  const page = await openPage(context);
  await show(page, {});
  const resume = page.locator('#practice-resume-button');
  assert.equal(await resume.isVisible(), false);
  assert.equal(await label(page), '문제 수 12');

  await page.locator('#practice-button').click();
  assert.deepEqual(await words(page), ['practice']);

  await show(page, { practiceResume: true });
  assert.ok(await resume.isVisible());
  await resume.click();
  assert.deepEqual(await words(page), ['practice_resume']);

  // 12 -> 20 -> 6 -> 12; a start pressed after a change goes after the length.
  const expected = [['문제 수 20', 'practice_length_20'], ['문제 수 6', 'practice_length_6'],
    ['문제 수 12', 'practice_length_12']];
  for (const [shown, word] of expected) {
    await page.locator('#practice-length-button').click();
    assert.equal(await label(page), shown);
    assert.deepEqual(await words(page), [word]);
  }
  await page.locator('#practice-length-button').click();
  await page.locator('#practice-button').click();
  assert.deepEqual(await words(page), ['practice_length_20', 'practice']);

  // Play hides the menu; the game shows no "이어서 하기" once the session is under way.
  await show(page, { menuVisible: false, hudVisible: true, practiceResume: false,
    practiceLength: 20 });
  await show(page, { practiceLength: 20 });
  assert.equal(await resume.isVisible(), false);
  assert.deepEqual(await words(page), []);
  await context.close();
});

test('the length is kept for the next visit and sent until the game shows it', async () => {
  const context = await newContext();
  let page = await openPage(context);
  // Nothing chosen yet: the button shows the game's length.
  await show(page, { practiceLength: 20 });
  assert.equal(await label(page), '문제 수 20');
  assert.deepEqual(await words(page), []);
  await page.locator('#practice-length-button').click();
  assert.equal(await label(page), '문제 수 6');
  assert.deepEqual(await words(page), ['practice_length_6']);
  await page.close();

  page = await openPage(context);
  assert.equal(await label(page), '문제 수 6');
  // A game that starts with its own length hears the kept one on its menu, again until it shows
  // it; during play nothing is sent.
  await show(page, { menuVisible: false, hudVisible: true, practiceLength: 12 });
  assert.deepEqual(await words(page), []);
  await show(page, { practiceLength: 12 });
  assert.deepEqual(await words(page), ['practice_length_6']);
  await show(page, { practiceLength: 12 });
  assert.deepEqual(await words(page), ['practice_length_6']);
  await show(page, { practiceLength: 6 });
  assert.deepEqual(await words(page), []);
  assert.equal(await label(page), '문제 수 6');
  assert.equal(await page.evaluate(() => localStorage.getItem('seulgigotgan.practiceLength')),
    '6');

  // Anything else stored is no length: the game's own stands.
  await page.evaluate(() => localStorage.setItem('seulgigotgan.practiceLength', '7'));
  await page.close();
  page = await openPage(context);
  await show(page, { practiceLength: 12 });
  assert.equal(await label(page), '문제 수 12');
  assert.deepEqual(await words(page), []);
  await context.close();
});

test('the menu\'s buttons are reached by Tab in their order and pressed with Enter or Space',
  async () => {
    const context = await newContext({ viewport: { width: 1366, height: 668 } });
    const page = await openPage(context);
    await show(page, { practiceResume: true });
    await page.locator('#start-button').focus();
    const order = [];
    for (let i = 0; i < 7; i++) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => document.activeElement.id));
    }
    assert.deepEqual(order, ['practice-button', 'practice-resume-button', 'guide-button',
      'records-button', 'people-button', 'text-size-button', 'practice-length-button']);
    await page.keyboard.press('Enter');
    await page.locator('#practice-button').focus();
    await page.keyboard.press('Space');
    await page.locator('#practice-resume-button').focus();
    await page.keyboard.press('Enter');
    assert.deepEqual(await words(page), ['practice_length_20', 'practice', 'practice_resume']);

    // Every control of the menu inside the stage at a laptop's window, none overlapping another.
    const boxes = await page.evaluate(() => [...document.querySelectorAll('#menu button')]
      .filter((button) => !button.hidden)
      .map((button) => ({ id: button.id, ...button.getBoundingClientRect().toJSON() })));
    const stage = await page.locator('#stage').boundingBox();
    for (const box of boxes) {
      assert.ok(box.top >= stage.y && box.bottom <= stage.y + stage.height, `${box.id} in view`);
      assert.ok(box.height >= 44 && box.width >= 44, `${box.id} ${box.width}x${box.height}`);
      for (const other of boxes.filter((b) => b.id < box.id)) {
        const apart = box.right <= other.left || other.right <= box.left ||
          box.bottom <= other.top || other.bottom <= box.top;
        assert.ok(apart, `${box.id} and ${other.id} apart`);
      }
    }
    await context.close();
  });
