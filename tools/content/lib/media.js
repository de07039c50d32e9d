'use strict';
// Probing built media without trusting their names: PNG structure and
// pixel data, MP3 frame headers, TrueType collections.

const zlib = require('zlib');

const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

// Decodes the PNG's structure: signature, chunk CRCs, IHDR, and inflates
// the image data to check it holds exactly the rows the header promises.
// Returns { width, height } or throws with what is wrong.
function probePng(buf) {
  if (buf.length < 33 || !buf.subarray(0, 8).equals(PNG_SIGNATURE)) throw new Error('not a PNG (bad signature)');
  let pos = 8;
  let ihdr = null;
  const idat = [];
  let ended = false;
  while (pos + 12 <= buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    if (pos + 12 + len > buf.length) throw new Error(`chunk ${type} runs past the end of the file`);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    const crc = buf.readUInt32BE(pos + 8 + len);
    if (zlib.crc32(buf.subarray(pos + 4, pos + 8 + len)) !== crc) throw new Error(`chunk ${type} has a bad CRC`);
    if (type === 'IHDR') {
      ihdr = {
        width: data.readUInt32BE(0),
        height: data.readUInt32BE(4),
        depth: data[8],
        colour: data[9],
        interlace: data[12],
      };
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') {
      ended = true;
      break;
    }
    pos += 12 + len;
  }
  if (!ihdr) throw new Error('no IHDR chunk');
  if (!ended) throw new Error('no IEND chunk (file cut short?)');
  if (!idat.length) throw new Error('no image data');
  const { width, height, depth, colour, interlace } = ihdr;
  if (!(colour in CHANNELS)) throw new Error(`unknown colour type ${colour}`);
  let pixels;
  try {
    pixels = zlib.inflateSync(Buffer.concat(idat));
  } catch (err) {
    throw new Error(`image data does not inflate: ${err.message}`);
  }
  if (interlace === 0) {
    const rowBytes = Math.ceil((width * CHANNELS[colour] * depth) / 8);
    if (pixels.length !== height * (rowBytes + 1)) throw new Error(`image data holds ${pixels.length} bytes, ${height * (rowBytes + 1)} expected`);
  }
  return { width, height };
}

// MPEG audio frame header → { bytes, samples, rate } or null.
const BITRATES = {
  // [version][layer] → kbit/s table, index 1..14
  1: { 1: [0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448], 2: [0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384], 3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320] },
  2: { 1: [0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256], 2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160], 3: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160] },
};
const RATES = { 1: [44100, 48000, 32000], 2: [22050, 24000, 16000], 2.5: [11025, 12000, 8000] };

function frameAt(buf, pos) {
  if (pos + 4 > buf.length || buf[pos] !== 0xff || (buf[pos + 1] & 0xe0) !== 0xe0) return null;
  const v = (buf[pos + 1] >> 3) & 3;
  const l = (buf[pos + 1] >> 1) & 3;
  const b = buf[pos + 2] >> 4;
  const r = (buf[pos + 2] >> 2) & 3;
  const pad = (buf[pos + 2] >> 1) & 1;
  if (v === 1 || l === 0 || b === 0 || b === 15 || r === 3) return null;
  const version = v === 3 ? 1 : v === 2 ? 2 : 2.5;
  const layer = 4 - l;
  const kbps = BITRATES[version === 1 ? 1 : 2][layer][b];
  const rate = RATES[version][r];
  let samples;
  let bytes;
  if (layer === 1) {
    samples = 384;
    bytes = (Math.floor((12 * kbps * 1000) / rate) + pad) * 4;
  } else {
    samples = layer === 3 && version !== 1 ? 576 : 1152;
    bytes = Math.floor((samples / 8) * ((kbps * 1000) / rate)) + pad;
  }
  return { bytes, samples, rate };
}

// Walks the frames of an MP3 file. Returns { seconds, frames, rate } or
// throws when the file is not a clean run of frames.
function probeMp3(buf) {
  let pos = 0;
  if (buf.length >= 10 && buf.toString('latin1', 0, 3) === 'ID3') {
    const size = ((buf[6] & 0x7f) << 21) | ((buf[7] & 0x7f) << 14) | ((buf[8] & 0x7f) << 7) | (buf[9] & 0x7f);
    pos = 10 + size;
  }
  const start = pos;
  let frames = 0;
  let samples = 0;
  let rate = 0;
  let junk = 0;
  while (pos + 4 <= buf.length) {
    const f = frameAt(buf, pos);
    if (!f) {
      if (buf.toString('latin1', pos, pos + 3) === 'TAG') break; // ID3v1 at the end
      pos++;
      junk++;
      continue;
    }
    frames++;
    samples += f.samples;
    rate = f.rate;
    pos += f.bytes;
  }
  if (!frames) throw new Error('no MPEG audio frames');
  if (junk > (buf.length - start) / 20) throw new Error(`${junk} bytes between frames (damaged file?)`);
  return { seconds: samples / rate, frames, rate };
}

// TrueType collection: number of faces, or throws.
function probeTtc(buf) {
  const tag = buf.toString('latin1', 0, 4);
  if (tag === 'ttcf') return buf.readUInt32BE(8);
  if (tag === 'OTTO' || buf.readUInt32BE(0) === 0x00010000) return 1;
  throw new Error('not a font file');
}

module.exports = { probePng, probeMp3, probeTtc };
