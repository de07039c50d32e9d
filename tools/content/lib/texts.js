'use strict';
const fs = require('fs');
const path = require('path');
// The UI text keys the screens look up, and the boxes the long texts must
// fit in.

// The list lives with the app, which looks the keys up; read it from there so
// the two cannot drift apart.
const UI_KEYS_HEADER = path.join(__dirname, '..', '..', '..', 'src', 'common', 'ui_text_keys.h');

function readUiKeys(file) {
  const text = fs.readFileSync(file, 'utf8');
  const m = /\/\/ ui-text-keys: begin\n([\s\S]*?)\/\/ ui-text-keys: end/.exec(text);
  if (!m) throw new Error(`${file}: no ui-text-keys markers`);
  const keys = [...m[1].matchAll(/"([^"]+)"/g)].map((x) => x[1]);
  if (keys.length === 0) throw new Error(`${file}: no keys between the markers`);
  return keys;
}

const UI_KEYS = readUiKeys(UI_KEYS_HEADER);

// Label boxes (label units: the labels are drawn at half scale) and the
// height the text may really use. Where something else of the layout sits
// inside the box (the link row of the first consent dialog, the buttons of
// the second, the text box of the update form, the buttons of the deletion
// form), the usable height is less than the box.
const BOXES = {
  yszc_yyxy_content: { width: 690, height: 500, size: 38, usable: 254 },
  second_yszc_yyxy_content: { width: 690, height: 200, size: 38, usable: 120 },
  update_acount_content: { width: 760, height: 400, size: 44, usable: 152 },
  del_acount_content: { width: 760, height: 800, size: 50, usable: 680 },
};

// The CJK face's line height is about 1.45 em; 1.5 leaves room for the
// renderer's rounding.
const LINE_HEIGHT = 1.5;

// Lines a text takes in a box: Chinese characters and full-width
// punctuation take one em, other characters about half. A closing mark
// never starts a line, which can push one character down; the model counts
// that by leaving one em of each line unused when the line is full.
function linesIn(text, width, size) {
  const perLine = Math.floor(width / size);
  let lines = 0;
  for (const para of text.split('\n')) {
    let ems = 0;
    for (const ch of para) ems += /[\u0000-\u00ff]/.test(ch) ? 0.55 : 1;
    lines += Math.max(1, Math.ceil(ems / Math.max(1, perLine - (ems > perLine ? 1 : 0))));
  }
  return lines;
}

// Problems with how the long texts fit, as texts.
function fitProblems(dict) {
  const out = [];
  for (const [key, box] of Object.entries(BOXES)) {
    const text = dict[key];
    if (!text) continue;
    const lines = linesIn(text, box.width, box.size);
    const height = Math.ceil(lines * box.size * LINE_HEIGHT);
    if (height > box.usable) {
      out.push(`"${key}" takes ${lines} lines (${height} of ${box.usable} usable in its ${box.width} x ${box.height} box at size ${box.size}): shorten it`);
    }
  }
  return out;
}

module.exports = { UI_KEYS, UI_KEYS_HEADER, readUiKeys, BOXES, linesIn, fitProblems };
