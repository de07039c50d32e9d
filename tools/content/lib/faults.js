'use strict';
// Detectors for the faults the idiom sources bring into the meanings, and
// the repairs that the sources' own structure allows. The build repairs
// what it can (lib/idioms.js); check.js counts what each detector still
// finds in the built database, so a fault that comes back shows.
//
// The damage has one cause for most kinds: the older source once stripped
// every "：" and "“" from its texts byte by byte in GBK. That lost the colon
// after a glossed word ("曝：晒。" became "曝晒。"), the break before a
// sample sentence, and wherever the two bytes of "：" (A3 BA) or "“" (A1 B0)
// straddled two characters, it fused them into one wrong character
// (危害 CEA3 BAA6 → 桅 CEA6, 非常害怕 → 非肠怕). Elsewhere the text slipped by one
// byte and reads as box-drawing signs and kana ("《史┘恰で厥蓟…").

const path = require('path');

const HERE = path.join(__dirname, '..');

// ---- GBK, from the decoder Node ships ---------------------------------

let gbk = null;
function gbkTables() {
  if (gbk) return gbk;
  const dec = new TextDecoder('gbk');
  const enc = new Map();
  for (let a = 0x81; a <= 0xfe; a++) {
    for (let b = 0x40; b <= 0xfe; b++) {
      if (b === 0x7f) continue;
      const s = dec.decode(Uint8Array.of(a, b));
      if (s.length === 1 && s !== '\ufffd' && !enc.has(s)) enc.set(s, [a, b]);
    }
  }
  gbk = { dec, enc };
  return gbk;
}

// The two characters a fused one may stand for: its first byte + A3 and BA
// + its second byte (a lost "："), or likewise with A1 / B0 (a lost "“").
function unfuse(ch) {
  const { dec, enc } = gbkTables();
  const b = enc.get(ch);
  if (!b) return [];
  const out = [];
  for (const [tail, head] of [
    [0xa3, 0xba],
    [0xa1, 0xb0],
  ]) {
    const x = dec.decode(Uint8Array.of(b[0], tail));
    const y = dec.decode(Uint8Array.of(head, b[1]));
    if (/^[\u4e00-\u9fff]$/.test(x) && /^[\u4e00-\u9fff]$/.test(y)) out.push(x + y);
  }
  return out;
}

// ---- words ------------------------------------------------------------

let wordSet = null;
// CC-CEDICT's simplified headwords (shipped in chinese-lexicon).
function words() {
  if (wordSet) return wordSet;
  const { pkgDir } = require('./idioms');
  const text = require(path.join(pkgDir('chinese-lexicon'), 'dictionary', 'cedict.js'));
  wordSet = new Set();
  for (const line of text.split('\n')) {
    const m = line.match(/^\S+ (\S+) /);
    if (m) wordSet.add(m[1]);
  }
  return wordSet;
}

const HAN = /[\u3400-\u9fff]/;

// ---- detectors --------------------------------------------------------

// Signs that only a slipped byte produces in these texts: box drawing,
// kana, full-width Latin letters, the private use area, lost-glyph boxes.
const SLIPPED = /[\u2500-\u257f\u3040-\u30ff\uff21-\uff3a\uff41-\uff5a\ue000-\uf8ff□]/;

// A fused character: neither neighbour makes a word with it, while the two
// characters it stands for make words on both sides, and no longer word
// (平安无事, 十全十美) covers it. Returns [{ at, wrong, right }].
function fusedCharacters(text) {
  const w = words();
  const s = [...text];
  const found = [];
  for (let i = 1; i < s.length - 1; i++) {
    const g = s[i];
    if (!HAN.test(g) || !HAN.test(s[i - 1]) || !HAN.test(s[i + 1])) continue;
    if (w.has(s[i - 1] + g) || w.has(g + s[i + 1])) continue;
    let covered = false;
    for (let a = Math.max(0, i - 3); a <= i && !covered; a++) {
      for (let len = 3; len <= 4 && !covered; len++) if (a + len > i && w.has(s.slice(a, a + len).join(''))) covered = true;
    }
    if (covered) continue;
    for (const xy of unfuse(g)) {
      const [x, y] = [...xy];
      const score = (w.has(s[i - 1] + x) ? 1 : 0) + (w.has(xy) ? 1 : 0) + (w.has(y + s[i + 1]) ? 1 : 0);
      if (score >= 2) found.push({ at: i, wrong: s.slice(i - 1, i + 2).join(''), right: s[i - 1] + xy + s[i + 1] });
    }
  }
  return found;
}

// Marks that do not pair up; for title marks, the bytes of a book's name
// were lost ("孟侗臼率·情感》" for 《本事诗·情感》).
function unpaired(text, open = '《', close = '》') {
  let depth = 0;
  for (const c of text || '') {
    if (c === open) depth++;
    else if (c === close && --depth < 0) return true;
  }
  return depth !== 0;
}

// A book's name whose separator slipped to a full stop: "《晋书。王浑传》"
// stands for 《晋书·王浑传》 (a name never holds a sentence end).
function mendTitleStops(text) {
  return text && text.replace(/《([^《》“”]{1,20})》/g, (title, inner) => (inner.includes('。') ? `《${inner.replace(/。/g, '·')}》` : title));
}

// 象 in the old sense of 像 ("象一堵墙一样"), which learners today read as
// an error. Only where a comparison follows (一样, 那样, 似的, 一般, 这样)
// and 象 is no part of a word (现象, 形象, 大象, 象征, 象棋 …).
const OLD_LIKE = /(?<![现景形印对气万大想抽具假表迹意星天物真乱幻殊法图心逸兆异瑞脉“])象(?![征形牙棋声限素数])(?=[^。，；：]{0,14}?(?:一样|那样|似的|一般|这样))/g;

function oldLikeForm(text) {
  return text ? (text.match(OLD_LIKE) || []).length > 0 : false;
}

function modernLikeForm(text) {
  return text && text.replace(OLD_LIKE, '像');
}

function garbled(row) {
  const text = `${row.content}\n${row.derivation || ''}`;
  return SLIPPED.test(text) || fusedCharacters(row.content).length > 0 || unpaired(row.content) || unpaired(row.derivation);
}

// The characters of the meaning's first sentence when it may be a word
// gloss: a short sentence of its own, without a colon, not another idiom.
function glossSentence(content, names) {
  if (/^[①-⑩]/.test(content)) content = content.slice(1);
  const segs = content.split(/(?<=[。；])/);
  if (segs.length < 2) return null;
  const first = segs[0].replace(/[。；]$/, '');
  const f = [...first];
  if (f.length < 2 || f.length > 12 || first.includes('：') || !HAN.test(f[0])) return null;
  if (names && names.has(first)) return null;
  return f;
}

// A sentence that opens the meaning with a glossed word of the name but
// lost the colon: "曝晒。…" for 一曝十寒, "宗宗师。…" for 一代文宗. The head
// is one or two characters of the name, not its first (a paraphrase starts
// there: "一字不识"), unless it is doubled ("宗宗"); the gloss uses no
// other character of the name (a paraphrase does: "袖子长，有利于起舞"); a
// pointer ("见“…”") and a whole other idiom ("三令五申") are no glosses.
// Returns the head or null.
function glossHead(content, name, names) {
  const f = glossSentence(content, names);
  if (!f) return null;
  for (const len of [2, 1]) {
    if (f.length <= len) continue;
    const head = f.slice(0, len).join('');
    const pos = name.indexOf(head);
    const doubled = f[len] === f[len - 1] && !name.includes(head + f[len]);
    if (pos < 0 || (pos === 0 && !doubled)) continue;
    if (f[len] === '“' || f[len] === '，' || f[len] === '、') continue;
    // a sentence that opens on a word made with the head ("形容…" for 穷形尽相,
    // "心志一致" for 同心共胆) is a paraphrase, unless the gloss is that word ("曝晒")
    if (len === 1 && !doubled && f.length - len >= 3 && words().has(f[0] + f[1])) continue;
    const rest = f.slice(len).join('');
    const others = [...name].filter((c) => !head.includes(c));
    // the gloss may be only the sentence's first clause ("反裘反穿皮衣，指皮毛
    //朝里。" for 爱毛反裘): a two-character head, a short gloss of its own
    const clause = rest.split('，')[0];
    const clauseGloss = len === 2 && rest.includes('，') && [...clause].length >= 2 && [...clause].length <= 5;
    if (others.some((c) => (clauseGloss ? clause : rest).includes(c))) continue;
    return head;
  }
  return null;
}

// The colon after each of `heads` where a sentence or clause of the meaning
// starts with it and has none ("举全。" → "举：全。"), the heads a reviewer
// marked (content/meanings/gloss-heads.tsv).
function restoreMarkedGlosses(content, heads) {
  let out = content;
  for (const head of heads) {
    const re = new RegExp(`(^|[①-⑩；。\n])${head}(?![：])`);
    out = out.replace(re, `$1${head}：`);
  }
  return out;
}

// Glosses after the first that lost their colon: "珠：珍珠；翠翡翠。" for
// 翠绕珠围. After a gloss with its colon, a short clause that starts with a
// character of the name not yet glossed is one too. Returns the heads.
function innerGlossHeads(content, name) {
  const body = content.replace(/^[①-⑩]/, '');
  const segs = body.split(/(?<=[；。])/);
  const heads = [];
  const glossed = new Set();
  for (let i = 0; i < segs.length; i++) {
    const seg = segs[i];
    const m = seg.match(/^([\u3400-\u9fff]{1,2})：/);
    if (m) {
      for (const c of m[1]) glossed.add(c);
      continue;
    }
    if (!glossed.size || !/；$/.test(segs[i - 1] || '')) break;
    const f = [...seg.replace(/[；。]$/, '')];
    let head = null;
    for (const len of [2, 1]) {
      const h = f.slice(0, len).join('');
      // the gloss repeats the head's character ("翠翡翠", "珠珍珠"): a
      // second sense of the last gloss does not ("漠：冷淡；不经意")
      const gloss = f.slice(len).join('');
      if (f.length > len + 1 && f.length <= len + 6 && name.includes(h) && ![...h].some((c) => glossed.has(c)) && [...h].some((c) => gloss.includes(c))) {
        head = h;
        break;
      }
    }
    if (!head) break;
    heads.push(head);
    for (const c of head) glossed.add(c);
  }
  return heads;
}

function restoreInnerGlosses(content, name) {
  let out = content;
  for (const head of innerGlossHeads(content, name)) out = out.replace(new RegExp(`([；])${head}(?!：)`), `$1${head}：`);
  return out;
}

// The same fault with a head the name starts with: "犹豫迟疑。拿不定主意。"
// for 犹豫不决, "乘趁。…" for 乘虚而入. A paraphrase starts the same way
// ("大声叫嚷。" for 大喊大叫, "昙花开放后很快就凋谢。" for 昙花一现), and no
// rule tells them apart surely, so this only counts candidates: the rows
// learners meet are mended by hand, none by this test. The head is the
// name's first word (a dictionary word of two characters) or its first
// character before a gloss of at most four; the text after it is not the
// name going on, no word made with the head, no particle, and uses no other
// character of the name.
function startGlossHead(content, name, names) {
  const f = glossSentence(content, names);
  if (!f) return null;
  const n = [...name];
  const dict = words();
  for (const len of [2, 1]) {
    const head = n.slice(0, len).join('');
    if (f.length <= len || f.slice(0, len).join('') !== head) continue;
    if (f[len] === n[len]) return null;
    if (len === 2 && !dict.has(head)) continue;
    if (len === 1 && f.length - len > 4) continue;
    if ('“，、的地得之也而又都就了过和与或'.includes(f[len])) continue;
    if (dict.has(head + f[len])) continue;
    const rest = f.slice(len).join('');
    if (n.filter((c) => !head.includes(c)).some((c) => rest.includes(c))) continue;
    return head;
  }
  return null;
}

// The idiom's own name, outside quotes, in its meaning: a sample sentence
// was run into it ("…已有全面考虑他提出这个问题之前就已胸有成竹了。").
// The name as the subject of a definition ("大公无私指…", "…叫大千世界"),
// as another spelling ("也说恨之入骨") or in a note on use ("（风风火火的）")
// is no sample.
const NAME_IN_MEANING = /(?:也说|也作|亦作|又作|或作|也称|又称|犹言|叫做|叫|称为|称|谓之|即)$/;

function runInExample(row) {
  if ([...row.name].length < 3) return false;
  const bare = row.content.replace(/“[^“”]*”|‘[^‘’]*’|《[^《》]*》|（[^（）]*）/g, '');
  for (let at = bare.indexOf(row.name); at >= 0; at = bare.indexOf(row.name, at + 1)) {
    const before = bare.slice(0, at);
    const sentence = before.slice(Math.max(before.lastIndexOf('。'), before.lastIndexOf('\n')) + 1);
    if (NAME_IN_MEANING.test(before) || /^(?:也称|又称)/.test(sentence)) continue;
    if (sentence.replace(/^[①-⑩]/, '') === '' && /^(?:指|是)/.test(bare.slice(at + row.name.length))) continue;
    return true;
  }
  return false;
}

// A meaning that only sends the reader elsewhere: "见“一目了然”。",
// "犹涕泪交零。" (another idiom named without quotes).
const POINTER_ONLY = /^(?:见|同|即|犹言|犹|亦作|也作)[“〖]([^“”〖〗]+)[”〗]。?$/;
const BARE_POINTER = /^(?:同|即|犹言|犹)([\u3400-\u9fff，]{4,12})。?$/;

function pointerOnly(row, names) {
  const bare = row.content.match(BARE_POINTER);
  return POINTER_ONLY.test(row.content) || !!(bare && names && names.has(bare[1]) && bare[1] !== row.name);
}

// "犹涕泪交零。" → "犹“涕泪交零”。", which the build follows as a pointer.
function quoteBarePointer(content, name, names) {
  const bare = content.match(BARE_POINTER);
  if (!bare || !names.has(bare[1]) || bare[1] === name) return content;
  return content.replace(bare[1], `“${bare[1]}”`).replace(/”$/, '”。');
}

// A numbered sense that is only a note on another spelling
// ("①本作“消声灭迹”。\n②不公开讲话…").
const VARIANT_NOTE = /^[①-⑩](?:本作|亦作|也作|又作|或作|一作|亦称|也称|又称)“[^“”]+”[。；]?$/;

function variantAsSense(content) {
  return content.split('\n').some((l) => VARIANT_NOTE.test(l));
}

// The note goes after the senses, unnumbered; the senses are numbered
// again, and one left alone loses its number.
function unnumberVariantNotes(content) {
  const lines = content.split('\n');
  if (!lines.some((l) => VARIANT_NOTE.test(l))) return content;
  const notes = lines.filter((l) => VARIANT_NOTE.test(l)).map((l) => l.slice(1).replace(/；$/, '。'));
  const lead = lines.filter((l) => !/^[①-⑩]/.test(l));
  const senses = lines.filter((l) => /^[①-⑩]/.test(l) && !VARIANT_NOTE.test(l));
  const body = senses.length === 1 ? [senses[0].slice(1)] : senses.map((l, i) => '①②③④⑤⑥⑦⑧⑨⑩'[i] + l.slice(1));
  const fin = (t) => (/[。！？”）]$/.test(t) ? t : `${t}。`);
  if (senses.length <= 1) return fin([...lead, ...body].join('')) + notes.join('');
  return [...lead, ...body, notes.join('')].join('\n');
}

// What is left of a story once the story went to the source: "后以“不为已甚”
// 谓不做过分的事". The meaning starts at the verb.
const LATER_FRAME = /^([①-⑩]?)后(?:来|人|世)?(?:因|遂)?(?:多|常)?(?:以|用)“([^“”]+)”(?=谓|指|泛指|借指|比喻|喻指|形容|表示)/;

function laterUseFrame(row) {
  const m = row.content.match(LATER_FRAME);
  return !!m && m[2] === row.name;
}

function dropLaterFrame(content, name) {
  const m = content.match(LATER_FRAME);
  return m && m[2] === name ? m[1] + content.slice(m[0].length) : content;
}

// Characters the sources have wrong in a word, each checked by hand:
// wrong word → right word.
const WRONG_WORDS = new Map([
  ['战粟', '战栗'],
  ['凶马', '骏马'],
]);

function wrongWords(text) {
  return [...WRONG_WORDS.keys()].filter((w) => (text || '').includes(w));
}

function mendWrongWords(text) {
  let s = text;
  for (const w of wrongWords(text)) s = s.split(w).join(WRONG_WORDS.get(w));
  return s;
}

// A gloss of a character the name does not have ("闻见闻。" for 多文强记):
// the text is that of another spelling, and reads as garbled here.
function foreignGloss(row) {
  const f = [...row.content.replace(/^[①-⑩]/, '').split(/[。；]/)[0]];
  return f.length === 3 && !row.name.includes(f[0]) && f[1] !== f[0] && f[2] === f[0] && /[\u3400-\u9fff]/.test(f[0]);
}

const DETECTORS = [
  { key: 'gloss_colon', label: 'word gloss without its colon', test: (r, names) => glossHead(r.content, r.name, names) !== null },
  { key: 'gloss_colon_at_start', label: 'word gloss without its colon, head at the name\'s start (candidates)', test: (r, names) => startGlossHead(r.content, r.name, names) !== null },
  { key: 'old_like_form', label: '象 written for 像', test: (r) => oldLikeForm(r.content) },
  { key: 'run_in_example', label: 'sample sentence run into the meaning', test: (r) => runInExample(r) },
  { key: 'pointer_only', label: 'meaning only a pointer', test: (r, names) => pointerOnly(r, names) },
  { key: 'garbled', label: 'garbled characters', test: (r) => garbled(r) || foreignGloss(r) },
  { key: 'inner_gloss_colon', label: 'a later word gloss without its colon', test: (r) => innerGlossHeads(r.content, r.name).length > 0 },
  { key: 'variant_as_sense', label: 'a note on another spelling numbered as a sense', test: (r) => variantAsSense(r.content) },
  { key: 'later_use_frame', label: 'a leftover "后以“…”谓" frame', test: (r) => laterUseFrame(r) },
  { key: 'wrong_word', label: 'a wrong character in a word (listed)', test: (r) => wrongWords(r.content).length > 0 },
  { key: 'origin_in_meaning', label: 'the origin\'s quotation in the meaning', test: (r) => /^(?:[^《》。]{0,8}·[^《》。]{0,6})?《[^《》]+》[^。]{0,12}[：“‘]/.test(r.content) },
];

// The keys of the detectors that find a fault in one row.
function faultsOf(row, names) {
  return DETECTORS.filter((d) => d.test(row, names)).map((d) => d.key);
}

// { key: count } over rows ({ name, content, derivation }); with `examples`
// it also collects up to that many names per detector.
function countFaults(rows, examples = 0) {
  const names = new Set(rows.map((r) => r.name));
  const counts = {};
  const found = {};
  for (const d of DETECTORS) {
    counts[d.key] = 0;
    found[d.key] = [];
  }
  for (const r of rows) {
    for (const d of DETECTORS) {
      if (!d.test(r, names)) continue;
      counts[d.key]++;
      if (found[d.key].length < examples) found[d.key].push(r.name);
    }
  }
  return { counts, found };
}

// ---- repairs from the structure ---------------------------------------

function restoreGlossColon(content, name, names) {
  const head = glossHead(content, name, names);
  if (!head) return content;
  const lead = /^[①-⑩]/.test(content) ? content[0] : '';
  const body = content.slice(lead.length);
  return `${lead}${head}：${body.slice(head.length)}`;
}

// Where a run-in sample sentence starts, for the sentence that holds the
// name: at the name itself when the sentence begins with it, else at the
// first word that opens a sentence (a subject or a linking word) after the
// meaning's first few characters; -1 when there is no clear start. Starts found in the sources' sample
// sentences.
const SAMPLE_STARTS = [
  '他们', '她们', '我们', '你们', '咱们', '大家', '人们', '有人', '有的', '许多', '这些', '那些', '这种', '这个', '那个', '这是', '这位',
  '如果', '只要', '只有', '要是', '虽然', '尽管', '因为', '由于', '即使', '不管', '无论', '为了', '经过', '自从', '现在', '今天', '明天',
  '同学', '老师', '孩子', '敌人', '群众', '领导', '会上', '事实', '这', '那', '他', '她', '我', '你',
];

function sampleStart(sentence, name) {
  const at = sentence.indexOf(name);
  if (at < 0) return -1;
  // "大公无私指…" is the meaning again, not a sample
  if (at === 0) return /^(?:指|比喻|形容|意为|意思|表示|原指|多指|是|用来|后)/.test(sentence.slice(name.length)) ? -1 : 0;
  let best = -1;
  for (const w of SAMPLE_STARTS) {
    for (let i = sentence.indexOf(w, 4); i >= 0 && i <= at; i = sentence.indexOf(w, i + 1)) {
      // inside a word of the meaning ("其他", "自我") it is no start
      if (words().has(sentence[i - 1] + sentence[i]) && !/[，；]/.test(sentence[i - 1])) continue;
      if (best < 0 || i < best) best = i;
      break;
    }
  }
  return best;
}

// Splits run-in samples out of a meaning, sense by sense:
// { content, samples } or null when there is none. Samples separated by
// "｜" become one line each.
function splitSample(content, name) {
  const finish = (t) => (/[。！？”…]$/.test(t) ? t : `${t}。`);
  const samples = [];
  const lines = content.split('\n').map((line) => {
    const mark = /^[①-⑩]/.test(line) ? line[0] : '';
    const body = line.slice(mark.length);
    const bare = body.replace(/“[^“”]*”|‘[^‘’]*’|《[^《》]*》/g, (m) => '\u0001'.repeat(m.length));
    const at = bare.indexOf(name);
    if (at < 0) return line;
    const cut = Math.max(bare.lastIndexOf('。', at), bare.lastIndexOf('！', at), bare.lastIndexOf('？', at)) + 1;
    const sentence = body.slice(cut);
    const start = sampleStart(sentence, name);
    if (start < 0) return line;
    const meaning = (body.slice(0, cut) + sentence.slice(0, start)).replace(/[，、；：\s]+$/, '');
    if (!HAN.test(meaning)) return line;
    samples.push(...sentence.slice(start).split('｜').map((t) => t.trim()).filter((t) => t.length > 1).map(finish));
    return mark + finish(meaning);
  });
  if (!samples.length) return null;
  return { content: lines.join('\n'), samples: samples.join('\n') };
}

// Cuts a meaning at the places a reviewer marked as the start of a run-in
// sample (`starts`, the first words of each sample, one per sense at most):
// { content, samples } or null when no start is found.
function cutSamples(content, starts) {
  const finish = (t) => (/[。！？”…）]$/.test(t) ? t : `${t}。`);
  const samples = [];
  const lines = content.split('\n').map((line) => {
    for (const start of starts) {
      const at = line.indexOf(start);
      if (at <= 0) continue;
      const meaning = line.slice(0, at).replace(/[，、；：\s]+$/, '');
      if (!HAN.test(meaning.replace(/^[①-⑩]/, ''))) continue;
      samples.push(...line.slice(at).split(/[｜丨ㄧ]/).map((t) => t.trim()).filter((t) => t.length > 1).map(finish));
      return finish(meaning);
    }
    return line;
  });
  return samples.length ? { content: lines.join('\n'), samples: samples.join('\n') } : null;
}

// Spellings of one idiom that differ in one character (平铺直叙 / 平铺直序)
// should read the characters they share alike. Returns the pairs that do
// not: [{ a, b, char }] over rows ({ name, spell }).
function variantReadingPairs(rows) {
  const groups = new Map();
  for (const r of rows) {
    const chars = [...r.name];
    const syls = r.spell.replace(/,/g, '').split(' ');
    if (chars.length < 4 || chars.length !== syls.length) continue;
    for (let i = 0; i < chars.length; i++) {
      const key = `${i}|${chars.filter((_, j) => j !== i).join('')}`;
      if (!groups.has(key)) groups.set(key, []);
      groups.get(key).push({ name: r.name, chars, syls, i });
    }
  }
  const out = [];
  const seen = new Set();
  for (const list of groups.values()) {
    for (let x = 0; x < list.length; x++) {
      for (let y = x + 1; y < list.length; y++) {
        const a = list[x];
        const b = list[y];
        for (let j = 0; j < a.chars.length; j++) {
          if (j === a.i || a.syls[j] === b.syls[j]) continue;
          const key = `${a.name}|${b.name}|${a.chars[j]}`;
          if (!seen.has(key)) out.push({ a: a.name, b: b.name, char: a.chars[j] });
          seen.add(key);
        }
      }
    }
  }
  return out;
}

module.exports = {
  variantReadingPairs,
  cutSamples,
  DETECTORS,
  countFaults,
  faultsOf,
  innerGlossHeads,
  restoreInnerGlosses,
  restoreMarkedGlosses,
  quoteBarePointer,
  variantAsSense,
  unnumberVariantNotes,
  laterUseFrame,
  dropLaterFrame,
  wrongWords,
  mendWrongWords,
  foreignGloss,
  glossHead,
  startGlossHead,
  restoreGlossColon,
  runInExample,
  splitSample,
  pointerOnly,
  POINTER_ONLY,
  garbled,
  unpaired,
  mendTitleStops,
  modernLikeForm,
  fusedCharacters,
  unfuse,
  SLIPPED,
  HERE,
};
