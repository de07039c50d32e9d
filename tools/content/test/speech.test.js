'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pinyin } = require('pinyin-pro');
const { markedToNumbered, speakable, storyScript } = require('../lib/speech');

test('marked syllables become numbered ones', () => {
  const cases = [['zhāo', 'zhao1'], ['lǜ', 'lü4'], ['shén', 'shen2'], ['hǎo', 'hao3'], ['zi', 'zi5']];
  for (const [m, n] of cases) assert.strictEqual(markedToNumbered(m), n);
});

test('story text becomes numbered pinyin with pauses and spoken tones', () => {
  assert.strictEqual(speakable('“一个”农夫，辛苦地耕地……《书》！', pinyin), 'yi2 ge4 nong2 fu1, xin1 ku3 de5 geng1 di4, shu1!');
});

test('the voice reads the script as Mandarin, not spelled out in English', () => {
  const story = { file: 'x', title: '守株待兔', body: '从前，宋国有个农夫。\n他心想：种地又累又慢。' };
  const file = path.join(os.tmpdir(), `speech-${process.pid}.ssml`);
  fs.writeFileSync(file, storyScript(story, 'shǒu zhū dài tù'));
  const phonemes = execFileSync('espeak-ng', ['-v', 'cmn-latn-pinyin', '-m', '-q', '-x', '-f', file], { encoding: 'utf8' });
  fs.rmSync(file);
  assert.ok(!phonemes.includes('(en)'), phonemes);
  assert.match(phonemes, /s\.'ou21/); // shou3
});

test('polyphonic characters in story sentences take the reading of their word', () => {
  const { loadWords } = require('../lib/speech');
  const words = loadWords();
  const idioms = new Map([['朝三暮四', 'zhāo sān mù sì'], ['塞翁失马', 'sài wēng shī mǎ'], ['争先恐后', 'zhēng xiān kǒng hòu']]);
  const cases = [
    // [sentence, character, occurrence (0-based), expected syllable]
    ['孔子的学生曾参是个品德很好的人。', '曾', 0, 'zeng1'],
    ['有人告诉曾参的母亲。', '参', 0, 'shen1'],
    ['王二不曾偷。', '曾', 0, 'ceng2'],
    ['现在我可以教你了。', '教', 0, 'jiao1'],
    ['孟母用心教育孩子。', '教', 0, 'jiao4'],
    ['木匠都尊他为祖师。', '为', 0, 'wei2'],
    ['后来他被封为定远侯。', '为', 0, 'wei2'],
    ['他为人正直，说话算数。', '为', 0, 'wei2'],
    ['他为什么不来？', '为', 0, 'wei4'],
    ['国君舍不得那些宝物。', '舍', 0, 'she3'],
    ['退避三舍', '舍', 0, 'she4'],
    ['衣服是用针线缝出来的。', '缝', 0, 'feng2'],
    ['他在破砖缝里歇一歇。', '缝', 0, 'feng4'],
    ['廉颇背着荆条去请罪。', '背', 0, 'bei1'],
    ['士兵背靠着河摆阵。', '背', 0, 'bei4'],
    ['种地又累又慢。', '种', 0, 'zhong4'],
    ['房前屋后种了许多竹子。', '种', 0, 'zhong4'],
    ['这是一种情况。', '种', 0, 'zhong3'],
    ['这就是朝三暮四的由来。', '朝', 0, 'zhao1'],
    ['他去朝见周天子。', '朝', 0, 'chao2'],
    ['“塞翁失马”比喻一时受到损失。', '塞', 0, 'sai4'],
    ['路上有一只小螳螂。', '只', 0, 'zhi1'],
    ['赵括只会照搬兵书。', '只', 0, 'zhi3'],
    ['他跑得飞快。', '得', 0, 'de5'],
    ['就不能取得成功。', '得', 0, 'de2'],
    ['我可以教教你了。', '教', 0, 'jiao1'],
    ['他高兴地跑回家。', '地', 0, 'de5'],
    ['蚂蚁一块一块地搬。', '地', 0, 'de5'],
    ['秦国一个接一个地攻打别国。', '地', 0, 'de5'],
    ['他就一遍又一遍地读。', '地', 0, 'de5'],
    ['大家争先恐后地逃跑。', '地', 0, 'de5'],
    ['大钟就“当——”地响了起来。', '地', 0, 'de5'],
    ['他温和地劝道。', '地', 0, 'de5'],
    ['他辛苦地耕地。', '地', 1, 'di4'],
    ['雪地反射出白光。', '地', 0, 'di4'],
    ['到了很远的地方。', '地', 0, 'di4'],
    ['天和地还连在一起。', '地', 0, 'di4'],
    ['他盼着禾苗快快长高。', '长', 0, 'zhang3'],
    ['禾苗一点也没有长。', '长', 0, 'zhang3'],
    ['你长大了想做什么？', '长', 0, 'zhang3'],
    ['时间长了就忘了。', '长', 0, 'chang2'],
    ['相如也系上围裙。', '系', 0, 'ji4'],
    ['两国关系密切。', '系', 0, 'xi4'],
    ['篑是盛土的竹筐。', '盛', 0, 'cheng2'],
    ['后来也指类似的巧事。', '似', 0, 'si4'],
    ['跑得像车轮似的。', '似', 0, 'shi4'],
    ['冲散了逃跑的士兵。', '的', 0, 'de5'],
    ['更羸对魏王说。', '更', 0, 'geng1'],
    ['从此更加用心。', '更', 0, 'geng4'],
  ];
  for (const [sentence, ch, nth, want] of cases) {
    const chars = [...sentence.replace(/[“”。，？！—]/g, '')];
    const syls = speakable(sentence, pinyin, words, idioms).replace(/[,.;!?]/g, '').split(' ');
    let at = -1;
    for (let k = 0; k <= nth; k++) at = chars.indexOf(ch, at + 1);
    assert.strictEqual(syls.length, chars.length, sentence);
    assert.strictEqual(syls[at], want, `${sentence} ${ch}`);
  }
});
