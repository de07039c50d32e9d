'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { loadAuthored, sourceFault } = require('../lib/authored');
const { parseStory } = require('../lib/stories');
const { attachExamples, attachStories } = require('../lib/db');

function tree(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'authored-'));
  for (const [rel, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, rel)), { recursive: true });
    fs.writeFileSync(path.join(dir, rel), text);
  }
  return dir;
}

test('our meanings, fixes and examples are read from their files', () => {
  const dir = tree({
    'meanings/fixes.tsv': '# wrong\tright\n非肠怕\t非常害怕\n',
    'meanings/meanings.tsv': '一目了然\t一眼就看得清清楚楚。\n异军突起\t同“异军特起”。①另组一支军队。②比喻另一种力量突然兴起。\n',
    'examples/batch-01.tsv': '# comment\n守株待兔\t这不是守株待兔吗？\t《韩非子·五蠹》。\n',
    'examples/batch-02.tsv': '画蛇添足\t最后那段是画蛇添足。\t\n',
  });
  const a = loadAuthored(dir);
  assert.deepStrictEqual(a.fixes, [['非肠怕', '非常害怕']]);
  assert.deepStrictEqual(a.meanings.get('一目了然'), { meaning: '一眼就看得清清楚楚。', source: null });
  // senses written on one line are shown a line each, after the lead
  assert.strictEqual(a.meanings.get('异军突起').meaning, '同“异军特起”。\n①另组一支军队。\n②比喻另一种力量突然兴起。');
  assert.deepStrictEqual([...a.examples.keys()], ['守株待兔', '画蛇添足']);
  assert.strictEqual(a.examples.get('守株待兔').source, '《韩非子·五蠹》。');
  assert.strictEqual(a.examples.get('画蛇添足').source, null);
  fs.rmSync(dir, { recursive: true });
});

test('a bad line or an idiom written twice fails with its file and line', () => {
  const cases = [
    [{ 'examples/batch-01.tsv': '守株待兔\n' }, /batch-01\.tsv:1: expected 2 to 3/],
    [{ 'examples/batch-01.tsv': '守株待兔\t一\n', 'examples/batch-02.tsv': '\n守株待兔\t二\n' }, /batch-02\.tsv:2: 守株待兔 already has an example in .*batch-01\.tsv:1/],
    [{ 'meanings/meanings.tsv': '甲\t一\n甲\t二\n' }, /meanings\.tsv:2: 甲 is already given/],
    [{ 'examples/batch-01.tsv': '守株待兔\t一\t《韩非子·五蠹》：“兔走触株，折颈而死。\n' }, /batch-01\.tsv:1: the source unpaired “”/],
    [{ 'meanings/meanings.tsv': '甲\t一\t韩非子五蠹。\n' }, /meanings\.tsv:1: the source names no book/],
  ];
  for (const [files, error] of cases) {
    const dir = tree(files);
    assert.throws(() => loadAuthored(dir), error);
    fs.rmSync(dir, { recursive: true });
  }
});

test('a source must name its book, pair its marks and end as a sentence', () => {
  const cases = [
    ['《韩非子·五蠹》。', null],
    ['《庄子·逍遥游》：“大有径庭，不近人情焉。”', null],
    ['《论语·八佾》：“子谓《韶》：‘尽美矣，又尽善也。’”', null],
    ['唐·寒山诗：“改头换面孔，不离旧时人。”', null],
    ['韩非子', /names no book/],
    ['《韩非子·五蠹》：“兔走触株，折颈而死。', /unpaired “”/],
    ['唐·韩愈《原人。', /unpaired 《》/],
    ['《韩非子·五蠹》: "兔走触株"', /half-width/],
    ['《韩非子·五蠹》：“兔走触株，折颈而死”', /does not end as a sentence/],
    ['《韩非子·五蠹》', /does not end as a sentence/],
  ];
  for (const [text, fault] of cases) {
    if (fault) assert.match(sourceFault(text) || '', fault, text);
    else assert.strictEqual(sourceFault(text), null, text);
  }
  assert.throws(() => parseStory('/x/a.txt', 'title: 甲\nsource: 韩非子\n---\n故事。\n'), /a\.txt: the source names no book/);
});

test('examples must use their idiom; story texts replace the source texts', () => {
  const rows = () => [
    { name: '守株待兔', content: '旧的。', derivation: '语出《韩非子》。' },
    { name: '塞翁失马，焉知非福', content: '旧的。', derivation: null },
  ];
  const idioms = rows();
  const examples = new Map([
    ['守株待兔', { example: '这不是守株待兔吗？', source: '《韩非子·五蠹》。', where: 'b:1' }],
    ['塞翁失马，焉知非福', { example: '塞翁失马，谁知道是不是福呢。', source: null, where: 'b:2' }],
    ['没有这条', { example: '没有这条。', source: null, where: 'b:3' }],
  ]);
  const errors = attachExamples(idioms, examples);
  assert.deepStrictEqual(errors, ['b:2: the example does not use 塞翁失马，焉知非福', 'b:3: 没有这条 is not an idiom of the dictionary']);
  assert.deepStrictEqual(idioms[0], { name: '守株待兔', content: '旧的。', derivation: '《韩非子·五蠹》。', samples: '这不是守株待兔吗？' });
  const told = rows();
  assert.deepStrictEqual(attachStories(told, [{ file: 'a', title: '守株待兔', sample: '例。', meaning: '新的。', source: '' }]), []);
  assert.deepStrictEqual(told[0], { name: '守株待兔', content: '新的。', derivation: '语出《韩非子》。', samples: '例。' });
});
