'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { makeReader, numberedToMarked } = require('../lib/idioms');

test('numbered syllables get their tone mark on the right vowel', () => {
  const cases = [['zhao1', 'zhāo'], ['lv4', 'lǜ'], ['nu:3', 'nǚ'], ['gou3', 'gǒu'], ['hui4', 'huì'], ['liu2', 'liú'], ['ma5', 'ma'], ['r5', null]];
  for (const [n, m] of cases) assert.strictEqual(numberedToMarked(n), m, n);
});

test('idiom readings: polyphonic characters, citation tones, two-part idioms', () => {
  const reading = makeReader();
  const cases = [
    ['长年累月', 'cháng nián lěi yuè'],
    ['差强人意', 'chā qiáng rén yì'],
    ['少不更事', 'shào bù gēng shì'],
    ['一暴十寒', 'yī pù shí hán'],
    ['否极泰来', 'pǐ jí tài lái'],
    ['朝三暮四', 'zhāo sān mù sì'],
    ['倒行逆施', 'dào xíng nì shī'],
    ['结结巴巴', 'jiē jiē bā bā'],
    ['一蹴而就', 'yī cù ér jiù'],
    ['八仙过海，各显神通', 'bā xiān guò hǎi, gè xiǎn shén tōng'],
    ['转忧为喜', 'zhuǎn yōu wéi xǐ'],
    ['舍己为人', 'shě jǐ wèi rén'],
    ['为虎作伥', 'wèi hǔ zuò chāng'],
    ['聪明才智', 'cōng míng cái zhì'],
    ['朝成暮毁', 'zhāo chéng mù huǐ'],
    ['朝闻道，夕死可矣', 'zhāo wén dào, xī sǐ kě yǐ'],
    ['改朝换代', 'gǎi cháo huàn dài'],
    ['一朝天子一朝臣', 'yī cháo tiān zǐ yī cháo chén'],
    ['吊儿郎当', 'diào er láng dāng'],
    ['一发破的', 'yī fā pò dì'],
    ['一鼻子灰', 'yī bí zi huī'],
    // spellings of one idiom read their shared characters alike
    ['适如其分', 'shì rú qí fèn'],
    ['昏头转向', 'hūn tóu zhuàn xiàng'],
    ['平铺直序', 'píng pū zhí xù'],
    ['一邱之貉', 'yī qiū zhī hé'],
    ['便宜从事', 'biàn yí cóng shì'],
    ['危于累卵', 'wēi yú lěi luǎn'],
  ];
  for (const [name, spell] of cases) assert.strictEqual(reading(name), spell, name);
});

test('为 at the end of an idiom is wéi; before 国/民/己 it stays wèi', () => {
  const reading = makeReader();
  const cases = [
    ['有所作为', 'yǒu suǒ zuò wéi'],
    ['碌碌无为', 'lù lù wú wéi'],
    ['奋发有为', 'fèn fā yǒu wéi'],
    ['畅所欲为', 'chàng suǒ yù wéi'],
    ['见义敢为', 'jiàn yì gǎn wéi'],
    ['破家为国', 'pò jiā wèi guó'],
    ['舍己为人', 'shě jǐ wèi rén'],
  ];
  for (const [name, spell] of cases) assert.strictEqual(reading(name), spell, name);
});

test('hand-checked readings win over the sources, also for two-part idioms', () => {
  const reading = makeReader();
  const cases = [
    ['装模作样', 'zhuāng mú zuò yàng'],
    ['博闻强识', 'bó wén qiáng zhì'],
    ['走为上着', 'zǒu wéi shàng zhāo'],
    ['知疼着痒', 'zhī téng zháo yǎng'],
    ['大处着墨', 'dà chù zhuó mò'],
    ['哭丧着脸', 'kū sāng zhe liǎn'],
    ['一个萝卜一个坑', 'yī gè luó bo yī gè kēng'],
    ['看菜吃饭，量体裁衣', 'kàn cài chī fàn, liàng tǐ cái yī'],
    ['严以律己，宽以待人', 'yán yǐ lǜ jǐ, kuān yǐ dài rén'],
  ];
  for (const [name, spell] of cases) assert.strictEqual(reading(name), spell, name);
});

test('every hand-checked reading has one marked syllable per character', () => {
  const data = require('../readings.json');
  for (const [name, spell] of Object.entries(data)) {
    if (name === '_about') continue;
    const chars = [...name].filter((c) => /[\u3400-\u9fff]/.test(c));
    const syls = spell.split(' ');
    assert.strictEqual(syls.length, chars.length, name);
    for (const s of syls) assert.match(s, /^[a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü]+,?$/, `${name}: ${s}`);
  }
});

test('a meaning that only points to another idiom gets that idiom\'s meaning', () => {
  const { followPointers } = require('../lib/idioms');
  const rows = [
    // [name, spell, content]
    ['鹬蚌相争', 'yù bàng xiāng zhēng', '同“鹬蚌相持”。'],
    ['鹬蚌相持', 'yù bàng xiāng chí', '比喻双方争执不下，两败俱伤。'],
    ['甲', 'jiǎ', '见“乙”。'],
    ['乙', 'yǐ', '①一种意思。\n②另一种意思。'],
    ['丙', 'bǐng', '同“甲”。'],
    ['丁', 'dīng', '同“没有这条”。'],
    ['戊', 'wù', '同“鹬蚌相持”。也作鹬蚌相争。'],
    // a pointer to itself takes the meaning of a spelling of the same reading
    ['坚如盘石', 'jiān rú pán shí', '见“坚如盘石”。'],
    ['坚如磐石', 'jiān rú pán shí', '比喻不可动摇。'],
    // a name in traditional characters is found in simplified form
    ['深恶痛疾', 'shēn wù tòng jí', '同“深恶痛絶”。'],
    ['深恶痛绝', 'shēn wù tòng jué', '极端厌恶痛恨。'],
    ['自己', 'zì jǐ', '同“自己”。'],
    // the dictionary's own cross-reference brackets
    ['东鳞西爪', 'dōng lín xī zhǎo', '见〖鹬蚌相持〗。'],
  ].map(([name, spell, content]) => ({ name, spell, content, derivation: null }));
  const simplify = (t) => t.replace(/絶/g, '绝');
  assert.deepStrictEqual(followPointers(rows, simplify).map((r) => r.content), [
    '同“鹬蚌相持”。比喻双方争执不下，两败俱伤。',
    '比喻双方争执不下，两败俱伤。',
    '同“乙”。\n①一种意思。\n②另一种意思。',
    '①一种意思。\n②另一种意思。',
    '同“乙”。\n①一种意思。\n②另一种意思。', // along the chain 丙 → 甲 → 乙
    '同“没有这条”。',
    '同“鹬蚌相持”。也作鹬蚌相争。',
    '同“坚如磐石”。比喻不可动摇。',
    '比喻不可动摇。',
    '同“深恶痛绝”。极端厌恶痛恨。', // the simplified name the reader can look up
    '极端厌恶痛恨。',
    '同“自己”。', // nothing to point to: stays, and the detector counts it
    '同“鹬蚌相持”。比喻双方争执不下，两败俱伤。',
  ]);
});

test('a meaning that names its own idiom as a spelling loses that note', () => {
  const { dropOwnVariant } = require('../lib/idioms');
  const cases = [
    // [name, content, expected] (real rows after their pointers were followed)
    ['指手画脚', '同“指手划脚”。\n①亦作“指手画脚”。\n②说话时做手势。多用以形容说话时放肆或得意忘形。', '同“指手划脚”。说话时做手势。多用以形容说话时放肆或得意忘形。'],
    ['五脏六腑', '同“五藏六府”。\n①亦作“五脏六腑”。\n②指体内全部器官。\n③比喻事物的内部。', '同“五藏六府”。\n①指体内全部器官。\n②比喻事物的内部。'],
    ['一笔勾销', '同“一笔勾消”。全部取消之意。亦作“一笔勾销”。', '同“一笔勾消”。全部取消之意。'],
    ['捉襟见肘', '见“捉衿见肘”。也作“捉襟见肘”。衿同“襟”，衣襟。', '见“捉衿见肘”。衿同“襟”，衣襟。'],
    // another spelling is a note a learner wants
    ['莫名其妙', '也作“莫明其妙”。没有人能说出其中的奥妙。', '也作“莫明其妙”。没有人能说出其中的奥妙。'],
  ];
  for (const [name, content, expected] of cases) assert.strictEqual(dropOwnVariant(content, name), expected, name);
});
