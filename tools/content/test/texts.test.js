'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { linesIn, fitProblems } = require('../lib/texts');

test('line count of texts in a box', () => {
  const cases = [
    // [text, width, size, lines]
    ['一'.repeat(18), 690, 38, 1],
    ['一'.repeat(19), 690, 38, 2],
    ['一'.repeat(34), 690, 38, 2],
    ['一'.repeat(35), 690, 38, 3],
    ['甲\n乙\n\n丙', 690, 38, 4],
    ['a'.repeat(30), 690, 38, 1],
  ];
  for (const [text, w, s, lines] of cases) assert.strictEqual(linesIn(text, w, s), lines, `${text.length} chars`);
});

test('a text too long for its box is reported', () => {
  assert.deepStrictEqual(fitProblems({ second_yszc_yyxy_content: '短。' }), []);
  const [problem] = fitProblems({ second_yszc_yyxy_content: '长'.repeat(60) });
  assert.match(problem, /second_yszc_yyxy_content.*4 lines.*shorten/);
});
