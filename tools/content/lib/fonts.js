'use strict';
// The app's font: the Simplified Chinese face of Noto Sans CJK, cut down
// (fontTools' pyftsubset) to the characters the app can show. The system
// collection holds ten faces over 65,000 glyphs (19.5 MB); the app draws
// one face and a few thousand characters.
//
// Kept: every character of the database (all idioms, readings, meanings,
// sources, examples, stories) and of strings.plist, so anything the app
// shows or finds in a search is there; plus what a user may type: ASCII,
// the Latin letters of pinyin, general and CJK punctuation, full-width
// forms and the 6,763 characters of GB 2312. Hinting, layout features and
// names stay as they are, so the glyphs are drawn exactly as from the
// collection.

const fs = require('fs');
const path = require('path');
const { run, hash, hashFile, TOOL_DIR } = require('./util');

// Where the app looks for it (src/engine/backends/sdl/sdl_text_engine.cpp).
const FONT_FILE = 'fonts/NotoSansCJKsc-Subset.otf';
const FAMILY = 'Noto Sans CJK SC';

const TYPED_RANGES = [
  'U+0020-007E', // ASCII
  'U+00A0-024F', // Latin-1, Latin Extended-A and -B: pinyin with its tone marks
  'U+2000-206F', // general punctuation (“ ” ‘ ’ … —)
  'U+3000-303F', // CJK punctuation (、。《》「」)
  'U+FF00-FFEF', // full-width forms (，！？：；（）)
];

const SUBSET_OPTIONS = [
  '--layout-features=*',
  '--name-IDs=*',
  '--name-languages=*',
  '--name-legacy',
  '--notdef-outline',
  `--unicodes=${TYPED_RANGES.join(',')}`,
];

// The characters of GB 2312's two levels of hanzi (rows 16 to 87), the set
// a Simplified Chinese input method offers first.
function gb2312Hanzi() {
  let decoder;
  try {
    decoder = new TextDecoder('gb18030', { fatal: true });
  } catch {
    throw new Error('fonts: this Node.js cannot decode GB 18030 (it needs full ICU)');
  }
  let out = '';
  for (let row = 0xb0; row <= 0xf7; row++) {
    for (let cell = 0xa1; cell <= 0xfe; cell++) {
      let c;
      try {
        c = decoder.decode(new Uint8Array([row, cell]));
      } catch {
        continue; // the unused cells at the end of level 1
      }
      if (/\p{Script=Han}/u.test(c)) out += c;
    }
  }
  return out;
}

// Every character of every text column of the database and of the strings
// file, sorted by code point, one string.
function contentCharacters(dbFile, stringsFile) {
  const Database = require(require.resolve('better-sqlite3', { paths: [TOOL_DIR] }));
  const db = new Database(dbFile, { readonly: true, fileMustExist: true });
  const seen = new Set();
  const add = (text) => {
    for (const c of text) if (c.codePointAt(0) >= 0x20) seen.add(c);
  };
  try {
    const tables = db.prepare("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name").pluck().all();
    for (const t of tables) {
      for (const row of db.prepare(`select * from "${t.replace(/"/g, '""')}"`).raw().iterate()) {
        for (const v of row) if (typeof v === 'string') add(v);
      }
    }
  } finally {
    db.close();
  }
  add(fs.readFileSync(stringsFile, 'utf8'));
  add(gb2312Hanzi());
  return [...seen].sort((a, b) => a.codePointAt(0) - b.codePointAt(0)).join('');
}

// The system's collection and the index of its Simplified Chinese face.
async function systemFace() {
  const { stdout } = await run('fc-match', ['-f', '%{file}\n%{index}\n', FAMILY]);
  const [file, index] = stdout.split('\n');
  if (!file || !fs.existsSync(file)) throw new Error(`fonts: fc-match found no file for ${FAMILY} (install fonts-noto-cjk)`);
  return { file, index: Number(index) || 0 };
}

// The hash of everything the subset is made from.
function fontInputs(face, chars) {
  return hash(['font-2', face.file, face.index, hashFile(face.file), chars, SUBSET_OPTIONS, fs.readFileSync(__filename, 'utf8')]);
}

// Writes the subset to outFile (through a temporary file beside it).
async function buildFont(face, chars, outFile, tmpDir) {
  const textFile = path.join(tmpDir, 'font-characters.txt');
  fs.writeFileSync(textFile, chars);
  const tmpOut = `${outFile}.tmp-${process.pid}`;
  await run('pyftsubset', [face.file, `--font-number=${face.index}`, `--text-file=${textFile}`, ...SUBSET_OPTIONS, `--output-file=${tmpOut}`]);
  fs.renameSync(tmpOut, outFile);
}

module.exports = { FONT_FILE, FAMILY, contentCharacters, systemFace, fontInputs, buildFont, gb2312Hanzi };
