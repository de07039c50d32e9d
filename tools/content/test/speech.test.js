'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pinyin } = require('pinyin-pro');
const { markedToNumbered, speakable, storyScript, transcriptScript } = require('../lib/speech');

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

test('the committed 负荆请罪 transcript makes the voice say xiàng in 蔺相如', () => {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', '..', 'content', 'transcripts', 'fu_jing_qing_zui.txt'), 'utf8');
  const file = path.join(os.tmpdir(), `speech-fj-${process.pid}.ssml`);
  fs.writeFileSync(file, transcriptScript(text));
  const phonemes = execFileSync('espeak-ng', ['-v', 'cmn-latn-pinyin', '-m', '-q', '-x', '-f', file], { encoding: 'utf8' });
  fs.rmSync(file);
  // lin4 xiang4 ru2: falling tones (51) on 蔺 and 相, rising (35) on 如.
  assert.match(phonemes, /l'i51n_\| S;'iA51N_\| z\.'u35/);
  assert.doesNotMatch(phonemes, /S;'iA55N_\| z\.'u35/);
});

test('polyphonic characters in story sentences take the reading of their word', () => {
  const { loadWords } = require('../lib/speech');
  const words = loadWords();
  const idioms = new Map([['朝三暮四', 'zhāo sān mù sì'], ['塞翁失马', 'sài wēng shī mǎ'], ['争先恐后', 'zhēng xiān kǒng hòu'], ['手舞足蹈', 'shǒu wǔ zú dǎo']]);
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
    // names of people and states
    ['大臣蔺相如就自愿带着玉璧去了秦国。', '相', 0, 'xiang4'],
    ['有个叫司马相如的人。', '相', 0, 'xiang4'],
    ['赵国准备攻打燕国。', '燕', 0, 'yan1'],
    ['蜀国的皇帝刘禅被带到了洛阳。', '禅', 0, 'shan4'],
    ['晋国公子重耳流亡在外。', '重', 0, 'chong2'],
    ['他就和朋友游酢一起去拜他为师。', '酢', 0, 'zuo4'],
    ['曾参住在费地。', '费', 0, 'bi4'],
    ['管宁和华歆是一对好朋友。', '华', 0, 'hua4'],
    ['大臣召公担心武王从此贪图玩乐。', '召', 0, 'shao4'],
    ['一直隐居在会稽的东山。', '会', 0, 'kuai4'],
    ['他花了十年时间写《三都赋》。', '都', 0, 'du1'],
    // polyphones in their words
    ['考中了进士，做了大官。', '中', 0, 'zhong4'],
    ['他来到集市上，挑中了一双鞋。', '中', 0, 'zhong4'],
    ['赵括自己也中箭身亡。', '中', 0, 'zhong4'],
    ['十支箭能中八九支。', '中', 0, 'zhong4'],
    ['李密回答是《汉书》里的《项羽传》。', '传', 0, 'zhuan4'],
    ['有个好事的人用船运来一头驴。', '好', 0, 'hao4'],
    ['没有眼光，取舍不当。', '当', 0, 'dang4'],
    ['普通人却连正当的事也不许做。', '当', 0, 'dang4'],
    ['把金子当成瓦片石头。', '当', 0, 'dang4'],
    ['当天夜里，刮起了大风。', '当', 0, 'dang4'],
    ['正好遇见一个放马的少年。', '少', 0, 'shao4'],
    ['旱多少年，海水也不会少。', '少', 0, 'shao3'],
    ['整条街的老老少少听了都跟着流泪。', '少', 1, 'shao4'],
    ['不处理国家大事。', '处', 0, 'chu3'],
    ['同船的人都替他着急。', '着', 0, 'zhao2'],
    ['他吃不下饭，也睡不着觉。', '着', 0, 'zhao2'],
    ['他吃不下饭，也睡不着觉。', '觉', 0, 'jiao4'],
    ['用针灸够不着，吃药也到不了。', '着', 0, 'zhao2'],
    ['第二次冒着大风雪去，又没见着。', '着', 1, 'zhao2'],
    ['养由基有点不高兴。', '兴', 0, 'xing4'],
    ['大家高兴得手舞足蹈。', '得', 0, 'de5'],
    ['就生了一场病。', '场', 0, 'chang2'],
    // The whole paragraph: without its last sentences 服 came out fu5 even before.
    ['伯乐一眼就看出，这是一匹难得的千里马，可惜被人当成拉车的普通马。他心疼极了，从车上下来，抚摸着马哭了起来，又脱下自己的麻布衣服盖在马身上。千里马低下头喷着气，又抬起头长长地嘶鸣，声音直冲云霄，好像在说：终于有人懂我了！', '服', 0, 'fu5'],
    ['我在战场上拼命。', '场', 0, 'chang3'],
    ['顺着小溪往前划。', '划', 0, 'hua2'],
    ['身边缺少出谋划策的人。', '划', 0, 'hua4'],
    ['齐军擂响了第一通战鼓。', '擂', 0, 'lei2'],
    ['再铺上软软的草。', '铺', 0, 'pu1'],
    ['开了一间小酒铺。', '铺', 0, 'pu4'],
    ['现在该还给我了。', '还', 0, 'huan2'],
    ['他还是担心别人来挖。', '还', 0, 'hai2'],
    ['右腿就被卡住了。', '卡', 0, 'qia3'],
    ['用针灸把心脏和横膈膜之间叫“肓”。', '脏', 0, 'zang4'],
  ];
  for (const [sentence, ch, nth, want] of cases) {
    const chars = [...sentence].filter((c) => /[\u3400-\u9fff]/.test(c));
    const syls = speakable(sentence, pinyin, words, idioms).replace(/[,.;!?]/g, '').split(' ');
    let at = -1;
    for (let k = 0; k <= nth; k++) at = chars.indexOf(ch, at + 1);
    assert.strictEqual(syls.length, chars.length, sentence);
    assert.strictEqual(syls[at], want, `${sentence} ${ch}`);
  }
});

test('一 and 不 change their tone before the syllable that is finally said', () => {
  const { loadWords } = require('../lib/speech');
  const words = loadWords();
  const idioms = new Map([['背水一战', 'bèi shuǐ yī zhàn'], ['不自量力', 'bù zì liàng lì'], ['一举一动', 'yī jǔ yī dòng'], ['以一当十', 'yǐ yī dāng shí'], ['一干到底', 'yī gàn dào dǐ']]);
  const cases = [
    // [text, its syllables as said]
    ['背水一战', 'bei4 shui3 yi2 zhan4'], // an idiom reading gives yī; the change comes after it
    ['太不自量力了', 'tai4 bu2 zi4 liang4 li4 le5'],
    ['取舍不当', 'qu3 she3 bu2 dang4'], // 当 is dàng here, so 不 is bú
    ['你一举一动都在天里', 'ni3 yi4 ju3 yi2 dong4 dou1 zai4 tian1 li3'],
    ['一层一层冻', 'yi4 ceng2 yi4 ceng2 dong4'], // not the 一 of 看一看
    ['尝一尝', 'chang2 yi5 chang2'],
    ['又把一把匕首', 'you4 ba3 yi4 ba3 bi3 shou3'],
    ['张三一看', 'zhang1 san1 yi2 kan4'],
    ['第一次', 'di4 yi1 ci4'],
    ['一一诊过', 'yi1 yi1 zhen3 guo4'],
    ['以一当十', 'yi3 yi1 dang1 shi2'],
    ['一干到底', 'yi2 gan4 dao4 di3'],
    ['统一天下', 'tong3 yi1 tian1 xia4'],
    ['不得不佩服', 'bu4 de2 bu2 pei4 fu2'],
    ['好不好', 'hao3 bu5 hao3'],
    ['也一动不动', 'ye3 yi2 dong4 bu2 dong4'],
    ['睡不着', 'shui4 bu5 zhao2'],
    ['我不。', 'wo3 bu4.'],
  ];
  for (const [text, said] of cases) assert.strictEqual(speakable(text, pinyin, words, idioms), said, text);
});

test('a transcript pairs each line with what the voice says, titles read as the app shows them', () => {
  const { transcript, parseTranscript, readingsIn, transcriptScript } = require('../lib/speech');
  const story = { file: 'x', title: '冰冻三尺，非一日之寒', body: '王充写了一部书。\n后来说成“冰冻三尺，非一日之寒”。' };
  const idioms = new Map([[story.title, 'bīng dòng sān chǐ, fēi yī rì zhī hán']]);
  const text = transcript(story, 'bīng dòng sān chǐ, fēi yī rì zhī hán', idioms);
  assert.deepStrictEqual(parseTranscript(text), [
    { text: story.title, spoken: 'bing1 dong4 san1 chi3, fei1 yi2 ri4 zhi1 han2' },
    { text: '王充写了一部书。', spoken: 'wang2 chong1 xie3 le5 yi2 bu4 shu1.' },
    { text: '后来说成“冰冻三尺，非一日之寒”。', spoken: 'hou4 lai2 shuo1 cheng2 bing1 dong4 san1 chi3, fei1 yi2 ri4 zhi1 han2.' },
  ]);
  assert.deepStrictEqual(readingsIn(text, '一日'), [['yi2', 'ri4'], ['yi2', 'ri4']]);
  assert.strictEqual(
    transcriptScript(text),
    '<speak>bing1 dong4 san1 chi3, fei1 yi2 ri4 zhi1 han2.<break time="1200ms"/>wang2 chong1 xie3 le5 yi2 bu4 shu1.<break time="600ms"/>hou4 lai2 shuo1 cheng2 bing1 dong4 san1 chi3, fei1 yi2 ri4 zhi1 han2.<break time="600ms"/></speak>\n',
  );
  // A character without a reading would shift every syllable after it: refused.
  assert.throws(() => readingsIn('甲乙\njia3\n', '甲'), /has 2 characters but 1 syllables/);
  assert.throws(() => parseTranscript('甲\n'), /block 1 is not a text line and a pinyin line/);
});
