'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { readPuzzleList, validatePuzzleList, puzzleStrings, IDIOM_COUNT } = require('../lib/puzzle');

test('idiom k gives the characters 4k-3 to 4k', () => {
  const s = puzzleStrings(['守株待兔', '画蛇添足']);
  assert.deepStrictEqual(s, { game55_1: '守', game55_2: '株', game55_3: '待', game55_4: '兔', game55_5: '画', game55_6: '蛇', game55_7: '添', game55_8: '足' });
});

test('the list is checked for count, shape, repeats and meaning', () => {
  const ok = Array.from({ length: IDIOM_COUNT }, (_, i) => String.fromCodePoint(0x4e00 + i * 4, 0x4e01 + i * 4, 0x4e02 + i * 4, 0x4e03 + i * 4));
  assert.deepStrictEqual(validatePuzzleList(ok, () => true), []);
  const bad = ok.slice();
  bad[0] = '八仙过海，各显神通';
  bad[1] = bad[2];
  bad[3] = 'abcd';
  const errors = validatePuzzleList(bad, (n) => n !== ok[4]);
  assert.ok(errors.some((e) => /idiom 1 .*not four/.test(e)));
  assert.ok(errors.some((e) => /idiom 3 .*listed twice/.test(e)));
  assert.ok(errors.some((e) => /idiom 4 .*not four/.test(e)));
  assert.ok(errors.some((e) => /idiom 5 .*not in the dictionary/.test(e)));
  assert.match(validatePuzzleList(ok.slice(1), () => true)[0], /611 idioms, 612 needed/);
});

test('the committed puzzle list is complete and keeps every published level', () => {
  const { readPublished, LEVEL_COUNT } = require('../lib/puzzle');
  const published = readPublished();
  assert.strictEqual(published.size, LEVEL_COUNT, 'every level is published');
  assert.deepStrictEqual(validatePuzzleList(readPuzzleList(), null, published), []);
});

test('a list that changes a published level is refused, one that keeps them is not', () => {
  const { levels, publishedText, readPublished } = require('../lib/puzzle');
  const fs = require('fs');
  const os = require('os');
  const path = require('path');
  const list = Array.from({ length: IDIOM_COUNT }, (_, i) => String.fromCodePoint(0x4e00 + i * 4, 0x4e01 + i * 4, 0x4e02 + i * 4, 0x4e03 + i * 4));
  assert.deepStrictEqual(levels(list).map((l) => l.length).slice(0, 7), [3, 6, 6, 6, 6, 9, 9]);
  assert.strictEqual(levels(list).length, 70);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'levels-')), 'published-levels.txt');
  fs.writeFileSync(file, publishedText(list));
  const published = readPublished(file);
  assert.deepStrictEqual(validatePuzzleList(list, null, published), []);
  // two idioms of one level swapped, and one idiom moved from level 2 into level 3
  const swapped = list.slice();
  [swapped[0], swapped[1]] = [swapped[1], swapped[0]];
  assert.match(validatePuzzleList(swapped, null, published).join('\n'), /level 1: .*a won level must not change/);
  const shifted = [...list.slice(0, 3), ...list.slice(4, 9), list[3], ...list.slice(9)];
  const errors = validatePuzzleList(shifted, null, published);
  assert.deepStrictEqual(errors.map((e) => e.match(/level (\d+)/)[1]), ['2']);
  // only the levels on record are held
  published.delete(1);
  assert.deepStrictEqual(validatePuzzleList(swapped, null, published), []);
});

test('the puzzle skips non-idioms, pointer-only meanings and second spellings', () => {
  const { pickPuzzle } = require('../lib/puzzle');
  const c = (name, content = '形容很累。') => ({ name, content });
  const candidates = [
    c('不好意思'),
    c('筋疲力尽'),
    c('守株待兔'),
    c('精疲力尽'),
    c('鹬蚌相争', '同“鹬蚌相持”。'),
    c('鹬蚌相持', '比喻双方争执不下，两败俱伤。'),
    c('价廉物美'),
    c('十字路口'),
    c('物美价廉'),
    c('精疲力竭'),
    c('画蛇添足'),
  ];
  // 价廉物美 is a shop's phrase, not an idiom; its other order is a weak item
  assert.deepStrictEqual(pickPuzzle(candidates, 4).map((x) => x.name), ['筋疲力尽', '守株待兔', '鹬蚌相持', '画蛇添足']);
  assert.strictEqual(pickPuzzle(candidates, 20).length, 4);
  // a pointer followed by the meaning it points to is a real meaning
  assert.strictEqual(pickPuzzle([c('鹬蚌相争', '同“鹬蚌相持”。比喻双方争执不下。')], 1).length, 1);
});

test('the level order rises in difficulty, keeps stories early and spreads doubled characters', () => {
  const { orderPuzzle, difficulty, levels, doubled, BLOCKS } = require('../lib/puzzle');
  // 612 made-up idioms: the frequency falls with the index, every seventh has a rare character,
  // every eleventh doubles one (as 兢兢业业), and the doubled ones are the rarest of all
  const list = Array.from({ length: IDIOM_COUNT }, (_, i) => {
    const c = (k) => String.fromCodePoint(0x4e00 + ((i * 4 + k) % 2500));
    if (i % 11 === 5) return `${c(0)}${c(0)}\u9fa1${c(3)}`;
    return i % 7 === 3 ? `${c(0)}${c(1)}${c(2)}\u9fa0` : `${c(0)}${c(1)}${c(2)}${c(3)}`;
  });
  const freq = (n) => IDIOM_COUNT - list.indexOf(n);
  const charRank = (ch) => (ch === '\u9fa0' ? 4000 : ch === '\u9fa1' ? 9000 : ch.codePointAt(0) - 0x4e00);
  const told = list[300];
  const opts = { freq, charRank, stories: new Set([told]) };
  const ordered = orderPuzzle(list, opts);
  assert.strictEqual(new Set(ordered).size, IDIOM_COUNT);
  assert.ok(ordered.indexOf(told) < BLOCKS[0], 'an idiom a story tells comes early');
  const score = difficulty(list, opts);
  const mean = (l) => l.reduce((s, n) => s + score.get(n), 0) / l.length;
  const lv = levels(ordered);
  assert.ok(mean(lv[0]) < mean(lv[35]) && mean(lv[35]) < mean(lv[69]), 'harder from level to level');
  for (const l of lv) assert.ok(l.filter(doubled).length <= Math.max(1, Math.floor(l.length / 3)), l.join(' '));
});

test('the committed list holds no everyday phrases and rises in difficulty', () => {
  const { NOT_PUZZLE, WEAK, NOT_EARLY, difficultyByBlock, BLOCKS } = require('../lib/puzzle');
  const { commonChars } = require('../lib/learners');
  const list = readPuzzleList();
  assert.deepStrictEqual(list.filter((n) => NOT_PUZZLE.has(n) || WEAK.has(n)), []);
  assert.deepStrictEqual(list.slice(0, BLOCKS[0]).filter((n) => NOT_EARLY.has(n)), []);
  const shares = difficultyByBlock(list, commonChars()).map((b) => b.share);
  for (let i = 1; i < shares.length; i++) assert.ok(shares[i] >= shares[i - 1], shares.join(' '));
});
