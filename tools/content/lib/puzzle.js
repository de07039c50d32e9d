'use strict';
// The puzzle's idiom list: 612 four-character idioms in the order the levels
// use them (best known first). The chosen list is kept in
// content/puzzle/idioms.txt so that levels do not change under the players
// when a package updates; make-puzzle.js writes it.

const fs = require('fs');
const path = require('path');
const { REPO } = require('./util');

const CONTENT = process.env.FABLEWICK_CONTENT_DIR ? path.resolve(process.env.FABLEWICK_CONTENT_DIR) : path.join(REPO, 'content');
const PUZZLE_FILE = path.join(CONTENT, 'puzzle', 'idioms.txt');
const IDIOM_COUNT = 612;

// Reads the list: one idiom a line, "#" starts a comment.
function readPuzzleList(file = PUZZLE_FILE) {
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((l) => l.replace(/#.*/, '').trim())
    .filter((l) => l);
}

// Problems with a list, as texts; `hasMeaning(name)` tells whether the
// dictionary holds the idiom with a meaning.
function validatePuzzleList(list, hasMeaning) {
  const errors = [];
  if (list.length !== IDIOM_COUNT) errors.push(`puzzle: ${list.length} idioms, ${IDIOM_COUNT} needed`);
  const seen = new Set();
  list.forEach((name, i) => {
    const where = `puzzle idiom ${i + 1} "${name}"`;
    if ([...name].length !== 4 || !/^[\u3400-\u9fff]{4}$/u.test(name)) errors.push(`${where}: not four Chinese characters`);
    if (seen.has(name)) errors.push(`${where}: listed twice`);
    seen.add(name);
    if (hasMeaning && !hasMeaning(name)) errors.push(`${where}: not in the dictionary with a meaning`);
  });
  return errors;
}

// The strings game55_1 … game55_2448: character n of the catalogue.
function puzzleStrings(list) {
  const out = {};
  let n = 1;
  for (const name of list) for (const ch of name) out[`game55_${n++}`] = ch;
  return out;
}

module.exports = { readPuzzleList, validatePuzzleList, puzzleStrings, PUZZLE_FILE, IDIOM_COUNT };
