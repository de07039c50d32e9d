'use strict';
// The public idiom data slice (content/xinhua/idiom-slice.json): origins
// (`derivation`), literary examples (`example`, "～" for the idiom, the
// work after "★") and meanings (`explanation`) for the idioms of its range.
//
// Its text went through the same damage as our older source: "：" and "“"
// were stripped byte by byte in GBK, so a quotation keeps only its closing
// ” ("《论语·公冶长》敏而好学，不耻下问。”"), the colon before ‘ after 曰 is
// gone, a headword whose bytes straddled the stripped pair lost a character
// (沧横流 for 沧海横流) and a few characters fused into a wrong one; a set of
// characters beginning a sentence was replaced by symbols (◇ for 后, ∥ for
// 何, …: lib/clean.js GLYPHS). Each fault has a detector (FAULTS) that
// check.js counts. The repairs are rules where the structure is certain,
// and content/xinhua/fixes.tsv for characters found by hand; a text that
// still does not read as a clean source or example is refused, never shown
// half-mended.

const fs = require('fs');
const path = require('path');
const { normalise, clean, GLYPHS } = require('./clean');
const { SLIPPED, fusedCharacters, unpaired, restoreGlossColon, mendTitleStops, modernLikeForm } = require('./faults');
const { contentDir, readTsv, sourceFault } = require('./authored');

const NONE = '无';
const sliceFile = (dir = contentDir()) => path.join(dir, 'xinhua', 'idiom-slice.json');
const fixesFile = (dir = contentDir()) => path.join(dir, 'xinhua', 'fixes.tsv');

// ---- detectors ---------------------------------------------------------

const NUM = '[一二三四五六七八九十百千〇○零0-9]+';
const MODERN_LEAD = /^[^《》·“”]{1,8}《/;
// What may stand between a book's title and its quotation: a volume,
// chapter, act or piece number, or the kind of piece (…》诗：“…”).
const TITLE_NOTE = `(?:[·（(]?(?:卷${NUM}|第?${NUM}[回折出章幕卷篇则节场首部本编讲]|之${NUM}|[上中下]卷|卷[上中下]|[上下]集|续篇${NUM}?|楔子)[）)]?){0,3}(?:诗|词|赋|曲)?`;
// "…》载", "…》记载" lead into the quotation as well
const LEAD_TO_QUOTE = new RegExp(`^([^《》”]*?《[^《》]+》${TITLE_NOTE}(?:记载|载)?)(?!：)`);
const SYMBOLS = new RegExp(`[${Object.keys(GLYPHS).join('')}]`);
const STRAY = /[↓∥≤§?]/;

// A closing quote whose opening was lost.
function lostQuote(text) {
  return text !== NONE && (unpaired(text, '“', '”') || /[曰云]‘/.test(text));
}

// The reading has more syllables than the word characters: the word lost
// some of them.
function lostCharacters(record) {
  const syllables = record.pinyin.replace(/[，,、；]/g, ' ').trim().split(/\s+/).length;
  return syllables > [...record.word.replace(/[，,、；]/g, '')].length;
}

const TEXTS = ['derivation', 'example', 'explanation'];
const anyText = (r, test) => TEXTS.some((f) => r[f] !== NONE && test(r[f], f));

const FAULTS = [
  { key: 'lost_quote', label: 'quotation that lost its opening "：“" (or the colon after 曰/云)', test: (r) => lostQuote(r.derivation) || lostQuote(r.example) },
  { key: 'diamond_for_hou', label: '◇ written for 后', test: (r) => anyText(r, (t) => t.includes('◇')) },
  { key: 'stray_signs', label: 'stray ↓ ∥ ≤ § ?', test: (r) => anyText(r, (t) => STRAY.test(t)) },
  { key: 'lost_headword_characters', label: 'headword that lost characters', test: (r) => lostCharacters(r) },
  { key: 'wrong_characters', label: 'wrong characters (fused bytes, slipped text, listed fixes)', test: (r, fixes) => anyText(r, (t, f) => (f === 'explanation' && fusedCharacters(t).length > 0) || SLIPPED.test(t) || fixes.some(([wrong]) => t.includes(wrong))) },
];

// Writers and works whose name is one character apart from the name cited
// most often for the same work (or, for a title cited once, from a title
// cited at least three times): the candidates for a wrong character, which
// a reviewer confirms in fixes.tsv (the rest are real other names: 杨雄 and
// 扬雄 are both written; 《容斋三笔》 and 《容斋续笔》 are both books).
// Returns [{ wrong, right }] over the texts as `fixes` leave them.
function nameCandidates(records, fixes) {
  const authors = new Map();
  const titles = new Map();
  for (const r of records) {
    for (const f of ['derivation', 'example']) {
      for (const m of applyFixes(r[f], fixes).matchAll(/(?:^|[”。★])((?:[\u4e00-\u9fff]{1,3}·)?[\u4e00-\u9fff]{2,4})《([^《》]{2,14})》/g)) {
        const author = m[1].replace(/^.*·/, '');
        const title = m[2].split('·')[0];
        if (!authors.has(title)) authors.set(title, new Map());
        authors.get(title).set(author, (authors.get(title).get(author) || 0) + 1);
        titles.set(title, (titles.get(title) || 0) + 1);
      }
    }
  }
  const apart = (a, b) => a.length === b.length && [...a].filter((c, i) => c !== b[i]).length === 1;
  const out = [];
  for (const byAuthor of authors.values()) {
    const [top, ...rest] = [...byAuthor].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
    for (const [a, n] of rest) if (top[1] >= 2 && n <= top[1] / 2 && apart(a, top[0]) && !/^(?:语|典)[出本]$/.test(a)) out.push({ wrong: a, right: top[0] });
  }
  const ranked = [...titles].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  for (const [t, n] of ranked) {
    if (n > 1 || t.length < 3) continue;
    const big = ranked.find(([u, m]) => m >= 3 && apart(t, u));
    if (big) out.push({ wrong: `《${t}》`, right: `《${big[0]}》` });
  }
  return out;
}

function countFaults(records, fixes) {
  const counts = Object.fromEntries(FAULTS.map((f) => [f.key, 0]));
  for (const r of records) for (const f of FAULTS) if (f.test(r, fixes)) counts[f.key]++;
  return counts;
}

// ---- repairs -----------------------------------------------------------

function applyFixes(text, fixes) {
  let s = text;
  for (const [wrong, right] of fixes) if (s.includes(wrong)) s = s.split(wrong).join(right);
  return s;
}

// Symbols, half-width signs and fixes; `name` for "～". A stray "?" (after
// a full stop, or at the end) goes; one inside a sentence is "？".
function basicText(text, name, fixes) {
  // 阿Q and 小D are written with full-width letters
  // ０ is written for 〇 in numbers ("卷一０七")
  let s = applyFixes(text, fixes).replace(/～/g, name).replace(/(?<=[一二三四五六七八九十〇])０|０(?=[一二三四五六七八九十〇])/g, '〇').replace(/(?<=[阿小])[Ａ-Ｚ]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
  s = normalise(s, name);
  s = s.replace(/([。！？”’])\?+/g, '$1').replace(/\?+$/, '');
  return s;
}

// Puts back the opening of every quotation that kept only its closing ”:
// "：“" after the first 《…》 of its stretch (and a volume, chapter or
// "诗" after it), or after the 曰/云 that introduces it; "：" before a
// ‘ after 曰/云. Returns the text, or null when a quotation has no place
// for its opening.
function restoreQuotes(text, speech = false) {
  let s = text.replace(/([曰云])‘/g, '$1：‘');
  const out = [];
  for (let part of s.split(/(?<=”)/)) {
    if (!part.endsWith('”') || part.includes('“')) {
      out.push(part);
      continue;
    }
    // a quotation ends as a sentence, and a quote inside it closes before it
    part = part.replace(/\s+”$/, '”').replace(/([\u3400-\u9fff])([’]?)”$/, '$1。$2”');
    if ((part.match(/‘/g) || []).length === (part.match(/’/g) || []).length + 1) part = part.replace(/”$/, '’”');
    const title = part.match(LEAD_TO_QUOTE);
    if (title) {
      // "；" where the colon was
      const rest = part.slice(title[1].length).replace(/^[；，]/, '');
      out.push(`${title[1]}：“${rest}`);
      continue;
    }
    // a commentary on the passage before ("杨倞注…", "毛传…", "郑玄笺…"),
    // or more of the same book ("又三十回…")
    const note = part.match(new RegExp(`^((?:又|[^“”‘’《》。；，]{0,12}?(?:注|笺|传|疏|集解|正义|索隐))${TITLE_NOTE})(?![：“])`));
    if (note && out.length) {
      out.push(`${note[1]}：“${part.slice(note[1].length)}`);
      continue;
    }
    const said = part.match(/^([^“”‘’]*?[曰云])(?![：“])/);
    if (said && !/》/.test(part.slice(said[1].length))) {
      out.push(`${said[1]}：“${part.slice(said[1].length)}`);
      continue;
    }
    // in a story's narration: "宝钗因说道咱们别在这里～。”"
    const spoken = speech && part.match(/^([^“”‘’《》]*?(?:[说答笑问叫骂喝]道|自古道|常言道|[^小传解据]说(?![明话法服了过着出起得道])))(?![：“，。])/);
    if (spoken) {
      out.push(`${spoken[1]}：“${part.slice(spoken[1].length)}`);
      continue;
    }
    return null;
  }
  s = out.join('');
  return s;
}

// Why a restored text is still not fit to show, or null.
function textFault(text) {
  if (SLIPPED.test(text) || SYMBOLS.test(text) || STRAY.test(text)) return 'symbols or slipped text';
  for (const [open, close] of [
    ['《', '》'],
    ['“', '”'],
    ['‘', '’'],
    ['（', '）'],
  ]) {
    if (unpaired(text, open, close)) return `unpaired ${open}${close}`;
  }
  if (/“[^“”]{0,1}”|：“[，。；、]/.test(text)) return 'empty quotation';
  // a quotation opened on a chapter number that lost its 回 ("第六十林之孝家的")
  if (new RegExp(`第${NUM}：“|：“(?:第?${NUM}[回折出章幕卷]|第${NUM})`).test(text)) return 'quotation opened on a chapter number';
  // or on a bare section number of a modern work, named by a writer without a dynasty
  // ("老舍《四世同堂》：“七四自从…"); a classic may well open so ("《论语·为政》：“六十而耳顺")
  if (MODERN_LEAD.test(text) && /^[^“]*?：“[一二三四五六七八九十〇]/.test(text)) return 'quotation opened on a section number';
  if (/[０-９]/.test(text)) return 'full-width digits of a lost chapter number';
  return null;
}

// The origin of a record, repaired, or null (none, or refused). A pointer
// ("见X”。", "参见X”。") is resolved by `follow(X)`.
function repairDerivation(record, name, fixes, follow = () => null) {
  const raw = record.derivation;
  if (!raw || raw === NONE) return { text: null };
  const pointer = raw.match(/^(?:参)?见([^《》“”]{2,16})”。?$/);
  if (pointer) return { text: follow(pointer[1]), pointer: pointer[1] };
  let s = basicText(raw, name, fixes);
  s = restoreQuotes(s);
  if (s === null) return { text: null, refused: 'no place for the opening of a quotation' };
  s = mendTitleStops(s);
  // a text with no quotation at all must tell (记载/载) or name a book only
  if (!/“/.test(s) && !/^(?:见|语出|语本)?[^《》]{0,16}《[^《》]+》(?:[^《》，。]{0,10}(?:记载|载|中|记)|[^，]{0,8}。?$)/.test(s)) {
    return { text: null, refused: 'a quotation without marks' };
  }
  if (!/[。！？…”）]$/.test(s)) s += '。';
  const fault = textFault(s) || sourceFault(s);
  return fault ? { text: null, refused: fault } : { text: s };
}

// A literary example: { sentence, work } repaired, or null. The sentence
// must use the idiom (each part of a two-part one) and the work must name a
// book or a writer.
function repairExample(record, name, fixes) {
  const raw = record.example;
  if (!raw || raw === NONE) return { text: null };
  const star = raw.lastIndexOf('★');
  if (star < 0) return { text: null, refused: 'no work cited' };
  // "～”" lost the opening of the quotes around the idiom
  let sentence = raw.slice(0, star).replace(/(.?)～([”’])/g, (m, before, q) => (before === (q === '”' ? '“' : '‘') ? m : `${before}${q === '”' ? '“' : '‘'}～${q}`));
  sentence = basicText(sentence, name, fixes).trim();
  sentence = restoreQuotes(sentence, true);
  let work = mendTitleStops(basicText(raw.slice(star + 1), name, fixes).trim().replace(/[。，；]+$/, ''));
  // a title left open at the end of the citation
  if (/《[^《》]+$/.test(work)) work += '》';
  if (sentence === null) return { text: null, refused: 'no place for the opening of a quotation' };
  const parts = name.split(/[，、；]/);
  if (!parts.every((p) => sentence.includes(p))) return { text: null, refused: 'does not use the idiom' };
  if (!/[。！？…”’）]$/.test(sentence)) sentence += '。';
  const fault = textFault(sentence) || textFault(work) || (!/《[^《》]+》|^[\u4e00-\u9fff]{1,4}·[\u4e00-\u9fff]/.test(work) ? 'names no work' : null);
  if (fault) return { text: null, refused: fault };
  return { text: `${sentence}（${work}）` };
}

// The meaning, cleaned as ours are (lib/clean.js), or null when it still
// shows a fault of the text.
function repairExplanation(record, name, names, fixes) {
  const raw = record.explanation;
  if (!raw || raw === NONE) return null;
  const s = applyFixes(raw, fixes);
  if (SLIPPED.test(s) || /\?/.test(s)) return null;
  let { content } = clean(s, name, names);
  content = modernLikeForm(mendTitleStops(restoreGlossColon(content, name, names)));
  if (textFault(content) || fusedCharacters(content).length) return null;
  return content;
}

// ---- loading -----------------------------------------------------------

// The dictionary's name for a record whose word lost characters: the one
// name of as many characters as the reading has syllables, read the same,
// that holds the word's characters in order. Null when there is none or
// more than one.
function matchByReading(record, byReading) {
  const syllables = record.pinyin.replace(/[，,、；]/g, ' ').trim().split(/\s+/);
  const candidates = (byReading.get(syllables.join(' ')) || []).filter((n) => {
    let at = 0;
    const chars = [...n];
    for (const c of record.word) {
      at = chars.indexOf(c, at);
      if (at < 0) return false;
      at++;
    }
    return chars.length === syllables.length;
  });
  return candidates.length === 1 ? candidates[0] : null;
}

// Texts refused by hand (content/xinhua/refused.tsv): word → set of fields.
function readRefused(dir = contentDir()) {
  const file = path.join(dir, 'xinhua', 'refused.tsv');
  const out = new Map();
  if (!fs.existsSync(file)) return out;
  for (const { fields } of readTsv(file, 3, 3)) {
    if (!out.has(fields[0])) out.set(fields[0], new Set());
    out.get(fields[0]).add(fields[1]);
  }
  return out;
}

function readFixes(dir = contentDir()) {
  const file = fixesFile(dir);
  return fs.existsSync(file) ? readTsv(file, 2, 2).map((r) => r.fields) : [];
}

function readSlice(dir = contentDir()) {
  const file = sliceFile(dir);
  return fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : [];
}

// What the slice gives the dictionary: Map name → { derivation, example,
// explanation } (each repaired, or null), and the counts of the faults
// found and of the texts refused. `rows` are the dictionary's rows
// ({ name, spell }); `names` the set of all names; `extraFixes` are ours
// (content/meanings/fixes.tsv), which mend the same damage.
function loadSlice(rows, names, extraFixes = [], dir = contentDir()) {
  const refused = readRefused(dir);
  const raw = readSlice(dir);
  const records = raw.map((r) => {
    const fields = refused.get(r.word);
    return fields ? { ...r, ...Object.fromEntries([...fields].map((f) => [f, NONE])) } : r;
  });
  const fixes = [...readFixes(dir), ...extraFixes];
  const have = new Set(rows.map((r) => r.name));
  const byReading = new Map();
  for (const r of rows) {
    const key = r.spell.replace(/,/g, '');
    if (!byReading.has(key)) byReading.set(key, []);
    byReading.get(key).push(r.name);
  }
  const stats = { records: raw.length, matched: 0, unmatched: 0, rematched: 0, derivations: 0, examples: 0, refused_derivations: 0, refused_examples: 0, faults: countFaults(raw, fixes), name_candidates: nameCandidates(raw, fixes).length };
  const out = new Map();
  const wordOf = new Map();
  for (const r of records) {
    let name = r.word;
    if (lostCharacters(r)) {
      name = matchByReading(r, byReading);
      if (!name) {
        stats.unmatched++;
        continue;
      }
      stats.rematched++;
    }
    if (!have.has(name) || out.has(name)) {
      stats.unmatched++;
      continue;
    }
    stats.matched++;
    // the texts lost the same characters as the word
    const local = name === r.word ? fixes : [[r.word, name], ...fixes];
    out.set(name, { record: r, fixes: local });
    wordOf.set(r.word, name);
  }
  const derivations = new Map();
  const derive = (name, depth = 0) => {
    if (derivations.has(name)) return derivations.get(name);
    const e = out.get(name);
    if (!e) return null;
    derivations.set(name, null);
    const got = repairDerivation(e.record, name, e.fixes, (target) => (depth < 2 ? derive(wordOf.get(target) || target, depth + 1) : null));
    if (got.refused || (got.pointer && !got.text)) stats.refused_derivations++;
    derivations.set(name, got.text);
    return got.text;
  };
  const result = new Map();
  for (const [name, e] of out) {
    const derivation = derive(name);
    const ex = repairExample(e.record, name, e.fixes);
    if (ex.refused) stats.refused_examples++;
    if (derivation) stats.derivations++;
    if (ex.text) stats.examples++;
    result.set(name, { derivation, example: ex.text, explanation: repairExplanation(e.record, name, names, e.fixes) });
  }
  return { byName: result, stats };
}

// Gives the dictionary's rows what the slice adds, after our own texts are
// in place: its origin where a row has none, and its literary example
// after ours (or alone). Returns { derivations, examples } added.
function attachSlice(rows, byName) {
  const added = { derivations: 0, examples: 0 };
  for (const r of rows) {
    const e = byName.get(r.name);
    if (!e) continue;
    if (!r.derivation && e.derivation) {
      r.derivation = e.derivation;
      added.derivations++;
    }
    if (e.example && !(r.samples || '').includes(e.example)) {
      r.samples = r.samples ? `${r.samples}\n${e.example}` : e.example;
      added.examples++;
    }
  }
  return added;
}

// Input fingerprint: the slice, its fixes and this code.
function sliceFingerprint(dir = contentDir()) {
  const parts = [fs.readFileSync(__filename, 'utf8')];
  for (const f of [sliceFile(dir), fixesFile(dir), path.join(dir, 'xinhua', 'refused.tsv')]) parts.push(f, fs.existsSync(f) ? fs.readFileSync(f, 'utf8') : 'absent');
  return parts;
}

module.exports = { nameCandidates, attachSlice, loadSlice, readSlice, readFixes, sliceFingerprint, repairDerivation, repairExample, repairExplanation, restoreQuotes, matchByReading, countFaults, FAULTS, NONE };
