'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { nameCandidates, repairDerivation, repairExample, repairExplanation, matchByReading, countFaults, loadSlice, attachSlice, readFixes } = require('../lib/xinhua');

// Records of the data slice as they stand in it (content/xinhua/idiom-slice.json).
const rec = (word, fields) => ({ word, pinyin: '', explanation: '无', derivation: '无', example: '无', ...fields });
const FIXES = readFixes();

test('an origin gets back the opening of its quotations, or is refused', () => {
  const cases = [
    // [word, derivation, repaired (null: refused)]
    ['不耻下问', '《论语·公冶长》敏而好学，不耻下问。”', '《论语·公冶长》：“敏而好学，不耻下问。”'],
    // the colon before ‘ after 曰
    ['爱毛反裘', '汉·刘向《新序·杂事》魏文侯出游，见路人反裘而负刍，文侯曰‘胡为反裘而负刍？’对曰‘臣爱其毛。’”', '汉·刘向《新序·杂事》：“魏文侯出游，见路人反裘而负刍，文侯曰：‘胡为反裘而负刍？’对曰：‘臣爱其毛。’”'],
    // two quotations, each after its own title; a commentary on the first
    ['不可端倪', '《庄子·大宗师》忘其肝胆，遗其耳目，反复始终，不知端倪。”唐·韩愈《送高闲上人序》变动犹鬼神，不可端倪。”', '《庄子·大宗师》：“忘其肝胆，遗其耳目，反复始终，不知端倪。”唐·韩愈《送高闲上人序》：“变动犹鬼神，不可端倪。”'],
    ['岸谷之变', '《诗·小雅·十月之交》高岸为谷，深谷为陵。”毛传言易位也。”', '《诗·小雅·十月之交》：“高岸为谷，深谷为陵。”毛传：“言易位也。”'],
    // a chapter, a poem, "载" between the title and the quotation
    ['防不胜防', '清·吴趼人《二十年目睹之怪现状》第四十七回这种小人，真是防不胜防。”', '清·吴趼人《二十年目睹之怪现状》第四十七回：“这种小人，真是防不胜防。”'],
    ['范张鸡黍', '《后汉书·范式传》载范式字巨卿……乃共克期日◇期方至，元伯具以白母。”', '《后汉书·范式传》载：“范式字巨卿……乃共克期日。后期方至，元伯具以白母。”'],
    // ∥ for 何, and ◇ for 后, with the break they replaced
    ['巴山夜雨', '唐·李商隐《夜雨寄北》君问归期未有期，巴山夜雨涨秋池∥当共剪西窗烛，却说巴山夜雨时。”', '唐·李商隐《夜雨寄北》：“君问归期未有期，巴山夜雨涨秋池。何当共剪西窗烛，却说巴山夜雨时。”'],
    // a wrong character listed in fixes.tsv (郤, not 卻)
    ['白驹过隙', '《庄子·知北游》人生天地之间，若白驹之过卻，忽然而已。”', '《庄子·知北游》：“人生天地之间，若白驹之过郤，忽然而已。”'],
    // a classic may open on a number; a modern work's section number is no part of the quotation
    ['从心所欲', '《论语·为政》六十而耳顺，七十而从心所欲，不逾矩。”', '《论语·为政》：“六十而耳顺，七十而从心所欲，不逾矩。”'],
    ['挨家挨户', '老舍《四世同堂》七四自从他作了副县长，随着白巡长挨家挨户地收铜铁，他的美誉便降落了许多。”', null],
    // refused: a chapter that lost its 回, a quotation that lost both marks, a stray sign
    ['词钝意虚', '清·曹雪芹《红楼梦》第六十林之孝家的听他词钝意虚，心下便起了疑。”', null],
    ['拔群出萃', '《晋书·夏侯湛传》弱年而入公朝，蒙蔽而当显举，进不能拔群出萃，却不能抗排当世。', null],
    ['迟眉钝眼', '李劼人《死水微澜》第六部分二并且迟眉钝眼，看着人憨痴痴地，比蔡兴顺精灵不到多少。?', null],
    ['反听收视', '宋╞范仲淹《蒙以养正赋》务实去华，育德之方斯在；反听收视，养恬之义相应。”', null],
  ];
  for (const [word, derivation, want] of cases) assert.strictEqual(repairDerivation(rec(word, { derivation }), word, FIXES).text, want, word);
  // a pointer takes the origin of the record it names
  assert.strictEqual(repairDerivation(rec('阿鼻地狱', { derivation: '见阿鼻地狱”。' }), '阿鼻地狱', FIXES, (n) => (n === '阿鼻地狱' ? '《法华经》。' : null)).text, '《法华经》。');
});

test('a literary example names its work and uses the idiom, or is refused', () => {
  const cases = [
    // [word, example, repaired (null: refused)]
    ['爱屋及乌', '子存宠上了小老婆，未免～”，把他也看得同上客一般。★清·吴趼人《二十年目睹之怪现状》第十四回', '子存宠上了小老婆，未免“爱屋及乌”，把他也看得同上客一般。（清·吴趼人《二十年目睹之怪现状》第十四回）'],
    ['碍手碍脚', '宝钗因说道咱们别在这里～。”说着，和宝玉等便往迎春房中来。★清·曹雪芹《红楼梦》第十八回', '宝钗因说道：“咱们别在这里碍手碍脚。”说着，和宝玉等便往迎春房中来。（清·曹雪芹《红楼梦》第十八回）'],
    ['不足齿数', '从先前的阿Ｑ看来，小Ｄ本来是～。★鲁迅《呐喊·阿Ｑ正传》', '从先前的阿Q看来，小D本来是不足齿数。（鲁迅《呐喊·阿Q正传》）'],
    ['从天而下', '哥哥，你真是从天而降也！万望救我一救！★明·吴承恩《西游记》第三十一回', null],
    ['饱以老拳', '他随即把老婆痛打一顿。～是把男女生理上的共性消除不了的。★李欣《从男女有别”谈起》', null],
    ['八字打开', '这事已～，请大家多提建议。', null],
  ];
  for (const [word, example, want] of cases) assert.strictEqual(repairExample(rec(word, { example }), word, FIXES).text, want, word);
});

test('a meaning of the slice is cleaned as ours are, and refused while garbled', () => {
  const names = new Set(['波澜壮阔']);
  // the fused 规年伟 mended by our fixes, the lost quote put back (the gloss of the name's
  // first word stays a candidate, as in ours)
  assert.strictEqual(repairExplanation(rec('波路壮阔', { explanation: '波路波涛。比喻规年伟，声势浩大。同波澜壮阔”。' }), '波路壮阔', names, [['规年伟', '规模宏伟']]), '波路波涛。比喻规模宏伟，声势浩大。同“波澜壮阔”。');
  assert.strictEqual(repairExplanation(rec('阿谀奉承', { explanation: '阿谀用言语恭维别人；奉承恭维，讨好。曲从拍马，迎合别人，竭力向人讨好。' }), '阿谀奉承', names, []), '阿谀：用言语恭维别人；奉承：恭维，讨好。曲从拍马，迎合别人，竭力向人讨好。');
  assert.strictEqual(repairExplanation(rec('伏而唂天', { explanation: '?阂陨嗵蛭铩７地以舌舔天' }), '伏而唂天', names, []), null);
});

test('a writer named a character apart from the usual name is a candidate for a wrong character', () => {
  const r = (derivation) => rec('x', { derivation });
  const records = [r('清·曹雪芹《红楼梦》第五回甲。”'), r('清·曹雪芹《红楼梦》第六回乙。”'), r('清·曹雪琴《红楼梦》第七回丙。”'), r('唐·韩愈《进学解》丁。”')];
  assert.deepStrictEqual(nameCandidates(records, []), [{ wrong: '曹雪琴', right: '曹雪芹' }]);
  assert.deepStrictEqual(nameCandidates(records, [['曹雪琴《', '曹雪芹《']]), []);
});

test('a headword that lost characters is matched by its reading, or skipped', () => {
  const byReading = new Map([
    ['cāng hǎi héng liú', ['沧海横流']],
    ['fēng yǔ piāo yáo', ['风雨飘摇']],
  ]);
  assert.strictEqual(matchByReading({ word: '沧横流', pinyin: 'cāng hǎi héng liú' }, byReading), '沧海横流');
  assert.strictEqual(matchByReading({ word: '风雨亿', pinyin: 'fēng yǔ yáo bǎi' }, byReading), null);
  // the texts lost the same characters: they are put back with the name
  const rows = [{ name: '沧海横流', spell: 'cāng hǎi héng liú' }];
  const dir = require('path').join(require('os').tmpdir(), `fablewick-slice-${process.pid}`);
  const fs = require('fs');
  fs.mkdirSync(require('path').join(dir, 'xinhua'), { recursive: true });
  const record = { word: '沧横流', pinyin: 'cāng hǎi héng liú', explanation: '比喻政治混乱，社会动荡。', derivation: '晋·袁宏《三国名臣序赞》沧横流，玉石同碎。”', example: '～，方显出英雄本色。★郭沫若《满江红》词' };
  fs.writeFileSync(require('path').join(dir, 'xinhua', 'idiom-slice.json'), JSON.stringify([record]));
  try {
    const { byName, stats } = loadSlice(rows, new Set(['沧海横流']), [], dir);
    assert.strictEqual(stats.rematched, 1);
    assert.deepStrictEqual(byName.get('沧海横流'), { derivation: '晋·袁宏《三国名臣序赞》：“沧海横流，玉石同碎。”', example: '沧海横流，方显出英雄本色。（郭沫若《满江红》词）', explanation: '比喻政治混乱，社会动荡。' });
    assert.deepStrictEqual(countFaults([record], []), { lost_quote: 1, diamond_for_hou: 0, stray_signs: 0, lost_headword_characters: 1, wrong_characters: 0 });
    // ours first: a row with a source keeps it, the literary example follows ours
    const table = [{ name: '沧海横流', derivation: '《晋书》。', samples: '乱世之中，沧海横流。' }];
    attachSlice(table, byName);
    assert.deepStrictEqual(table[0], { name: '沧海横流', derivation: '《晋书》。', samples: '乱世之中，沧海横流。\n沧海横流，方显出英雄本色。（郭沫若《满江红》词）' });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
