'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { clean } = require('../lib/clean');

const NAMES = new Set(['安如泰山', '守株待兔', '暗度陈仓', '八仙过海，各显神通', '掩耳盗钟']);

test('meaning texts are cleaned and split from their origin', () => {
  const cases = [
    // [name, raw, content, derivation]
    ['一', '1.佛教八大地狱之一。', '佛教八大地狱之一。', ''],
    ['二', '1.亦作"甲乙"。 \n2.形容人群拥挤﹐接连不断。', '①亦作“甲乙”。\n②形容人群拥挤，接连不断。', ''],
    ['三', '①比喻背弃根本。②铲除根源', '①比喻背弃根本。\n②铲除根源。', ''],
    // symbol markers stand for a lost sentence start
    ['四', '原指心情安宁◇多指内心情愿。', '原指心情安宁。后多指内心情愿。', ''],
    ['五', '假借↑狸假借老虎的威势。', '假借。狐狸假借老虎的威势。', ''],
    // lost opening quotes: an idiom name, a variant, reported speech
    ['六', '形容极其平安稳固。同安如泰山”。', '形容极其平安稳固。同“安如泰山”。', ''],
    ['七', '家通姑”，丈夫的母亲。', '家通“姑”，丈夫的母亲。', ''],
    ['甲乙', '即邯郸学步”(988页)。', '即“邯郸学步”。', ''],
    ['八', '楚人夸口说吾盾之坚固。”', '楚人夸口说：“吾盾之坚固。”', ''],
    // a stray quote with nothing to pair is dropped, a lone opening one too
    ['九', '没有来由的，”话。“多余', '没有来由的，话。多余。', ''],
    // origins: 语出 with a quotation, a title with a quotation, a bare title
    ['十', '语出《老子》故抗兵相加，哀者胜矣。”谓受压的一方必能获胜。', '谓受压的一方必能获胜。', '语出《老子》：“故抗兵相加，哀者胜矣。”'],
    ['甲', '1.诵读多遍。语出宋苏轼《送安惇秀才失解西归》诗"旧书不厌百回读。"后因以"百读不厌"形容文章高超。', '诵读多遍。后因以“百读不厌”形容文章高超。', '语出宋苏轼《送安惇秀才失解西归》诗：“旧书不厌百回读。”'],
    ['乙', '《战国策．齐策四》安步以当车。”用缓缓的步行当作乘车。', '用缓缓的步行当作乘车。', '《战国策·齐策四》：“安步以当车。”'],
    ['丙', '语出《韩非子·五蠹》相传宋国有一农夫◇用守株待兔”比喻死守经验。', '相传宋国有一农夫。后用“守株待兔”比喻死守经验。', '语出《韩非子·五蠹》。'],
    // a commentary on the quoted passage goes with it
    ['己', '1.形容贫无所有。语本《诗·小雅·大东》"小东大东，杼柚其空。"郑玄笺"今尽杼柚不作也。"', '形容贫无所有。', '语本《诗·小雅·大东》：“小东大东，杼柚其空。”郑玄笺：“今尽杼柚不作也。”'],
    // nothing but an origin: the page still shows a meaning
    ['丁', '1.语出《易．系辞下》"天下同归而殊涂。"', '语出《易·系辞下》：“天下同归而殊涂。”', '语出《易·系辞下》：“天下同归而殊涂。”'],
    // word glosses that lost their colons, only when two or more lead the text
    ['才多识寡', '才才识。识见识。寡少。天资高，但见识少。', '才：才识。识：见识。寡：少。天资高，但见识少。', ''],
    ['画蛇添足', '画蛇时给蛇添上脚。比喻做了多余的事。', '画蛇时给蛇添上脚。比喻做了多余的事。', ''],
    ['摇头摆脑', '脑袋摇来摇去。形容骄傲自得。', '脑袋摇来摇去。形容骄傲自得。', ''],
    // fragments of a broken encoding and half-width punctuation
    ['戊', '语出赵孟b13e！对放烟火者》诗;人间巧艺', '语出赵孟对放烟火者》诗；人间巧艺。', ''],
  ];
  for (const [name, raw, content, derivation] of cases) {
    assert.deepStrictEqual(clean(raw, name, NAMES), { content, derivation }, raw);
  }
});

test('story origins: a source note and a recorded story go to the origin', () => {
  const cases = [
    // [raw, content, derivation]
    ['溃兵听到风声和鹤叫，都疑心是追兵（见于《晋书·谢玄传》）。形容惊慌疑惧。', '溃兵听到风声和鹤叫，都疑心是追兵。形容惊慌疑惧。', '《晋书·谢玄传》。'],
    ['他说‘此间乐，不思蜀’（见《三国志·蜀志·后主传》注引《汉晋春秋》）后来泛指乐而忘返。', '他说‘此间乐，不思蜀’。后来泛指乐而忘返。', '《三国志·蜀志·后主传》注引《汉晋春秋》。'],
    ['《史记·项羽本纪》记载项羽军驻垓下，夜晚四周都是楚国歌声。后来项羽突围。后以“四面楚歌”形容孤立无援。', '后以“四面楚歌”形容孤立无援。', '《史记·项羽本纪》记载项羽军驻垓下，夜晚四周都是楚国歌声。后来项羽突围。'],
    ['《史记·平原君虞卿列传》载毛遂自荐随同出使楚国。后因以“毛遂自荐”为自我推荐的典故。', '后因以“毛遂自荐”为自我推荐的典故。', '《史记·平原君虞卿列传》载毛遂自荐随同出使楚国。'],
    ['《后汉书·班超传》载班超曾经投笔长叹，怎能老在笔砚之间讨生活呢！后以“投笔从戎”指文人从军。', '后以“投笔从戎”指文人从军。', '《后汉书·班超传》载班超曾经投笔长叹，怎能老在笔砚之间讨生活呢！'],
    ['《晋书·苻坚载记》载苻坚说：“投鞭于江，足断其流。”后因以“投鞭断流”形容兵力强。', '后因以“投鞭断流”形容兵力强。', '《晋书·苻坚载记》载苻坚说：“投鞭于江，足断其流。”'],
    // no sentence that says what the idiom means: left as it is
    ['《庄子·秋水》载河神到海边，感叹自己的渺小。', '《庄子·秋水》载河神到海边，感叹自己的渺小。', ''],
    // an origin already found keeps the note where it is
    ['语出《老子》故抗兵相加，哀者胜矣。”（见于《晋书》）谓受压的一方必能获胜。', '（见于《晋书》）谓受压的一方必能获胜。', '语出《老子》：“故抗兵相加，哀者胜矣。”'],
  ];
  for (const [raw, content, derivation] of cases) {
    assert.deepStrictEqual(clean(raw, '四面楚歌', NAMES), { content, derivation }, raw);
  }
});

test('～ stands for the headword, hex fragments of a broken source go', () => {
  const cases = [
    // [name, raw, content]
    ['九霄云外', '形容远得无影无踪他把我们的忠告抛到了～。', '形容远得无影无踪他把我们的忠告抛到了九霄云外。'],
    ['本乡本土', '（～的）家乡；本地菜都是～的', '（本乡本土的）家乡；本地菜都是本乡本土的。'],
    // in the story texts it is the lost 韩 that began a sentence
    ['一饭千金', '就送饭给他吃～信感激地对她说', '就送饭给他吃。韩信感激地对她说。'],
    ['凿壁偷光', '后用为勤学苦读的典故。fda9。', '后用为勤学苦读的典故。'],
    ['凿壁偷光', '后用为勤学苦读的典故。fda9', '后用为勤学苦读的典故。'],
    ['有脚阳春', '为fdec０民恤物，时人咸谓fdecＮ有脚阳春。', '为民恤物，时人咸谓有脚阳春。'],
    ['兔起鹘落', '语出苏轼《b036＊b037９荣戎》', '语出苏轼《荣戎》。'],
    // years and Latin words are not fragments
    ['一', '1949年成立。face off', '1949年成立。face off。'],
    ['二', '（cafe）', '（cafe）'],
  ];
  for (const [name, raw, content] of cases) {
    assert.strictEqual(clean(raw, name, NAMES).content, content, raw);
  }
});
