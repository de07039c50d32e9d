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
    counts: { gloss_colon: 1, gloss_colon_at_start: 1, old_like_form: 0, run_in_example: 1, pointer_only: 1, garbled: 0, inner_gloss_colon: 0, variant_as_sense: 0, later_use_frame: 0, wrong_word: 0, origin_in_meaning: 0 },
    found: { gloss_colon: ['一曝十寒'], gloss_colon_at_start: ['犹豫不决'], old_like_form: [], run_in_example: ['胸有成竹'], pointer_only: ['一目了然'], garbled: [], inner_gloss_colon: [], variant_as_sense: [], later_use_frame: [], wrong_word: [], origin_in_meaning: [] },
  });
});

// Rows of the whole table as the cleaner left them before these detectors.
test('the wider meaning faults are found and mended by rule', () => {
  const F = require('../lib/faults');
  const names = new Set(['涕泪交零', '涕泪交集', '爱毛反裘', '同心共胆']);
  const cases = [
    // [detector, row, mended (null: found, left to a hand-written meaning; undefined: not a fault)]
    ['gloss_colon', { name: '爱毛反裘', content: '反裘反穿皮衣，指皮毛朝里。古时穿皮毛衣服，毛的一面向外。比喻不重视根本，轻重倒置。' }, '反裘：反穿皮衣，指皮毛朝里。古时穿皮毛衣服，毛的一面向外。比喻不重视根本，轻重倒置。'],
    ['gloss_colon', { name: '穷形尽相', content: '形容描摹极其生动逼真。亦作“穷形极相”。' }, undefined],
    ['gloss_colon', { name: '同心共胆', content: '心志一致。亦作“同心合胆”。' }, undefined],
    ['inner_gloss_colon', { name: '翠绕珠围', content: '珠：珍珠；翠翡翠。形容妇女妆饰华丽。' }, '珠：珍珠；翠：翡翠。形容妇女妆饰华丽。'],
    ['inner_gloss_colon', { name: '漠不关心', content: '漠：冷淡；不经意。形容对人或事物冷淡，毫不关心。' }, undefined],
    ['variant_as_sense', { name: '一哄而散', content: '①亦作“一閧而散”。\n②在一片吵闹声中散去。亦表示突然、混乱地散去。' }, '在一片吵闹声中散去。亦表示突然、混乱地散去。亦作“一閧而散”。'],
    ['variant_as_sense', { name: '穷形尽相', content: '①形容描摹极其生动逼真。\n②形容人丑态毕露。\n③亦作“穷形极相”。' }, '①形容描摹极其生动逼真。\n②形容人丑态毕露。\n亦作“穷形极相”。'],
    ['pointer_only', { name: '涕泪交集', content: '犹涕泪交零。' }, '犹“涕泪交零”。'],
    ['pointer_only', { name: '好好先生', content: '犹言老好人。' }, undefined],
    ['later_use_frame', { name: '不为已甚', content: '后以“不为已甚”谓不做过分的事，适可而止。' }, '谓不做过分的事，适可而止。'],
    ['later_use_frame', { name: '守株待兔', content: '比喻死守狭隘经验。后用“守株待兔”比喻妄想不劳而获。' }, undefined],
    ['wrong_word', { name: '寒心酸鼻', content: '寒心：心中战粟；酸鼻：鼻子辛酸。形容心里害怕而又悲痛。' }, '寒心：心中战栗；酸鼻：鼻子辛酸。形容心里害怕而又悲痛。'],
    ['garbled', { name: '多文强记', content: '闻见闻。形容知识丰富，记忆力强。' }, null],
    ['garbled', { name: '一心一德', content: '同心同德。' }, undefined],
    ['origin_in_meaning', { name: '主敬存诚', content: '《礼记·少仪》：“宾客主敬，祭祀主敬。”谓恪守诚敬。' }, null],
  ];
  const mend = (r) => F.mendWrongWords(F.dropLaterFrame(F.unnumberVariantNotes(F.quoteBarePointer(F.restoreInnerGlosses(F.restoreGlossColon(r.content, r.name, names), r.name), r.name, names)), r.name));
  for (const [key, row, mended] of cases) {
    const d = F.DETECTORS.find((x) => x.key === key);
    assert.strictEqual(d.test({ derivation: null, ...row }, names), mended !== undefined, `${key}: ${row.content}`);
    if (mended) assert.strictEqual(mend(row), mended, row.name);
    if (mended && key !== 'pointer_only') assert.deepStrictEqual(F.faultsOf({ ...row, content: mended }, names), [], `${row.name} mended`);
  }
  // glosses at the start that a reviewer marked (content/meanings/gloss-heads.tsv)
  assert.strictEqual(F.restoreMarkedGlosses('促靠近；促膝膝碰膝，坐得很近。形容亲密地谈心里话。', ['促', '促膝']), '促：靠近；促膝：膝碰膝，坐得很近。形容亲密地谈心里话。');
  assert.strictEqual(F.restoreMarkedGlosses('举：全。指全国上上下下的人。', ['举']), '举：全。指全国上上下下的人。');
  // the pointer, quoted, is followed to the meaning it names
  const { followPointers } = require('../lib/idioms');
  const rows = followPointers([
    { name: '涕泪交集', spell: 'tì lèi jiāo jí', content: '犹“涕泪交零”。' },
    { name: '涕泪交零', spell: 'tì lèi jiāo líng', content: '鼻涕眼泪同时流下，形容极度哀痛。' },
  ]);
  assert.strictEqual(rows[0].content, '同“涕泪交零”。鼻涕眼泪同时流下，形容极度哀痛。');
});
