'use strict';
// Shared by the tests of seulgigotgan-report: the desktop build's program, copies of it, and a
// browser and a scratch folder for the tests of one file.

const { before, after } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launchBrowser, ROOT } = require('./harness');

// The desktop build's program: SEULGI_REPORT_PROGRAM, else the debug build's (it runs with the
// sanitizers), else the release build's.
function reportProgram() {
  const candidates = [process.env.SEULGI_REPORT_PROGRAM,
    path.join(ROOT, 'build', 'debug', 'seulgigotgan-report'),
    path.join(ROOT, 'build', 'release', 'seulgigotgan-report')];
  const found = candidates.find((c) => c && fs.existsSync(c));
  if (!found) {
    throw new Error('seulgigotgan-report is not built: cmake --preset debug && ' +
      'cmake --build build/debug');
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
