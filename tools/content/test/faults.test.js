'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { glossHead, startGlossHead, restoreGlossColon, runInExample, splitSample, pointerOnly, garbled, fusedCharacters, unfuse, mendTitleStops, modernLikeForm, countFaults } = require('../lib/faults');

// Real rows of the idiom sources, as the cleaner leaves them.
const NAMES = new Set(['三令五申', '一曝十寒', '卧薪尝胆']);

test('a word gloss that lost its colon is found and repaired', () => {
  const cases = [
    // [name, content, repaired (null: no gloss)]
    ['一曝十寒', '曝晒。原意是说，虽然是最容易生长的植物，晒一天，冻十天，也不可能生长。', '曝：晒。原意是说，虽然是最容易生长的植物，晒一天，冻十天，也不可能生长。'],
    ['卧薪尝胆', '薪柴草。睡觉睡在柴草上，吃饭睡觉都尝一尝苦胆。', '薪：柴草。睡觉睡在柴草上，吃饭睡觉都尝一尝苦胆。'],
    ['一代文宗', '宗宗师。一个时代文章的宗师。', '宗：宗师。一个时代文章的宗师。'],
    ['为人师表', '师表榜样，表率。在人品学问方面作别人学习的榜样。', '师表：榜样，表率。在人品学问方面作别人学习的榜样。'],
    // paraphrases, pointers and whole idioms are no glosses
    ['一丁不识', '一字不识。形容人不识字。', null],
    ['长袖善舞', '袖子长，有利于起舞。原指有所依靠，事情就容易成功。', null],
    ['千载一合', '一千年才有这么一个时机。形容机会难得。', null],
    ['五申三令', '三令五申。多次命令和告诫。', null],
    ['白天见鬼', '见“白日见鬼”。比喻离奇古怪。', null],
    ['画蛇添足', '画蛇时给蛇添上脚。比喻做了多余的事。', null],
  ];
  for (const [name, content, repaired] of cases) {
    assert.strictEqual(glossHead(content, name, NAMES) !== null, repaired !== null, `${name}: ${content}`);
    assert.strictEqual(restoreGlossColon(content, name, NAMES), repaired || content, name);
  }
});

test('a gloss of the name\'s first word that lost its colon is a candidate', () => {
  const cases = [
    // [name, content, head (null: not a candidate)]
    ['犹豫不决', '犹豫迟疑。拿不定主意。', '犹豫'],
    ['下落不明', '下落着落，去处。指不知道要寻找的人或物在什么地方。', '下落'],
    ['乘虚而入', '乘趁。趁着虚弱疏漏的地方进入。', '乘'],
    ['国泰民安', '泰平安，安定。国家太平，人民安乐。', null],
    ['大喊大叫', '大声叫嚷。也形容大肆宣传，大造舆论。', null],
    ['不问不闻', '不问也不听。形容因某种原因对周围事物很淡漠。', null],
    ['犹豫不决', '犹豫：迟疑。拿不定主意。', null],
    ['一丁不识', '一字不识。形容人不识字。', null],
  ];
  for (const [name, content, head] of cases) assert.strictEqual(startGlossHead(content, name, NAMES), head, `${name}: ${content}`);
});

test('a sample sentence run into the meaning is split out', () => {
  const cases = [
    // [name, content, meaning, samples]
    ['胸有成竹', '画竹之前心里已有竹子的形象。比喻做事之前已有全面考虑他提出这个问题之前就已胸有成竹了。', '画竹之前心里已有竹子的形象。比喻做事之前已有全面考虑。', '他提出这个问题之前就已胸有成竹了。'],
    ['势均力敌', '双方力量相当，不相上下他们本来就势均力敌，最后只好握手言和。', '双方力量相当，不相上下。', '他们本来就势均力敌，最后只好握手言和。'],
    ['小心翼翼', '形容言行小心谨慎，不敢疏忽大意我把珍藏了一年的黑纱拿出来，小心翼翼地戴好｜小心翼翼，未尝有过（过失）。', '形容言行小心谨慎，不敢疏忽大意。', '我把珍藏了一年的黑纱拿出来，小心翼翼地戴好。\n小心翼翼，未尝有过（过失）。'],
  ];
  for (const [name, content, meaning, samples] of cases) {
    assert.ok(runInExample({ name, content }), name);
    assert.deepStrictEqual(splitSample(content, name), { content: meaning, samples }, name);
  }
  // where the sample starts is not clear: the row is left as it is, and counted
  assert.strictEqual(splitSample('比喻人心涣散，不能凝聚成坚强团结的力量机关不能统一，则执事者无专责，势如一盘散沙。', '一盘散沙'), null);
  // the name in quotes or as the subject of the meaning is no sample
  assert.ok(!runInExample({ name: '守株待兔', content: '后用“守株待兔”比喻死守狭隘经验。' }));
  assert.strictEqual(splitSample('公指公众利益。大公无私指毫无自私自利之心。', '大公无私'), null);
});

test('pointer-only meanings and garbled characters are found', () => {
  assert.ok(pointerOnly({ content: '见“一目了然”。' }));
  assert.ok(!pointerOnly({ content: '同“坚如磐石”。比喻不可动摇。' }));
  assert.ok(pointerOnly({ content: '见〖一鳞半爪〗。' }), 'the dictionary\'s own brackets');
  const cases = [
    // [content, derivation, garbled]
    ['指着鹿说：“是马。《史┘恰で厥蓟时炯汀吩厍爻赵高欲为乱。', '', true],
    ['后用“期期艾艾”形容说话结结巴巴。', '《史┘恰ふ咆┫嗔写》载，西汉大臣周昌口吃。', true],
    ['被弓箭吓怕了的鸟不容易安定。比喻经过惊吓的人碰到一点动静就非肠怕。', '', true],
    ['形容非弛暗，没有光明。', '', true],
    ['孟侗臼率·情感》：“记载唐代刘禹锡罢和州刺史。', '', true],
    ['同“雪窗萤几”。', '《文选。任昿。', true],
    ['形容技艺巧妙。', '元·赵孟頫《赠放烟火者》诗：“人间巧艺夺天工。”', false],
    ['犹言平安无事。', '', false],
    ['比喻没有十全十美的事。', '', false],
    ['比喻危害集体的人。', '', false],
  ];
  for (const [content, derivation, want] of cases) assert.strictEqual(garbled({ content, derivation }), want, content);
  // a fused character stands for the two whose bytes it took
  assert.ok(unfuse('桅').includes('危害'));
  assert.ok(unfuse('肠').includes('常害'));
  assert.deepStrictEqual(fusedCharacters('就非肠怕。').map((f) => f.right), ['非常害怕']);
  // a book's separator that slipped to a full stop is put back
  const stops = [
    ['语本《晋书。王浑传》：“座无空席。”', '语本《晋书·王浑传》：“座无空席。”'],
    ['《诗·小雅。天保》：“如月之恒。”', '《诗·小雅·天保》：“如月之恒。”'],
    ['《论语·学而》。《孟子》。', '《论语·学而》。《孟子》。'],
  ];
  for (const [text, want] of stops) assert.strictEqual(mendTitleStops(text), want);
  // 象 for 像 before a comparison; 象 in a word stays
  const likes = [
    ['观看的人象一堵墙一样。', '观看的人像一堵墙一样。'],
    ['象游鱼一样一个跟着一个地接连着走。', '像游鱼一样一个跟着一个地接连着走。'],
    ['形容现象一样多。', '形容现象一样多。'],
    ['象征着像大象一样的力量。', '象征着像大象一样的力量。'],
    ['万象更新，象棋。', '万象更新，象棋。'],
  ];
  for (const [text, want] of likes) assert.strictEqual(modernLikeForm(text), want);
});

test('faults are counted per detector', () => {
  const rows = [
    { name: '一曝十寒', content: '曝晒。晒一天，冻十天。', derivation: null },
    { name: '一目了然', content: '见“一目了然”。', derivation: null },
    { name: '胸有成竹', content: '比喻做事之前已有全面考虑他提出这个问题之前就已胸有成竹了。', derivation: null },
    { name: '守株待兔', content: '比喻死守狭隘经验。', derivation: '《韩非子·五蠹》。' },
    { name: '犹豫不决', content: '犹豫迟疑。拿不定主意。', derivation: null },
  ];
  assert.deepStrictEqual(countFaults(rows, 1), {
    counts: { gloss_colon: 1, gloss_colon_at_start: 1, old_like_form: 0, run_in_example: 1, pointer_only: 1, garbled: 0 },
    found: { gloss_colon: ['一曝十寒'], gloss_colon_at_start: ['犹豫不决'], old_like_form: [], run_in_example: ['胸有成竹'], pointer_only: ['一目了然'], garbled: [] },
  });
});
