'use strict';
const fs = require('fs');
const path = require('path');
// The UI texts: content/strings/ui.json is the one list of the text keys the
// screens look up. The app's build reads the same keys (src/CMakeLists.txt)
// for its launch check, so a new text is written once, in that file.
//
// An entry is "key": "text", or, for a text that must fit a label box,
// "key": { "text": "...", "box": { width, height, size, usable } }: the box in
// label units (the labels are drawn at half scale), the font size, and the
// height the text may really use. Where something else of the layout sits
// inside the box (the link row of the first consent dialog, the buttons of the
// second, the text box of the update form, the buttons of the deletion form),
// the usable height is less than the box.
const UI_TEXTS_FILE = path.join(__dirname, '..', '..', '..', 'content', 'strings', 'ui.json');

// { texts: { key: text }, boxes: { key: box } } of a ui.json file, in file order.
function readUiTexts(file) {
  const entries = JSON.parse(fs.readFileSync(file, 'utf8'));
  const texts = {};
  const boxes = {};
  for (const [key, entry] of Object.entries(entries)) {
    const plain = typeof entry === 'string';
    if (!plain && (typeof entry !== 'object' || entry === null || typeof entry.text !== 'string')) {
      throw new Error(`${file}: "${key}" is neither a text nor { "text", "box" }`);
    }
    texts[key] = plain ? entry : entry.text;
    if (!plain && entry.box) {
      for (const field of ['width', 'height', 'size', 'usable']) {
        if (!(entry.box[field] > 0)) throw new Error(`${file}: the box of "${key}" has no ${field}`);
      }
      boxes[key] = entry.box;
    }
  }
  if (Object.keys(texts).length === 0) throw new Error(`${file}: no texts`);
  return { texts, boxes };
}

const { texts: UI_TEXTS, boxes: BOXES } = readUiTexts(UI_TEXTS_FILE);
const UI_KEYS = Object.keys(UI_TEXTS);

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

// Problems with how the long texts of `dict` fit their `boxes`, as texts.
function fitProblems(dict, boxes = BOXES) {
  const out = [];
  for (const [key, box] of Object.entries(boxes)) {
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

module.exports = { UI_KEYS, UI_TEXTS_FILE, readUiTexts, BOXES, linesIn, fitProblems };
