'use strict';
// Shortens the module's JavaScript in place: emscripten only strips its whitespace (its name
// shortening is the closure compiler's, which Debian's emscripten cannot run), so terser renames
// the names and drops what can never run, or what nothing calls, the script's top-level names
// among them. `Module`, the one the page and the tests reach, stays as it is.
//
// Usage: node scripts/minify_module.js FILE (with NODE_PATH=/usr/share/nodejs for Debian's terser)

const fs = require('fs');
const { minify } = require('terser');

async function main() {
  const file = process.argv[2];
  const result = await minify(fs.readFileSync(file, 'utf8'), {
    ecma: 2020,
    toplevel: true,
    compress: { passes: 2 },
    mangle: { reserved: ['Module'] },
  });
  fs.writeFileSync(file, result.code);
}

main().catch((error) => {
  console.error(`minify_module: ${error.message}`);
  process.exitCode = 1;
});
