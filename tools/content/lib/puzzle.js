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

// Frequent four-character words that are not idioms (or nothing to learn
// from), kept out of the puzzle.
const NOT_PUZZLE = new Set([
  '十字路口', '心力衰竭', '连锁反应', '恶性循环', '三位一体', '阿弥陀佛', '敲诈勒索', '玩忽职守',
  '不好意思', '无论如何', '天下第一', '无可奉告', '各就各位', '风云人物', '吃喝玩乐', '有生以来',
]);

// Spellings of the same idiom: only the best known of a group is asked.
const SAME_IDIOM = [
  ['精疲力尽', '筋疲力尽', '精疲力竭'],
  ['物美价廉', '价廉物美'],
  ['出人意料', '出乎意料'],
  ['归根结底', '归根到底'],
];

// A meaning that only points to another idiom teaches nothing.
const POINTER_ONLY = /^(?:见|同)“[^“”]+”。$/;

// The first `count` of `candidates` ({ name, content }, best known first)
// that may be asked: no excluded word, no pointer-only meaning, one of each
// group of spellings.
function pickPuzzle(candidates, count = IDIOM_COUNT) {
  const group = new Map();
  SAME_IDIOM.forEach((g, i) => g.forEach((n) => group.set(n, i)));
  const usedGroups = new Set();
  const out = [];
  for (const c of candidates) {
    if (out.length === count) break;
    if (NOT_PUZZLE.has(c.name) || POINTER_ONLY.test(c.content)) continue;
    if (group.has(c.name)) {
      if (usedGroups.has(group.get(c.name))) continue;
      usedGroups.add(group.get(c.name));
    }
    out.push(c);
  }
  return out;
}

// The strings game55_1 … game55_2448: character n of the catalogue.
function puzzleStrings(list) {
  const out = {};
  let n = 1;
  for (const name of list) for (const ch of name) out[`game55_${n++}`] = ch;
  return out;
}

module.exports = { pickPuzzle, NOT_PUZZLE, SAME_IDIOM, readPuzzleList, validatePuzzleList, puzzleStrings, PUZZLE_FILE, IDIOM_COUNT };
