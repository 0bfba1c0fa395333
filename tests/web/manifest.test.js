'use strict';
// The page can be installed: its manifest is valid JSON that Chromium reads without complaint,
// names the game in Korean, opens standalone in landscape, and its icons are there at the sizes
// it states.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { serveGameInBrowser } = require('./harness');

const site = serveGameInBrowser();

// Width and height of a PNG, from its IHDR chunk.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG', 'a PNG file');
  assert.equal(bytes.subarray(12, 16).toString('latin1'), 'IHDR');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test('the manifest describes the installed game and its icons are there', async () => {
  const context = await site.browser.newContext();
  const page = await context.newPage();
  await page.goto(site.server.url);
  const link = await page.evaluate(() => document.querySelector('link[rel=manifest]').href);
  const response = await context.request.get(link);
  assert.equal(response.status(), 200);
  assert.match(response.headers()['content-type'], /^application\/manifest\+json/);
  const manifest = JSON.parse(await response.text());
  assert.equal(manifest.name, '슬기곳간');
  assert.equal(manifest.short_name, '슬기곳간');
  assert.equal(manifest.lang, 'ko');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'landscape');
  // The game's background and header colours, as the page's styles name them.
  const colours = await page.evaluate(() => {
    const style = getComputedStyle(document.documentElement);
    return [style.getPropertyValue('--background').trim(), style.getPropertyValue('--header').trim()];
  });
  assert.deepEqual([manifest.background_color, manifest.theme_color], colours);
  assert.equal(await page.evaluate(() => document.querySelector('meta[name=theme-color]').content),
    manifest.theme_color);

  // Chromium's own reading of it: no error, and its addresses inside the page's folder.
  const session = await context.newCDPSession(page);
  const read = await session.send('Page.getAppManifest');
  assert.deepEqual(read.errors, []);
  assert.equal(new URL(manifest.start_url, link).href, site.server.url);
  assert.equal(new URL(manifest.scope, link).href, site.server.url);

  const sizes = [];
  for (const icon of manifest.icons) {
    const file = await context.request.get(new URL(icon.src, link).href);
    assert.equal(file.status(), 200, icon.src);
    assert.equal(file.headers()['content-type'], icon.type, icon.src);
    const bytes = await file.body();
    if (icon.type === 'image/png') {
      assert.equal(pngSize(bytes), icon.sizes, icon.src);
    } else {
      assert.equal(icon.sizes, 'any');
      assert.match(bytes.toString('utf8'), /<svg[^>]*viewBox="0 0 (\d+) \1"/, icon.src);
    }
    sizes.push(icon.sizes);
  }
  // The sizes installing asks for at least.
  assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), sizes.join(' '));
  await context.close();
});
