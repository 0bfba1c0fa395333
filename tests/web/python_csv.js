'use strict';
// Reads CSV the way an independent tool does: Python's csv module, strictly, through
// tests/tools/read_csv.py.

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const READ_CSV = path.resolve(__dirname, '..', 'tools', 'read_csv.py');

// The records of the CSV file `file`; fails where Python refuses it.
function pythonFileRecords(file) {
  const read = spawnSync('/usr/bin/python3', [READ_CSV, file], { encoding: 'utf8' });
  assert.equal(read.status, 0, read.stderr);
  return JSON.parse(read.stdout);
}

// The records of a CSV text, written to a file of its own and read as above.
function pythonRecords(text) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-csv-'));
  try {
    const file = path.join(folder, 'records.csv');
    fs.writeFileSync(file, text);
    return pythonFileRecords(file);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

module.exports = { pythonFileRecords, pythonRecords };
