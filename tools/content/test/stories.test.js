'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { parseStory, loadStories } = require('../lib/stories');

test('a story file gives title, sample, meaning, source and body', () => {
  const s = parseStory(
    '/x/shou_zhu_dai_tu.txt',
    '\ufefftitle: 守株待兔\r\nsample: 这不是守株待兔吗？\r\nmeaning: 比喻死守经验。\r\nsource: 《韩非子·五蠹》。\r\n---\r\n  第一段。\r\n\r\n第二段。\r\n',
  );
  assert.deepStrictEqual(s, { file: 'shou_zhu_dai_tu', title: '守株待兔', sample: '这不是守株待兔吗？', meaning: '比喻死守经验。', source: '《韩非子·五蠹》。', body: '第一段。\n第二段。' });
  assert.deepStrictEqual([parseStory('a.txt', 'title: 甲\n---\n正文').meaning, parseStory('a.txt', 'title: 甲\n---\n正文').source], ['', '']);
});

test('every story meaning fits the player\'s box and reads clean', () => {
  const { linesIn } = require('../lib/texts');
  const { countFaults } = require('../lib/faults');
  const stories = loadStories(path.join(__dirname, '..', '..', '..', 'content', 'stories'));
  for (const s of stories) {
    assert.ok(s.meaning, `${s.file}: no meaning`);
    assert.ok(linesIn(s.meaning, 700, 40) <= 4, `${s.file}: meaning runs under the player's control panel`);
  }
  const { counts } = countFaults(stories.map((s) => ({ name: s.title, content: s.meaning, derivation: s.source })));
  assert.deepStrictEqual(Object.values(counts).filter((n) => n > 0), []);
});

test('bad story files are refused with the file name', () => {
  const cases = [
    ['title: 甲\nsample: 乙\n', /a\.txt: no "---"/],
    ['sample: 乙\n---\n正文', /a\.txt: no title/],
    ['title: 甲\n---\n\n', /a\.txt: empty story/],
    ['title 甲\n---\n正文', /a\.txt:1: expected/],
  ];
  for (const [text, error] of cases) assert.throws(() => parseStory('a.txt', text), error);
});

test('stories are ordered by file name bytes; odd file names are refused', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stories-'));
  for (const n of ['b_a', 'a_b', 'a']) fs.writeFileSync(path.join(dir, `${n}.txt`), `title: ${n}\n---\n正文\n`);
  assert.deepStrictEqual(loadStories(dir).map((s) => s.file), ['a', 'a_b', 'b_a']);
  fs.writeFileSync(path.join(dir, 'Bad Name.txt'), 'title: x\n---\ny\n');
  assert.throws(() => loadStories(dir), /Bad Name\.txt/);
  fs.rmSync(dir, { recursive: true });
});
