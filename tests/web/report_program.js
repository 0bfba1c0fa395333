'use strict';
// Shared by the tests of seulgigotgan-report: the desktop build's program, copies of it, and a
// browser and a scratch folder for the tests of one file.

const { before, after } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchBrowser, ROOT } = require('./harness');

// The desktop build's program: SEULGI_REPORT_PROGRAM, else the `first` build's, else the other's.
// The tests take the debug build's first, as it runs with the sanitizers; a benchmark the
// release build's.
function reportProgram(first = 'debug') {
  const builds = first === 'debug' ? ['debug', 'release'] : ['release', 'debug'];
  const candidates = [process.env.SEULGI_REPORT_PROGRAM,
    ...builds.map((build) => path.join(ROOT, 'build', build, 'seulgigotgan-report'))];
  const found = candidates.find((c) => c && fs.existsSync(c));
  if (!found) {
    throw new Error(`seulgigotgan-report is not built: cmake --preset ${first} && ` +
      `cmake --build build/${first}`);
  }
  return found;
}

// A copy of the program in `folder`, where it looks for its files beside itself.
function copyReportProgram(folder) {
  const program = path.join(folder, 'seulgigotgan-report');
  fs.copyFileSync(reportProgram(), program);
  fs.chmodSync(program, 0o755);
  return program;
}

// A scratch folder (named from `prefix`), made now, and a browser, started before the calling
// file's first test; both gone after its last.
function reportWorkspace(prefix) {
  const space = { browser: null, work: fs.mkdtempSync(path.join(os.tmpdir(), prefix)) };
  before(async () => {
    space.browser = await launchBrowser();
  });
  after(async () => {
    await space.browser.close();
    fs.rmSync(space.work, { recursive: true, force: true });
  });
  return space;
}

module.exports = { copyReportProgram, reportProgram, reportWorkspace };
