'use strict';
// The text size setting on the page: one press on the menu's button makes every text of the play
// screen a quarter larger (the game's blocks, the heads-up lines, the answer message), the choice
// is kept for the next visit, and Space or the start button still start the game.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { GamePage, serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

async function sizes(page) {
  return page.evaluate(() => {
    const px = (selector) => parseFloat(getComputedStyle(document.querySelector(selector)).fontSize);
    return { hud: px('#hud-left'), center: px('#hud-center'), toast: px('#toast') };
  });
}

test('the menu button switches the text size, kept for the next visit', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 860 } });
  const game = await GamePage.open(context, site.server.url);
  const { page } = game;
  const button = page.locator('#text-size-button');
  assert.equal(await button.textContent(), '글자 크기: 보통');

  await page.keyboard.press('Space');
  const normal = await game.next((p) => p.hudVisible);
  assert.equal(normal.textSize, 'normal');
  const normalFont = normal.contentBlocks[1].fontSize;
  const normalSizes = await sizes(page);
  await page.keyboard.press('Escape');
  await game.next((p) => p.menuVisible);

  await button.click();
  const large = await game.next((p) => p.menuVisible && p.textSize === 'large');
  assert.equal(large.menuVisible, true, 'the press did not start the game');
  assert.equal(await button.textContent(), '글자 크기: 크게');
  assert.equal(await button.getAttribute('aria-pressed'), 'true');
  // Space still starts the game, in the large size.
  await page.keyboard.press('Space');
  const played = await game.next((p) => p.hudVisible);
  assert.equal(played.textSize, 'large');
  assert.equal(played.contentBlocks[1].fontSize, Math.floor(normalFont * 5 / 4));
  const largeSizes = await sizes(page);
  for (const key of Object.keys(normalSizes)) {
    const ratio = largeSizes[key] / normalSizes[key];
    assert.ok(ratio > 1.2 && ratio < 1.3, `${key}: ${normalSizes[key]} -> ${largeSizes[key]}`);
  }
  // The heads-up lines do not touch, nor leave the top bar.
  const lines = await page.locator('#hud-left > div').evaluateAll((items) =>
    items.map((item) => item.getBoundingClientRect()).map((r) => ({ top: r.top, bottom: r.bottom })));
  const bar = await page.locator('#hud').boundingBox();
  assert.ok(lines[1].top >= lines[0].bottom, 'lines apart');
  assert.ok(lines[1].bottom <= bar.y + bar.height, 'inside the top bar');
  await game.screenshot('text_large_play');

  // The next visit starts large; the button turns it back, and the start button starts.
  await page.reload();
  game.seen = 0;
  await game.next((p) => p.menuVisible && p.textSize === 'large', 10000);
  assert.equal(await button.textContent(), '글자 크기: 크게');
  await button.click();
  await game.next((p) => p.menuVisible && p.textSize === 'normal');
  assert.equal(await page.evaluate(() => localStorage.getItem('seulgigotgan.textSize')), 'normal');
  await page.locator('#start-button').click();
  const again = await game.next((p) => p.hudVisible);
  assert.equal(again.contentBlocks[1].fontSize, normalFont);
  assert.deepEqual(game.errors, []);
  await context.close();
});
