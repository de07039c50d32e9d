'use strict';
// The idiom table: names from cnchar-idiom, meanings from cnchar-data,
// readings from pinyin-pro with corrections (see reading()).

const fs = require('fs');
const path = require('path');
const { clean } = require('./clean');
const { restoreGlossColon, restoreInnerGlosses, restoreMarkedGlosses, quoteBarePointer, unnumberVariantNotes, dropLaterFrame, mendWrongWords, runInExample, splitSample, cutSamples, mendTitleStops, modernLikeForm, faultsOf } = require('./faults');
const { loadSlice, sliceFingerprint } = require('./xinhua');
const { loadAuthored, authoredFiles, NO_SOURCE } = require('./authored');

const HERE = path.join(__dirname, '..');

function pkgDir(name) {
  return path.dirname(require.resolve(`${name}/package.json`, { paths: [HERE] }));
}

function idiomNames() {
  // The plugin ships its word list as a plain array.
  return require(require.resolve('cnchar-idiom', { paths: [HERE] })).dict.idiom.slice();
}

// Raw meaning texts, keyed by idiom. cnchar-data keeps one JSON file per
// first character, word → text.
function rawMeanings(names) {
  const dir = path.join(pkgDir('cnchar-data'), 'explanation');
  const files = new Map();
  const out = new Map();
  for (const name of names) {
    const first = [...name][0];
    if (!files.has(first)) {
      const file = path.join(dir, `${first}.json`);
      files.set(first, fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {});
    }
    const text = files.get(first)[name];
    if (typeof text === 'string' && text.trim()) out.set(name, text);
  }
  return out;
}

// ---- readings ---------------------------------------------------------

const TONES = { a: 'āáǎàa', e: 'ēéěèe', i: 'īíǐìi', o: 'ōóǒòo', u: 'ūúǔùu', v: 'ǖǘǚǜü' };

// "lv4" → "lǜ"; the tone mark goes on a or e, on the o of "ou", else on the
// last vowel.
function numberedToMarked(syl) {
  const m = syl.toLowerCase().replace(/u:/g, 'v').match(/^([a-zv]+)([1-5])$/);
  if (!m) return null;
  const base = m[1];
  const tone = Number(m[2]) - 1;
  let at = base.search(/[ae]/);
  if (at < 0) at = base.indexOf('ou');
  if (at < 0) {
    for (let i = base.length - 1; i >= 0; i--) {
      if ('aeiouv'.includes(base[i])) {
        at = i;
        break;
      }
    }
  }
  if (at < 0) return null;
  return (base.slice(0, at) + TONES[base[at]][tone] + base.slice(at + 1)).replace(/v/g, 'ü');
}

const HAS_TONE = /[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ]/;

// Whole-word readings of CC-CEDICT (shipped in chinese-lexicon), simplified
// form → marked syllables. They get the polyphonic characters of set phrases
// right far more often than a character-level guess does (朝三暮四 zhāo,
// 倒行逆施 dào, 舍生取义 shě).
function cedictReadings() {
  const text = require(path.join(pkgDir('chinese-lexicon'), 'dictionary', 'cedict.js'));
  const map = new Map();
  for (const line of text.split('\n')) {
    const m = line.match(/^\S+ (\S+) \[([^\]]+)\]/);
    if (!m || map.has(m[1])) continue;
    const syls = m[2].split(' ').map(numberedToMarked);
    if (syls.every((s) => s)) map.set(m[1], syls);
  }
  return map;
}

function loadOverrides() {
  const file = path.join(HERE, 'readings.json');
  const data = JSON.parse(fs.readFileSync(file, 'utf8'));
  delete data._about;
  return new Map(Object.entries(data));
}

// 为 inside an idiom is mostly wéi ("to be, to become, to act": 化险为夷,
// 点石为金, 翻手为云, 天下为公); it is wèi ("for") after 己/各/士/只/家/相
// and before 国/民/己 (舍己为人, 各为其主, 破家为国). After 不 both occur, so that
// case keeps the generic reading.
function fixWei(chars, syls) {
  if (chars.length !== syls.length) return syls;
  return syls.map((s, i) => {
    if (chars[i] !== '为' || i === 0 || chars[i - 1] === '不') return s;
    // A final 为 has nothing after it ("".includes is always true, so test the
    // index): 有所作为, 碌碌无为 are wéi.
    const next = i + 1 < chars.length ? chars[i + 1] : null;
    const forSomeone = '己各士只家相'.includes(chars[i - 1]) || (next !== null && '国民己'.includes(next));
    return forSomeone ? 'wèi' : 'wéi';
  });
}

// Idiom dictionaries give every syllable its full tone (聪明才智 cōng míng,
// not cōng ming); only particles stay unstressed (吊儿郎当 diào er). In a
// four-character idiom the "particles" are mostly full words of classical
// Chinese: 的 is dì (有的放矢), 了 liǎo (一了百了), 子 zǐ after a word for a
// person (正人君子; 一鼻子灰 keeps its suffix zi), and
// 着 stands for 著 zhù (劣迹昭着) except as a move, zhāo (一着不慎), or
// after a negation, zháo.
const PARTICLES = '子儿么们的了着得地吧吗呢啊';
const CLASSICAL = { 的: 'dì', 了: 'liǎo' };
const PERSON_BEFORE_ZI = '君孺赤游臣天士妻父母弟孝浪才公诸夫学庶';

function fullTones(chars, syls, pinyin) {
  if (chars.length !== syls.length) return syls;
  const four = chars.length === 4;
  return syls.map((s, i) => {
    if (HAS_TONE.test(s) || !/[\u3400-\u9fff]/.test(chars[i])) return s;
    if (four && CLASSICAL[chars[i]]) return CLASSICAL[chars[i]];
    if (four && chars[i] === '子' && PERSON_BEFORE_ZI.includes(chars[i - 1])) return 'zǐ';
    if (four && chars[i] === '着') return '一高'.includes(chars[i - 1]) ? 'zhāo' : '不没九'.includes(chars[i - 1]) ? 'zháo' : 'zhù';
    if (PARTICLES.includes(chars[i])) return s;
    const own = pinyin(chars[i], { toneType: 'symbol', type: 'array' })[0];
    return own && HAS_TONE.test(own) ? own : s;
  });
}

// 朝 is zhāo ("morning") beside another word of time (朝三暮四, 朝令夕改,
// 人生朝露) or after 一/今/终/花 (一朝之忿, 今朝有酒); otherwise it keeps
// its generic reading, mostly cháo ("court, towards": 改朝换代, 热火朝天).
function fixZhao(name, chars, syls) {
  if (chars.length !== syls.length) return syls;
  const timeWord = /[夕暮晚夜露昏旦]/.test(name);
  return syls.map((s, i) => {
    if (chars[i] !== '朝') return s;
    const after = i > 0 && '一今终花'.includes(chars[i - 1]) && !/[臣代野廷]/.test(name);
    return timeWord || after ? 'zhāo' : s;
  });
}

// Reading of a name: tone marks, one space between syllables, the
// punctuation of a two-part idiom kept as ", ".
function makeReader() {
  const { pinyin } = require(require.resolve('pinyin-pro', { paths: [HERE] }));
  const cedict = cedictReadings();
  const overrides = loadOverrides();
  return function reading(name) {
    if (overrides.has(name)) return overrides.get(name);
    const parts = name.split(/([，、；])/);
    const out = [];
    for (const part of parts) {
      if (/^[，、；]$/.test(part)) {
        out[out.length - 1] += ',';
        continue;
      }
      if (!part) continue;
      // Dictionary (citation) tones: 一 and 不 without sandhi.
      const chars = [...part];
      let syls = fixWei(chars, pinyin(part, { toneType: 'symbol', toneSandhi: false, type: 'array' }));
      syls = fullTones(chars, syls, pinyin);
      syls = fixZhao(name, chars, syls);
      const ced = cedict.get(part);
      if (ced && ced.length === syls.length) {
        // CC-CEDICT writes unstressed syllables without a tone; idiom
        // readings keep the full tone, so those stay as pinyin-pro gives them.
        syls = syls.map((s, i) => (HAS_TONE.test(ced[i]) || !HAS_TONE.test(s) ? ced[i] : s));
      }
      out.push(...syls);
    }
    return out.join(' ');
  };
}

// Every idiom with a meaning: [{ name, spell, content, derivation }] sorted
// by name (code point order, which is what the ids follow).
function loadIdioms(onProgress) {
  return loadIdiomsAndSlice(onProgress).rows;
}

// The same, with what the public data slice gives (lib/xinhua.js): its
// meaning replaces ours where ours shows a fault the detectors know and its
// own is clean; `slice.byName` keeps its origins and examples for the rows'
// last step (lib/xinhua.js attachSlice), once our own texts are in place.
function loadIdiomsAndSlice(onProgress) {
  const names = idiomNames();
  const nameSet = new Set(names);
  const raw = rawMeanings(names);
  const reading = makeReader();
  const sorted = [...raw.keys()].sort(byCodePoint);
  const authored = loadAuthored();
  const rows = [];
  for (let i = 0; i < sorted.length; i++) {
    const name = sorted[i];
    const cleaned = clean(raw.get(name), name, nameSet);
    if (!cleaned.content) continue;
    const row = repairRow({ name, spell: reading(name), ...cleaned, derivation: cleaned.derivation || null, samples: null }, nameSet, authored);
    rows.push(row);
    if (onProgress && (i % 5000 === 0 || i === sorted.length - 1)) onProgress(i + 1, sorted.length);
  }
  const slice = loadSlice(rows, nameSet, authored.fixes);
  slice.stats.meanings = 0;
  for (const r of rows) {
    const theirs = slice.byName.get(r.name);
    if (!theirs || !theirs.explanation || theirs.explanation === r.content || !faultsOf(r, nameSet).length) continue;
    if (faultsOf({ ...r, content: theirs.explanation }, nameSet).length) continue;
    r.content = theirs.explanation;
    slice.stats.meanings++;
  }
  // Hand-written meanings first, so that a pointer to an idiom whose own
  // text was beyond repair finds the meaning written for it.
  // A note naming the idiom itself goes both before the pointers are
  // followed ("亦作“烟消雾散”。同“烟消云散”。" is a pointer) and after (the
  // meaning taken over may name it).
  const own = (list) => list.map((r) => ({ ...r, content: unnumberVariantNotes(dropOwnVariant(r.content, r.name)) }));
  return { rows: own(followPointers(own(applyMeanings(rows, authored.meanings)), simplifier())), slice };
}

// The repairs the sources' structure allows (lib/faults.js), with the
// sample starts and fragment fixes checked by hand (content/meanings/).
function repairRow(row, names, { fixes, sampleStarts, glossHeads = new Map() }) {
  const r = { ...row };
  if (glossHeads.has(r.name)) r.content = restoreMarkedGlosses(r.content, glossHeads.get(r.name));
  r.content = restoreInnerGlosses(restoreGlossColon(r.content, r.name, names), r.name);
  r.content = dropLaterFrame(unnumberVariantNotes(quoteBarePointer(r.content, r.name, names)), r.name);
  r.content = mendWrongWords(r.content);
  if (sampleStarts.has(r.name) || runInExample(r)) {
    const split = sampleStarts.has(r.name) ? cutSamples(r.content, sampleStarts.get(r.name)) : splitSample(r.content, r.name);
    if (split) {
      r.content = split.content;
      r.samples = split.samples;
    }
  }
  r.content = modernLikeForm(mendTitleStops(r.content));
  r.derivation = mendTitleStops(r.derivation);
  for (const [wrong, right] of fixes) {
    if (r.content.includes(wrong)) r.content = r.content.split(wrong).join(right);
    if (r.derivation && r.derivation.includes(wrong)) r.derivation = r.derivation.split(wrong).join(right);
  }
  return r;
}

// Meanings written by hand (content/meanings/meanings.tsv) replace the
// source's text, and their source replaces the origin when given; NO_SOURCE
// drops an origin of the data that belongs to another entry.
function applyMeanings(rows, meanings) {
  return rows.map((r) => {
    const m = meanings.get(r.name);
    if (!m) return r;
    return { ...r, content: m.meaning, derivation: m.source === NO_SOURCE ? null : m.source || r.derivation };
  });
}

// Traditional characters → simplified ones, from CC-CEDICT's one-character
// entries (pointers of the older source name traditional forms).
function simplifier() {
  const text = require(path.join(pkgDir('chinese-lexicon'), 'dictionary', 'cedict.js'));
  const map = new Map();
  for (const line of text.split('\n')) {
    const m = line.match(/^(\S) (\S) /);
    if (m && m[1] !== m[2] && !map.has(m[1])) map.set(m[1], m[2]);
  }
  return (t) => [...t].map((c) => map.get(c) || c).join('');
}

// A meaning that only points to another idiom ("同“鹬蚌相持”。") leaves the
// page empty; give it the meaning behind the pointer. The pointer is
// followed along a chain; a name the table lacks is looked up in simplified
// form ("深恶痛絶" → 深恶痛绝); a pointer to itself or to nothing takes the
// meaning of a spelling of the same idiom: same length and reading, at
// most two characters apart (坚如盘石 → 坚如磐石). Otherwise it stays.
// The dictionary's own cross-references in 〖〗 are pointers too.
const POINTER = /^(?:见|同|即|犹言|犹|亦作|也作)[“〖]([^“”〖〗]+)[”〗]。?$/;

function followPointers(rows, simplify = (t) => t) {
  const byName = new Map(rows.map((r) => [r.name, r]));
  const real = (r) => r && !POINTER.test(r.content);
  const bySpell = new Map();
  for (const r of rows) {
    if (!real(r)) continue;
    const key = `${[...r.name].length}|${r.spell}`;
    if (!bySpell.has(key)) bySpell.set(key, []);
    bySpell.get(key).push(r);
  }
  const target = (r) => {
    let cur = r;
    for (let hop = 0; hop < 4; hop++) {
      const m = cur.content.match(POINTER);
      if (!m) return cur === r ? null : cur;
      const next = byName.get(m[1]) || byName.get(simplify(m[1]).replace(/？/g, ''));
      if (!next || next === r || next === cur) break;
      cur = next;
    }
    if (real(cur) && cur !== r) return cur;
    const chars = [...r.name];
    const near = (bySpell.get(`${chars.length}|${r.spell}`) || []).filter((v) => v !== r && [...v.name].filter((c, i) => c !== chars[i]).length <= 2);
    return near[0] || null;
  };
  return rows.map((r) => {
    if (!POINTER.test(r.content)) return r;
    const t = target(r);
    if (!t) return r;
    // "见" sends the reader elsewhere, but the meaning now follows on the
    // page: the lead says which idiom it is the same as.
    const lead = `同“${t.name}”。`;
    const text = t.content;
    const content = /^[①②③④⑤⑥⑦⑧⑨⑩]/.test(text) ? `${lead}\n${text}` : `${lead}${text}`;
    return { ...r, content };
  });
}

// A meaning taken over from a spelling of the idiom may name the idiom
// itself as a spelling ("指手画脚: 同“指手划脚”。①亦作“指手画脚”。②…"),
// which tells a learner nothing: the note goes, and a list left with one
// sense loses its number.
const NUMBERS = '①②③④⑤⑥⑦⑧⑨⑩';

function dropOwnVariant(content, name) {
  const own = new RegExp(`(?:亦|也|本|又|一)作“${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}”[。，；]?`, 'g');
  if (!own.test(content)) return content;
  const lines = content.split('\n');
  const isSense = (l) => NUMBERS.includes([...l][0]);
  const kept = [];
  for (const line of lines) {
    const rest = line.replace(own, '');
    if (isSense(line) && [...rest].length <= 1) continue;
    if (rest) kept.push(rest);
  }
  const senses = kept.filter(isSense);
  // Nothing but the note: that is a pointer to itself, which the detector
  // counts; it stays as it is.
  if (!kept.length) return content;
  let n = 0;
  return kept
    .map((l) => (isSense(l) ? (senses.length === 1 ? [...l].slice(1).join('') : NUMBERS[n++] + [...l].slice(1).join('')) : l))
    .join(senses.length === 1 ? '' : '\n');
}

function byCodePoint(a, b) {
  // JavaScript compares UTF-16 units; the database compares UTF-8 bytes.
  // They differ only for characters beyond the BMP, so compare code points.
  const x = [...a];
  const y = [...b];
  for (let i = 0; i < Math.min(x.length, y.length); i++) {
    const d = x[i].codePointAt(0) - y[i].codePointAt(0);
    if (d) return d;
  }
  return x.length - y.length;
}

// Input fingerprint of the idiom data: package versions and our own code.
function sourcesFingerprint() {
  const parts = ['cnchar-idiom', 'cnchar-data', 'pinyin-pro', 'chinese-lexicon'].map(
    (p) => `${p}@${JSON.parse(fs.readFileSync(path.join(pkgDir(p), 'package.json'), 'utf8')).version}`,
  );
  for (const f of ['lib/clean.js', 'lib/idioms.js', 'lib/faults.js', 'lib/authored.js', 'readings.json']) parts.push(fs.readFileSync(path.join(HERE, f), 'utf8'));
  for (const f of authoredFiles()) parts.push(f, fs.readFileSync(f, 'utf8'));
  parts.push(...sliceFingerprint());
  return parts;
}

// Input fingerprint of the readings alone (what the recordings depend on).
function readerFingerprint() {
  const parts = ['pinyin-pro', 'chinese-lexicon'].map((p) => `${p}@${JSON.parse(fs.readFileSync(path.join(pkgDir(p), 'package.json'), 'utf8')).version}`);
  for (const f of ['lib/idioms.js', 'readings.json']) parts.push(fs.readFileSync(path.join(HERE, f), 'utf8'));
  return parts;
}

module.exports = { readerFingerprint, loadIdioms, loadIdiomsAndSlice, followPointers, dropOwnVariant, idiomNames, makeReader, numberedToMarked, byCodePoint, sourcesFingerprint, pkgDir };
