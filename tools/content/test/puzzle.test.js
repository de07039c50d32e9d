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

test('the committed puzzle list is complete', () => {
  assert.deepStrictEqual(validatePuzzleList(readPuzzleList(), null), []);
});
