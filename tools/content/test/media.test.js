'use strict';
const test = require('node:test');
const assert = require('node:assert');
const zlib = require('zlib');
const { probePng, probeMp3 } = require('../lib/media');

function chunk(type, data) {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(zlib.crc32(body));
  return Buffer.concat([len, body, crc]);
}

// An 8-bit RGBA image of w x h.
function png(w, h, rows = h) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const raw = Buffer.alloc(rows * (1 + w * 4), 0x7f);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr), chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

test('PNG structure and pixel data are checked', () => {
  assert.deepStrictEqual(probePng(png(3, 2)), { width: 3, height: 2 });
  const good = png(3, 2);
  const flipped = Buffer.from(good);
  flipped[40] ^= 0xff; // inside IDAT
  const cases = [
    [Buffer.from('GIF89a'.padEnd(40, ' ')), /signature/],
    [good.subarray(0, good.length - 12), /IEND/],
    [flipped, /CRC/],
    [png(3, 2, 1), /bytes, .* expected/],
  ];
  for (const [buf, error] of cases) assert.throws(() => probePng(buf), error);
});

// MPEG-2 layer III, 32 kbit/s, 22.05 kHz, mono: 104-byte frames of 576 samples.
function mp3(frames, junkEvery = 0) {
  const frame = Buffer.alloc(104);
  frame.set([0xff, 0xf3, 0x40, 0xc4]);
  const parts = [];
  for (let i = 0; i < frames; i++) {
    parts.push(frame);
    if (junkEvery && i % junkEvery === 0) parts.push(Buffer.alloc(30, 0x11));
  }
  return Buffer.concat(parts);
}

test('MP3 duration comes from the frame headers', () => {
  const { seconds, frames, rate } = probeMp3(mp3(383));
  assert.strictEqual(frames, 383);
  assert.strictEqual(rate, 22050);
  assert.ok(Math.abs(seconds - (383 * 576) / 22050) < 1e-9);
  const tagged = Buffer.concat([Buffer.from([0x49, 0x44, 0x33, 4, 0, 0, 0, 0, 0, 10]), Buffer.alloc(10), mp3(10)]);
  assert.strictEqual(probeMp3(tagged).frames, 10);
  assert.throws(() => probeMp3(Buffer.alloc(5000, 0x20)), /no MPEG audio frames/);
  assert.throws(() => probeMp3(mp3(100, 2)), /between frames/);
});
