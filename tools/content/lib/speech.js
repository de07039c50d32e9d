'use strict';
// Text for espeak-ng's Mandarin voice. The voice that reads Chinese
// characters knows too few of them and spells the rest out in English
// ("cong two qian two"), so the recordings are made from numbered pinyin,
// which the pinyin variant of the voice reads with Mandarin sounds and tones.

const fs = require('fs');
const path = require('path');

const HERE = path.join(__dirname, '..');
const WORDS_FILE = path.join(HERE, 'words.json');

function loadWords(file = WORDS_FILE) {
  const data = JSON.parse(fs.readFileSync(file, 'utf8'));
  delete data._about;
  const map = new Map();
  for (const [word, syls] of Object.entries(data)) {
    const list = syls.split(' ');
    if (list.length !== [...word].length) throw new Error(`${path.basename(file)}: "${word}" has ${list.length} syllables`);
    map.set(word, list);
  }
  return map;
}

const TONE_OF = {};
for (const [base, marks] of Object.entries({ a: 'āáǎà', e: 'ēéěè', i: 'īíǐì', o: 'ōóǒò', u: 'ūúǔù', ü: 'ǖǘǚǜ' })) {
  [...marks].forEach((m, i) => {
    TONE_OF[m] = [base, i + 1];
  });
}

// "zhāo" → "zhao1"; a syllable without a mark is neutral, "5".
function markedToNumbered(syl) {
  let tone = 5;
  let out = '';
  for (const ch of syl) {
    const t = TONE_OF[ch];
    if (t) {
      out += t[0];
      tone = t[1];
    } else out += ch;
  }
  return `${out}${tone}`;
}

// A Chinese character: one syllable each.
const HAN = /[\u3400-\u9fff]/;

// Punctuation the voice pauses at; everything else that is not a syllable
// (quotes, brackets, title marks) is dropped.
const PAUSES = { '，': ',', '、': ',', '；': ';', '：': ',', '。': '.', '！': '!', '？': '?', '…': ',', '—': ',', ',': ',', '.': '.', '!': '!', '?': '?', ';': ';', ':': ',' };

// A line of Chinese text as numbered pinyin with spoken tones (tone sandhi
// of 一 and 不 applied, as one says them).
// 地 after an adverb ("辛苦地耕地", "慌慌张张地跑", "高兴地说", "一块一块地
// 搬", "“当——”地响") is the particle de; after a noun (土地, 营地, 雪地) it is dì.
const BEFORE_DE = '然苦慢快轻静悄细默紧狠渐停般样劲意心兴虚狈真奋统嘣摆忙惊肃怪奇叹整抬味情气力';
// Where 地 begins a noun after a closing quote ("…”地方").
const DI_WORDS = '方上下图位面区里';

function particleDe(chars, i, idioms) {
  const prev = chars[i - 1] || '';
  if (BEFORE_DE.includes(prev)) return true;
  if (i > 1 && prev === chars[i - 2]) return true; // 慢慢地, 慌慌张张地
  // 一步一步地, 一个接一个地, 一遍又一遍地
  if (i > 3 && chars[i - 2] === '一' && chars.slice(Math.max(0, i - 8), i - 2).join('').includes(`一${prev}`)) return true;
  // an idiom used as an adverb: 争先恐后地跑
  if (i > 3 && idioms.has(chars.slice(i - 4, i).join(''))) return true;
  return prev === '”' && !DI_WORDS.includes(chars[i + 1] || '');
}

// 只 counts animals (一只羊, 有只螳螂, zhī) after a number, a demonstrative
// or 有/像; elsewhere it is "only" (只会, 只要, zhǐ).
const BEFORE_ZHI_MEASURE = '一二两三四五六七八九十几这那每哪半多';
// 得 after a verb links a complement (跑得快, 吓得, de); it is dé where it
// means "get" with the character after it.
const DE_WORDS = new Set(['得到', '得意', '得知', '得以', '得失', '得胜', '得手', '得罪', '得病', '得了', '得心', '得水', '得宠', '得势', '得逞', '得救', '得分', '得名']);
const DE_AFTER = '取获难求赢博';
// 场 counts a happening (一场病, 一场梦) as cháng; the rest (战场, 当场) is chǎng.
const NUMBERS = '一二两三四五六七八九十几';
const CHANG_AFTER = '病梦空雨雪风大';

// Syllable overrides for a line: idiom names in `idioms` (name → marked
// reading) and the words of words.json, longest match first; then the
// rules for 只 and 得. Returns an array of numbered syllables or null per
// character.
function overrides(chars, words, idioms) {
  const out = new Array(chars.length).fill(null);
  // Our words first: at the same length they win over an idiom's
  // dictionary reading (公子哥儿 says gēr where the dictionary prints gē ér).
  const entries = [];
  for (const [w, syls] of words) entries.push([[...w], syls, true, false]);
  for (const [name, spell] of idioms) {
    // The punctuation of a two-part idiom (冰冻三尺，非一日之寒) has no syllable.
    const syls = spell.split(/,?\s+/).map(markedToNumbered);
    let k = 0;
    entries.push([[...name], [...name].map((c) => (HAN.test(c) ? (syls[k++] ?? '?') : '')), k === syls.length, true]);
  }
  entries.sort((a, b) => b[0].length - a[0].length);
  // Left to right, the longest word at each place: in "教教你" the word 教教
  // comes first, not 教你.
  const idiomAt = new Set();
  for (let i = 0; i < chars.length; i++) {
    if (out[i] !== null) continue;
    for (const [w, syls, whole, idiom] of entries) {
      if (!whole || syls.length !== w.length || i + w.length > chars.length) continue;
      let hit = true;
      for (let k = 0; k < w.length && hit; k++) hit = chars[i + k] === w[k] && out[i + k] === null;
      if (hit) {
        for (let k = 0; k < w.length; k++) if (syls[k]) out[i + k] = syls[k];
        if (idiom) idiomAt.add(i);
        break;
      }
    }
  }
  for (let i = 0; i < chars.length; i++) {
    if (out[i] !== null) continue;
    const prev = chars[i - 1] || '';
    const next = chars[i + 1] || '';
    if (chars[i] === '只') {
      const measure = prev !== '' && (BEFORE_ZHI_MEASURE.includes(prev) || ('有像'.includes(prev) && !'是要有会能'.includes(next)));
      out[i] = measure ? 'zhi1' : 'zhi3';
    } else if (chars[i] === '得' && /[\u4e00-\u9fff]/.test(prev) && (!DE_WORDS.has(`得${next}`) || idiomAt.has(i + 1)) && !DE_AFTER.includes(prev) && prev !== '不') {
      // 高兴得手舞足蹈: the idiom after 得 is the complement, not a word 得手.
      out[i] = 'de5';
    } else if (chars[i] === '传' && next === '》') {
      out[i] = 'zhuan4'; // a book of biographies: 《项羽传》
    } else if (chars[i] === '场' && NUMBERS.includes(prev) && CHANG_AFTER.includes(next)) {
      out[i] = 'chang2'; // 一场病, 一场梦, 一场空, 一场大雪 (but 一场战斗 chǎng)
    } else if (chars[i] === '划' && !'计策规谋筹比'.includes(prev || '-') && !'分定拨清界策'.includes(next || '-')) {
      out[i] = 'hua2'; // rowing: 往前划, 划船 (计划, 划分 are huà)
    } else if (chars[i] === '擂' && next !== '台') {
      out[i] = 'lei2'; // beating a drum: 擂鼓, 擂响 (擂台 lèi)
    } else if (chars[i] === '铺' && '上在开满着成'.includes(next || '-')) {
      out[i] = 'pu1'; // spreading: 铺上, 铺在 (书铺, 酒铺 pù)
    }
  }
  return out;
}

// 一 and 不 change their tone before another syllable, as one says them (一天
// yì tiān, 一个 yí gè, 不对 bú duì). Word and idiom readings give the
// citation tone (一 yī, 不 bù), so the change is made after them, from the
// syllable that finally follows (不当 bú dàng once 当 is dàng). An
// unstressed 不 (舍不得, 睡不着, 好不好) stays unstressed; `plain`
// (pinyin-pro's own reading of the line) decides only where the next
// syllable is unstressed.
function toneChanges(chars, syls, plain) {
  const toneAt = (i) => (i < chars.length && HAN.test(chars[i]) && /^[a-zü]+[1-5]$/.test(syls[i] || '') ? Number(syls[i].slice(-1)) : 0);
  for (let i = 0; i < chars.length; i++) {
    const c = chars[i];
    if ((c !== '一' && c !== '不') || !/^(?:yi|bu)[1-5]$/.test(syls[i] || '')) continue;
    const p = plain[i] || '';
    const next = toneAt(i + 1);
    if (c === '不') {
      // 会不会, 好不好 are unstressed; 一动不动 is not a question.
      if (syls[i] === 'bu5' && !(chars[i - 2] === '一' && chars[i - 1] === chars[i + 1])) continue;
      if (!next) syls[i] = 'bu4';
      else if (next !== 5) syls[i] = next === 4 ? 'bu2' : 'bu4';
      else syls[i] = /^bu[24]$/.test(p) ? p : 'bu4';
      continue;
    }
    const said = yiSaid(chars, i);
    if (said) syls[i] = said;
    else if (next && next !== 5) syls[i] = next === 4 ? 'yi2' : 'yi4';
    else syls[i] = /^yi[24]$/.test(p) ? p : 'yi2';
  }
  return syls;
}

// Where 一 keeps its own tone or loses it, whatever follows: "yi1" for a
// number or the end of a word (第一, 十一, 一五一十, 一一, 统一天下, 之一, 以一当十),
// "yi5" between a repeated verb (看一看, but 一步一步 and 把一把剑 change),
// else null.
const YI_ENDS_WORD = '第初十统唯万之单专如划合逐其';
const YI_AS_NUMBER = ['以一当十', '说一不二', '一是一'];
function yiSaid(chars, i) {
  const prev = chars[i - 1] || '';
  const next = chars[i + 1] || '';
  if (!HAN.test(next) || next === '一' || prev === '一' || (prev && YI_ENDS_WORD.includes(prev)) || '二三四五六七八九零'.includes(next)) return 'yi1';
  const around = chars.slice(Math.max(0, i - 3), i + 4).join('');
  if (YI_AS_NUMBER.some((w) => around.includes(w))) return 'yi1';
  if (prev === next && chars[i - 2] !== '一' && prev !== '把') return 'yi5';
  return null;
}

function speakable(text, pinyin, words = new Map(), idioms = new Map()) {
  const chars = [...text];
  const plain = pinyin(text, { toneType: 'num', type: 'array' }).map((p) => p.replace(/^([a-zü]+)0$/, '$15'));
  const parts = plain.slice();
  if (chars.length === parts.length) {
    const fixed = overrides(chars, words, idioms);
    for (let i = 0; i < parts.length; i++) {
      if (fixed[i]) parts[i] = fixed[i];
      else if (chars[i] === '地' && i > 0 && particleDe(chars, i, idioms)) parts[i] = 'de5';
    }
    toneChanges(chars, parts, plain);
  }
  const out = [];
  for (let i = 0; i < parts.length; i++) {
    const p = parts[i];
    if (/^[a-zü]+[0-5]$/.test(p)) out.push(p.replace(/0$/, '5'));
    else if (PAUSES[p]) {
      if (out.length && !/[,.;!?]$/.test(out[out.length - 1])) out[out.length - 1] += PAUSES[p];
    } else if (/^[0-9a-z]+$/i.test(p)) out.push(p);
  }
  return out.join(' ');
}

// The idiom names a text uses (names of four or more characters), with
// their readings from `reading(name)`.
function idiomsIn(text, names, reading) {
  const found = new Map();
  const chars = [...text];
  for (let i = 0; i < chars.length; i++) {
    for (let len = Math.min(12, chars.length - i); len >= 4; len--) {
      const w = chars.slice(i, i + len).join('');
      if (names.has(w)) {
        if (!found.has(w)) found.set(w, reading(w));
        break;
      }
    }
  }
  return found;
}

function xml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// The transcript of a story: what the voice is given, in a form a reviewer
// can read without listening. Blocks separated by an empty line, each the
// text as written and under it the numbered pinyin the voice reads; the
// first block is the title (in the reading the app shows), the others are
// the paragraphs. `idioms` maps the idiom names the body uses to their
// readings, so that 朝三暮四 is zhāo and 塞翁失马 sài as on the detail page.
function transcript(story, titleReading, idioms = new Map(), words = loadWords()) {
  const { pinyin } = require(require.resolve('pinyin-pro', { paths: [HERE] }));
  const title = speakable(story.title, pinyin, words, new Map([[story.title, titleReading]]));
  const blocks = [[story.title, title], ...story.body.split('\n').map((p) => [p, speakable(p, pinyin, words, idioms)])];
  for (const [line, spoken] of blocks) aligned(line, spoken, story.file);
  return `${blocks.map((b) => b.join('\n')).join('\n\n')}\n`;
}

// The syllables of a spoken line, one per Chinese character of its text;
// throws when they do not pair up (a character the readings do not know).
function aligned(line, spoken, where) {
  const chars = [...line].filter((c) => HAN.test(c));
  const syls = spoken ? spoken.split(' ').map((s) => s.replace(/[,.;!?]+$/, '')) : [];
  if (chars.length !== syls.length) throw new Error(`${where}: "${line.slice(0, 16)}…" has ${chars.length} characters but ${syls.length} syllables`);
  return { chars, syls };
}

// The syllables a transcript gives each place where `word` is written in
// it, title included: [[syllable, …], …].
function readingsIn(text, word, where = 'transcript') {
  const want = [...word].filter((c) => HAN.test(c)).join('');
  const found = [];
  for (const b of parseTranscript(text)) {
    const { chars, syls } = aligned(b.text, b.spoken, where);
    const line = chars.join('');
    for (let at = line.indexOf(want); at >= 0; at = line.indexOf(want, at + 1)) {
      const start = [...line.slice(0, at)].length;
      found.push(syls.slice(start, start + [...want].length));
    }
  }
  return found;
}

// [{ text, spoken }] of a transcript, the title first. Throws on a block
// that is not two lines.
function parseTranscript(text) {
  return text
    .replace(/\n+$/, '')
    .split('\n\n')
    .map((block, i) => {
      const lines = block.split('\n');
      if (lines.length !== 2 || !lines[1]) throw new Error(`transcript block ${i + 1} is not a text line and a pinyin line`);
      return { text: lines[0], spoken: lines[1] };
    });
}

// SSML for a transcript: the title, a pause, then the paragraphs with a
// shorter pause between them.
function transcriptScript(text) {
  const [title, ...paras] = parseTranscript(text);
  const end = /[,.;!?]$/.test(title.spoken) ? '' : '.';
  return `<speak>${xml(title.spoken)}${end}<break time="1200ms"/>${paras.map((p) => `${xml(p.spoken)}<break time="600ms"/>`).join('')}</speak>\n`;
}

function storyScript(story, titleReading, idioms = new Map(), words = loadWords()) {
  return transcriptScript(transcript(story, titleReading, idioms, words));
}

module.exports = { markedToNumbered, speakable, storyScript, transcript, parseTranscript, transcriptScript, readingsIn, idiomsIn, loadWords, WORDS_FILE };
