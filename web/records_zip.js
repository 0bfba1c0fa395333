'use strict';
// A zip archive of files as they are (stored, not compressed: the records are small and every
// reader opens such an archive), for the records dialog's export. Names are UTF-8 and say so.
(function (root) {
  const LOCAL_HEADER = 0x04034b50;
  const CENTRAL_HEADER = 0x02014b50;
  const END_OF_CENTRAL = 0x06054b50;
  // Version 2.0, the first with folders; made on Unix.
  const VERSION_NEEDED = 20;
  const VERSION_MADE = (3 << 8) | 20;
  const UTF8_NAMES = 1 << 11;
  const STORED = 0;
  // A regular file readable by all (rw-r--r--), in the upper half of the external attributes.
  const FILE_MODE = 0o100644;

  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) {
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      }
      table[n] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) {
      crc = CRC_TABLE[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    }
    return (crc ^ 0xffffffff) >>> 0;
  }

  // MS-DOS's time and date of a Date in local time, as zip keeps them (1980 at the earliest).
  function dosTime(date) {
    const year = Math.max(1980, date.getFullYear());
    return {
      time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
      date: ((year - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
    };
  }

  // The archive of `files` ([{ name, bytes }], `name` a path with '/' between folders), each
  // dated `when`, as bytes.
  function make(files, when = new Date()) {
    const encoder = new TextEncoder();
    const { time, date } = dosTime(when);
    const entries = files.map((file) => ({ name: encoder.encode(file.name), bytes: file.bytes,
      crc: crc32(file.bytes) }));
    const size = entries.reduce((sum, e) => sum + 30 + e.name.length + e.bytes.length +
      46 + e.name.length, 22);
    const out = new Uint8Array(size);
    const view = new DataView(out.buffer);
    let at = 0;
    const u16 = (value) => {
      view.setUint16(at, value, true);
      at += 2;
    };
    const u32 = (value) => {
      view.setUint32(at, value >>> 0, true);
      at += 4;
    };
    const put = (bytes) => {
      out.set(bytes, at);
      at += bytes.length;
    };
    // What the local and central headers share, from the version needed to the name's length.
    const common = (e) => {
      u16(VERSION_NEEDED);
      u16(UTF8_NAMES);
      u16(STORED);
      u16(time);
      u16(date);
      u32(e.crc);
      u32(e.bytes.length);
      u32(e.bytes.length);
      u16(e.name.length);
    };
    for (const e of entries) {
      e.offset = at;
      u32(LOCAL_HEADER);
      common(e);
      u16(0);
      put(e.name);
      put(e.bytes);
    }
    const central = at;
    for (const e of entries) {
      u32(CENTRAL_HEADER);
      u16(VERSION_MADE);
      common(e);
      // No extra field or comment, disk 0, no internal attributes.
      u16(0);
      u16(0);
      u16(0);
      u16(0);
      u32(FILE_MODE << 16);
      u32(e.offset);
      put(e.name);
    }
    const centralSize = at - central;
    u32(END_OF_CENTRAL);
    u16(0);
    u16(0);
    u16(entries.length);
    u16(entries.length);
    u32(centralSize);
    u32(central);
    u16(0);
    return out;
  }

  const api = Object.freeze({ crc32, make });
  if (typeof module === 'object' && module.exports) {
    module.exports = api;
  } else {
    root.SeulgiZip = api;
  }
})(globalThis);
