'use strict';
// Shortens the module's JavaScript in place: emscripten only strips its whitespace (its name
// shortening is the closure compiler's, which Debian's emscripten cannot run), so terser renames
// the local names and drops what can never run. The script's own names, which the page and the
// tests reach, stay as they are.
//
// Usage: node scripts/minify_module.js FILE (with NODE_PATH=/usr/share/nodejs for Debian's terser)

const fs = require('fs');
const { minify } = require('terser');

async function main() {
  const file = process.argv[2];
  const result = await minify(fs.readFileSync(file, 'utf8'), {
    ecma: 2020,
    compress: { passes: 2 },
    mangle: true,
  });
  fs.writeFileSync(file, result.code);
}

main().catch((error) => {
  console.error(`minify_module: ${error.message}`);
  process.exitCode = 1;
});
