'use strict';
// The puzzle's idiom list: 612 four-character idioms in the order the levels
// use them (best known first). The chosen list is kept in
// content/puzzle/idioms.txt so that levels do not change under the players
// when a package updates; make-puzzle.js writes it.

const fs = require('fs');
const path = require('path');
const { REPO } = require('./util');

const CONTENT = process.env.FABLEWICK_CONTENT_DIR ? path.resolve(process.env.FABLEWICK_CONTENT_DIR) : path.join(REPO, 'content');
const PUZZLE_FILE = path.join(CONTENT, 'puzzle', 'idioms.txt');
const PUBLISHED_FILE = path.join(CONTENT, 'puzzle', 'published-levels.txt');
const IDIOM_COUNT = 612;
const LEVEL_COUNT = 70;

// Idioms a level asks for, as the puzzle screen counts them: 3 in level 1,
// 6 in levels 2 to 5, 9 from level 6 (3 + 4 × 6 + 65 × 9 = 612).
function levelSize(level) {
  return level === 1 ? 3 : level < 6 ? 6 : 9;
}

// The idioms of each level, levels counted from 1: [[idiom, …], …].
function levels(list) {
  const out = [];
  for (let level = 1, at = 0; level <= LEVEL_COUNT && at < list.length; at += levelSize(level), level++) out.push(list.slice(at, at + levelSize(level)));
  return out;
}

// The levels as they were published: Map level → [idiom, …], from lines
// "level<TAB>idiom idiom …" ("#" starts a comment). None when the file is
// absent.
function readPublished(file = PUBLISHED_FILE) {
  const out = new Map();
  if (!fs.existsSync(file)) return out;
  fs.readFileSync(file, 'utf8')
    .split('\n')
    .forEach((line, i) => {
      line = line.replace(/#.*/, '').trim();
      if (!line) return;
      const m = line.match(/^(\d+)\t(\S+(?: \S+)*)$/);
      if (!m) throw new Error(`${path.relative(REPO, file)}:${i + 1}: expected "level<TAB>idiom idiom …"`);
      out.set(Number(m[1]), m[2].split(' '));
    });
  return out;
}

// The published-levels file for a list: every level as it stands.
function publishedText(list) {
  const lines = [
    '# The puzzle levels as players have them (written by make-puzzle.js --publish).',
    '# A level a player has won must keep its idioms: the build refuses a puzzle list',
    '# that differs from these lines. level<TAB>its idioms in order.',
    ...levels(list).map((idioms, i) => `${i + 1}\t${idioms.join(' ')}`),
  ];
  return `${lines.join('\n')}\n`;
}

// Reads the list: one idiom a line, "#" starts a comment.
function readPuzzleList(file = PUZZLE_FILE) {
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((l) => l.replace(/#.*/, '').trim())
    .filter((l) => l);
}

// Problems with a list, as texts; `hasMeaning(name)` tells whether the
// dictionary holds the idiom with a meaning.
// `published` (Map level → idioms, see readPublished) are the levels that
// must stay as they are.
function validatePuzzleList(list, hasMeaning, published = new Map()) {
  const errors = [];
  const now = levels(list);
  for (const [level, idioms] of published) {
    const has = now[level - 1] || [];
    if (has.join(' ') !== idioms.join(' ')) errors.push(`puzzle level ${level}: published as ${idioms.join(' ')}, now ${has.join(' ') || 'missing'}; a won level must not change`);
  }
  if (list.length !== IDIOM_COUNT) errors.push(`puzzle: ${list.length} idioms, ${IDIOM_COUNT} needed`);
  const seen = new Set();
  list.forEach((name, i) => {
    const where = `puzzle idiom ${i + 1} "${name}"`;
    if ([...name].length !== 4 || !/^[\u3400-\u9fff]{4}$/u.test(name)) errors.push(`${where}: not four Chinese characters`);
    if (seen.has(name)) errors.push(`${where}: listed twice`);
    seen.add(name);
    if (hasMeaning && !hasMeaning(name)) errors.push(`${where}: not in the dictionary with a meaning`);
  });
  return errors;
}

// Frequent four-character words that are not idioms (or nothing to learn
// from), kept out of the puzzle.
// 无时无刻 is half of 无时无刻不…, and alone says the opposite of what
// learners mean by it.
const NOT_PUZZLE = new Set([
  '十字路口', '心力衰竭', '连锁反应', '恶性循环', '三位一体', '阿弥陀佛', '敲诈勒索', '玩忽职守',
  '不好意思', '无论如何', '天下第一', '无可奉告', '各就各位', '风云人物', '吃喝玩乐', '有生以来',
  '大喊大叫', '没完没了', '下落不明', '不正之风', '无时无刻', '从头到尾', '各式各样', '多管闲事',
  '行之有效', '蒙在鼓里', '深入人心', '长话短说', '不切实际', '精力充沛', '破门而入', '独立自主',
  '势在必行', '小心谨慎', '训练有素', '一点一滴', '昏迷不醒', '聪明才智', '大起大落', '可有可无',
  '人满为患', '有意无意', '意料之外', '没日没夜', '所剩无几', '挨家挨户', '热气腾腾', '停滞不前',
  '心中有数', '酸甜苦辣', '欢聚一堂', '二话不说', '家家户户', '男女老少', '有利可图', '意想不到',
  '随时随地', '说来话长', '以防万一', '泪流满面', '一路顺风', '艰苦奋斗', '感激不尽', '平安无事',
  '不得而知', '合情合理', '例行公事', '真相大白', '破口大骂', '活蹦乱跳', '一生一世', '大街小巷',
  '在所难免', '身无分文', '土生土长', '自相残杀', '千家万户', '丰富多彩',
  // everyday phrases, a term of biology and a greeting, found by a review of the published list
  '难以置信', '不顾一切', '新陈代谢', '总而言之', '大吉大利', '遥遥领先', '价廉物美', '卓有成效',
  '打成一片', '翩翩起舞',
]);

// Colloquial words that are idioms in name only and teach little in a
// puzzle of classical four-character forms.
const WEAK = new Set(['物美价廉', '和睦相处', '谢天谢地', '一模一样', '乱七八糟', '胡说八道', '一塌糊涂', '一清二楚', '偷偷摸摸']);

// Words of crime and violence: not for the first levels.
const NOT_EARLY = new Set([
  '逍遥法外', '绳之以法', '罪魁祸首', '臭名昭著', '坐以待毙', '同归于尽', '令人发指', '你死我活',
  '横行霸道', '弄虚作假', '倾家荡产', '铤而走险', '无法无天', '不择手段', '粉身碎骨', '痛不欲生',
  '遍体鳞伤', '惨不忍睹', '死去活来', '光天化日', '明目张胆', '偷偷摸摸', '鬼鬼祟祟', '走投无路',
  '奄奄一息', '咬牙切齿', '忍无可忍', '幸灾乐祸', '自暴自弃', '忘恩负义',
]);

// Idioms of each block of ten levels (levels 1-10 take 72, the others 90).
const BLOCKS = [72, 90, 90, 90, 90, 90, 90];

// How hard an idiom is to rebuild, from 0 (easiest) to 1: how well known
// it is (its frequency rank within the list; an idiom a story tells counts
// as far better known, since learners hear it told; a word of crime as less
// for the first levels) and how rare its characters are (the mean rank of
// its two rarest in the book corpus, 5,000 and beyond counting as 1).
// `freq(name)` gives the frequency, `charRank(ch)` the character's rank (0
// the most common).
const FAMILIAR_WEIGHT = 0.45;
const RARE_RANK = 5000;
const STORY_BONUS = 0.4;

function difficulty(list, { freq, charRank, stories }) {
  const byFreq = [...list].sort((a, b) => freq(b) - freq(a) || (a < b ? -1 : 1));
  const rank = new Map(byFreq.map((n, i) => [n, i / list.length]));
  const out = new Map();
  for (const n of list) {
    let f = rank.get(n);
    if (NOT_EARLY.has(n)) f = Math.max(f, 0.3) + 0.2;
    const ranks = [...n].map((c) => Math.min(charRank(c), RARE_RANK) / RARE_RANK).sort((a, b) => b - a);
    const chars = (ranks[0] + ranks[1]) / 2;
    // a story's idiom comes early, unless its characters are rare
    const told = stories.has(n) ? STORY_BONUS : 0;
    out.set(n, Math.max(0, FAMILIAR_WEIGHT * Math.min(f, 1) + (1 - FAMILIAR_WEIGHT) * chars - told));
  }
  return out;
}

// An idiom built on a doubled character (马马虎虎, 兢兢业业, 忧心忡忡): its
// tiles give half the answer away, so a level takes few of them.
function doubled(name) {
  const c = [...name];
  return c.some((ch, i) => i > 0 && ch === c[i - 1]);
}

// The level order: easiest first by difficulty(), level by level, with at
// most a third of a level's idioms doubled, so no level is made of them: from
// the last level down, a level's surplus moves one level earlier (its
// easiest doubled ones), and the hardest others of that level take their place.
function orderPuzzle(list, opts) {
  const score = difficulty(list, opts);
  const byScore = (a, b) => score.get(a) - score.get(b) || (a < b ? -1 : 1);
  const lv = levels([...list].sort(byScore));
  for (let i = lv.length - 1; i > 0; i--) {
    const quota = Math.max(1, Math.floor(lv[i].length / 3));
    const twins = lv[i].filter(doubled);
    for (const twin of twins.slice(0, Math.max(0, twins.length - quota))) {
      const swap = lv[i - 1].filter((n) => !doubled(n)).pop();
      if (!swap) break;
      lv[i - 1][lv[i - 1].indexOf(swap)] = twin;
      lv[i][lv[i].indexOf(twin)] = swap;
    }
    lv[i].sort(byScore);
    lv[i - 1].sort(byScore);
  }
  return lv.flat();
}

// Mean difficulty (0 to 100) per block of ten levels.
function difficultyScoreByBlock(list, opts) {
  const score = difficulty(list, opts);
  const out = [];
  let at = 0;
  for (const size of BLOCKS) {
    const block = list.slice(at, at + size);
    at += size;
    out.push(block.length ? (100 * block.reduce((s, n) => s + score.get(n), 0)) / block.length : 0);
  }
  return out;
}

// Share of idioms with a character outside `common`, per block of ten
// levels: [{ levels: '1-10', share }].
function difficultyByBlock(list, common) {
  const out = [];
  let at = 0;
  BLOCKS.forEach((size, b) => {
    const block = list.slice(at, at + size);
    at += size;
    const hard = block.filter((n) => [...n].some((c) => !common.has(c))).length;
    out.push({ levels: `${b * 10 + 1}-${b * 10 + 10}`, share: block.length ? hard / block.length : 0 });
  });
  return out;
}

// Spellings of the same idiom: only the best known of a group is asked.
const SAME_IDIOM = [
  ['精疲力尽', '筋疲力尽', '精疲力竭'],
  ['物美价廉', '价廉物美'],
  ['出人意料', '出乎意料'],
  ['归根结底', '归根到底'],
];

// A meaning that only points to another idiom teaches nothing.
const POINTER_ONLY = /^(?:见|同)[“〖][^“”〖〗]+[”〗]。$/;

// The first `count` of `candidates` ({ name, content }, best known first)
// that may be asked: no excluded word, no pointer-only meaning, one of each
// group of spellings.
function pickPuzzle(candidates, count = IDIOM_COUNT) {
  const group = new Map();
  SAME_IDIOM.forEach((g, i) => g.forEach((n) => group.set(n, i)));
  const usedGroups = new Set();
  const out = [];
  for (const c of candidates) {
    if (out.length === count) break;
    if (NOT_PUZZLE.has(c.name) || WEAK.has(c.name) || POINTER_ONLY.test(c.content)) continue;
    if (group.has(c.name)) {
      if (usedGroups.has(group.get(c.name))) continue;
      usedGroups.add(group.get(c.name));
    }
    out.push(c);
  }
  return out;
}

// The strings game55_1 … game55_2448: character n of the catalogue.
function puzzleStrings(list) {
  const out = {};
  let n = 1;
  for (const name of list) for (const ch of name) out[`game55_${n++}`] = ch;
  return out;
}

module.exports = { WEAK, difficulty, difficultyScoreByBlock, doubled, levels, levelSize, readPublished, publishedText, PUBLISHED_FILE, LEVEL_COUNT, pickPuzzle, orderPuzzle, difficultyByBlock, NOT_EARLY, BLOCKS, NOT_PUZZLE, SAME_IDIOM, readPuzzleList, validatePuzzleList, puzzleStrings, PUZZLE_FILE, IDIOM_COUNT };
