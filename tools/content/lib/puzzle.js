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
]);

// Words of crime and violence: not for the first levels.
const NOT_EARLY = new Set([
  '逍遥法外', '绳之以法', '罪魁祸首', '臭名昭著', '坐以待毙', '同归于尽', '令人发指', '你死我活',
  '横行霸道', '弄虚作假', '倾家荡产', '铤而走险', '无法无天', '不择手段', '粉身碎骨', '痛不欲生',
  '遍体鳞伤', '惨不忍睹', '死去活来', '光天化日', '明目张胆', '偷偷摸摸', '鬼鬼祟祟', '走投无路',
  '奄奄一息', '咬牙切齿', '忍无可忍', '幸灾乐祸', '自暴自弃', '忘恩负义',
]);

// Idioms of each block of ten levels (levels 1-10 take 72, the others 90).
const BLOCKS = [72, 90, 90, 90, 90, 90, 90];

// The level order: familiar first, rare characters late. Familiarity is
// the idiom's frequency rank within the list; an idiom a story tells
// counts as far more familiar (learners hear it told), a word of crime as
// less. Idioms with a character outside `common` are dealt out to the
// blocks of ten levels in shares that grow with the block (1 : 2 : … : 7),
// so every block is a little harder than the one before; within a block
// the more familiar come first. `freq(name)` gives the frequency.
function orderPuzzle(list, { freq, common, stories }) {
  const byFreq = [...list].sort((a, b) => freq(b) - freq(a) || (a < b ? -1 : 1));
  const rank = new Map(byFreq.map((n, i) => [n, i / list.length]));
  const familiar = (n) => {
    let f = rank.get(n);
    // The idioms our stories tell come first: a learner can hear how they came to be.
    if (stories.has(n)) f = f * 0.05 - 1;
    if (NOT_EARLY.has(n)) f = Math.max(f, 0.3) + 0.2;
    return f;
  };
  const rare = (n) => [...n].filter((c) => !common.has(c)).length;
  const byFamiliar = (a, b) => familiar(a) - familiar(b) || (a < b ? -1 : 1);
  const hard = list.filter((n) => rare(n) > 0).sort((a, b) => rare(a) - rare(b) || byFamiliar(a, b));
  const plain = list.filter((n) => rare(n) === 0).sort(byFamiliar);
  const weights = BLOCKS.map((size, i) => size * (i + 1));
  const total = weights.reduce((a, b) => a + b, 0);
  const quota = weights.map((w) => Math.floor((hard.length * w) / total));
  for (let i = BLOCKS.length - 1, left = hard.length - quota.reduce((a, b) => a + b, 0); left > 0; i--, left--) quota[i]++;
  const out = [];
  let h = 0;
  let p = 0;
  BLOCKS.forEach((size, b) => {
    const block = [...hard.slice(h, h + quota[b]), ...plain.slice(p, p + size - quota[b])];
    h += quota[b];
    p += size - quota[b];
    block.sort((x, y) => familiar(x) + 0.3 * rare(x) - familiar(y) - 0.3 * rare(y) || (x < y ? -1 : 1));
    out.push(...block);
  });
  return out.concat(plain.slice(p), hard.slice(h));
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
    if (NOT_PUZZLE.has(c.name) || POINTER_ONLY.test(c.content)) continue;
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

module.exports = { levels, levelSize, readPublished, publishedText, PUBLISHED_FILE, LEVEL_COUNT, pickPuzzle, orderPuzzle, difficultyByBlock, NOT_EARLY, BLOCKS, NOT_PUZZLE, SAME_IDIOM, readPuzzleList, validatePuzzleList, puzzleStrings, PUZZLE_FILE, IDIOM_COUNT };
