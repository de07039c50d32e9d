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
  ];
  for (const [name, spell] of cases) assert.strictEqual(reading(name), spell, name);
});
