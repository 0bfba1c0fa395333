'use strict';
// The records export's archive, judged by Python's zipfile: each entry's name, bytes, date and
// CRC-32, stored and with UTF-8 names, over the cases that move its offsets.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { make } = require('../../web/records_zip.js');

const READ = [
  'import json, sys, zipfile',
  'with zipfile.ZipFile(sys.argv[1]) as z:',
  '    print(json.dumps({"bad": z.testzip(), "entries": [{"name": i.filename,',
  '        "utf8": bool(i.flag_bits & 0x800), "stored": i.compress_type == zipfile.ZIP_STORED,',
  '        "date": list(i.date_time), "hex": z.read(i).hex()} for i in z.infolist()]}))',
].join('\n');

function readByPython(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'seulgi-zip-'));
  try {
    const file = path.join(folder, 'records.zip');
    fs.writeFileSync(file, bytes);
    return JSON.parse(execFileSync('/usr/bin/python3', ['-c', READ, file], { encoding: 'utf8' }));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const encoder = new TextEncoder();
const every = Uint8Array.from({ length: 256 }, (_, i) => i);
const large = Uint8Array.from({ length: 300000 }, (_, i) => (i * 7919) % 251);

test('Python\'s zipfile reads every entry as it was given', () => {
  const cases = [
    // [what, files, date]
    ['no files', [], new Date(2026, 11, 18, 9, 30, 20)],
    ['an empty file', [['players.txt', new Uint8Array(0)]], new Date(2026, 0, 1, 0, 0, 0)],
    ['every byte value, Korean folder names', [['이전 기록/answers.csv', every],
      ['p12/기록.csv', encoder.encode('가,나\r\n')]], new Date(2030, 5, 30, 23, 59, 58)],
    ['a large file between small ones', [['a.txt', encoder.encode('a')], ['p1/big.csv', large],
      ['z.txt', encoder.encode('z')]], new Date(1999, 1, 28, 12, 0, 0)],
  ];
  for (const [what, files, date] of cases) {
    const read = readByPython(make(files.map(([name, bytes]) => ({ name, bytes })), date));
    assert.equal(read.bad, null, `${what}: every CRC-32 holds`);
    assert.deepEqual(read.entries.map((e) => [e.name, e.utf8, e.stored, e.hex]),
      files.map(([name, bytes]) => [name, true, true, Buffer.from(bytes).toString('hex')]), what);
    for (const entry of read.entries) {
      assert.deepEqual(entry.date, [date.getFullYear(), date.getMonth() + 1, date.getDate(),
        date.getHours(), date.getMinutes(), date.getSeconds()], what);
    }
  }
});
