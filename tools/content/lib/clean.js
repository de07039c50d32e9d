'use strict';
// Turns a raw meaning text of the idiom sources into what the detail page
// shows: `content` (the meaning) and `derivation` (where the idiom comes
// from), both plain Simplified Chinese with full-width punctuation.
//
// The sources come from two older dictionaries and carry their damage:
// - one style numbers every sense ("1.… \n2.…") and uses ASCII quotes,
//   small-form commas (﹐﹑) and "．" inside book titles;
// - the other lost its colons and opening quotes ("同安如泰山”") and had a
//   set of characters replaced by symbols. Each symbol stands for one fixed
//   character that began a sentence (◇ is always 后, ‖ always 含, …), so
//   they are put back with the sentence break they replaced.

// Symbol → the character it replaced. Worked out from the texts in which
// each occurs; every listed symbol reads right in all of its occurrences.
const GLYPHS = {
  '◇': '后', '‖': '含', '↑': '狐', '↓': '糊', '∮': '河', '⊥': '和',
  '≤': '很', '∪': '喝', '♀': '衡', '≮': '黑', '∑': '浩', '∽': '鹤',
  '¤': '鸿', '◆': '呼', '±': '豪', '∞': '恨', '×': '毫', 'ˇ': '害',
  '§': '红', '→': '胡', '♂': '横', '∝': '贺', '∥': '何', '∶': '好',
  '『': '汉', '」': '汗',
};

const CJK = /[\u3400-\u9fff\uf900-\ufaff]/;
const PUNCT_END = /[。！？；，、：“”‘’《》（）…—\s]/;

const HALF_TO_FULL = { ';': '；', ',': '，', ':': '：', '?': '？', '!': '！', '(': '（', ')': '）' };
const SMALL_FORMS = {
  '﹐': '，', '﹑': '、', '﹔': '；', '﹕': '：', '﹖': '？', '﹗': '！', '﹝': '〔', '﹞': '〕',
};

function isCjk(ch) {
  return ch !== undefined && CJK.test(ch);
}

// Punctuation and the symbol markers.
function normalise(text, name) {
  let s = text.replace(/\r/g, '');
  s = s.replace(/[﹐﹑﹔﹕﹖﹗﹝﹞]/g, (c) => SMALL_FORMS[c]);
  // Broken encodings left "fd21！"-like fragments; the character is lost.
  s = s.replace(/[0-9a-f]{4}[！Ｍ４]/g, '');
  // The same damage also left the four hex digits alone or before another
  // full-width sign ("典故。fda9。", "为fdec０民"). Only four hex digits with a
  // letter, glued to the Chinese text that follows, count: years and Latin words stay.
  s = s.replace(/(?<![0-9A-Za-z])(?=[0-9]*[a-f])[0-9a-f]{4}(?=[\u3400-\u9fff。\uff0a-\uff5e]|$)[\uff10-\uff19\uff21-\uff3a\uff41-\uff5a＊＞]?/g, '');
  // Page numbers of the printed dictionary ("（645页）") mean nothing here.
  s = s.replace(/[（(]\d+页[）)]/g, '');
  // "．" separates book and chapter inside titles; elsewhere it is a full stop.
  s = s.replace(/《[^《》]*》/g, (t) => t.replace(/[．.]/g, '·'));
  s = s.replace(/．/g, '。');
  // Half-width punctuation between Chinese text.
  s = s.replace(/[;,:?!()]/g, (c, i) => {
    const before = s[i - 1];
    const after = s[i + 1];
    return isCjk(before) || isCjk(after) || /[“”"'》）]/.test(before || '') ? HALF_TO_FULL[c] : c;
  });
  // Symbols: put back the character and, after running text, the sentence
  // break that went with it.
  let out = '';
  const chars = [...s];
  for (let i = 0; i < chars.length; i++) {
    const ch = chars[i];
    let rep = GLYPHS[ch];
    if (ch === '～') {
      // In the sample sentences ～ stands for the headword ("抛到了～。");
      // in the story texts it is the lost 韩 of 韩信 and 韩子卢.
      if (!/[信子]/.test(chars[i + 1] || '')) {
        out += name;
        continue;
      }
      rep = '韩';
    }
    if (rep === undefined) {
      out += ch;
      continue;
    }
    const prev = out[out.length - 1];
    out += isCjk(prev) ? `。${rep}` : rep;
  }
  return out;
}

// ASCII quotes alternate open/close; single quotes become ‘’ in the same way.
function curlQuotes(s) {
  let dbl = 0;
  let sgl = 0;
  return s.replace(/["']/g, (q) => {
    if (q === '"') return dbl++ % 2 === 0 ? '“' : '”';
    return sgl++ % 2 === 0 ? '‘' : '’';
  });
}

// Where the opening quote of a lone ” was lost, put it back if the place is
// clear; otherwise drop the closing quote. Lone “ are dropped.
function balanceQuotes(s, names) {
  const chars = [...s];
  const out = [];
  const open = []; // indexes into out of unmatched “
  for (let i = 0; i < chars.length; i++) {
    const ch = chars[i];
    if (ch === '“') {
      open.push(out.length);
      out.push(ch);
      continue;
    }
    if (ch !== '”') {
      out.push(ch);
      continue;
    }
    if (open.length) {
      open.pop();
      out.push(ch);
      continue;
    }
    const at = findOpening(out, names);
    if (!at) continue; // nothing sensible to pair it with: drop it
    out.splice(at.pos, 0, ...(at.colon ? ['：', '“'] : ['“']));
    for (let k = 0; k < open.length; k++) if (open[k] >= at.pos) open[k] += at.colon ? 2 : 1;
    out.push(ch);
  }
  for (let k = open.length - 1; k >= 0; k--) out.splice(open[k], 1);
  return out.join('');
}

// Where in `out` the opening quote belongs ({ pos, colon }), or null.
function findOpening(out, names) {
  // The quoted text is an idiom name ("同安如泰山”", "以暗度陈仓”比喻").
  const tail = out.slice(-24).join('');
  let best = '';
  for (let len = Math.min(tail.length, 12); len >= 2; len--) {
    const w = tail.slice(tail.length - len);
    if (names.has(w)) {
      best = w;
      break;
    }
  }
  if (best) return { pos: out.length - [...best].length, colon: false };
  // Reported speech: "夸口说吾盾之坚固。”" → "夸口说：“吾盾之坚固。”".
  for (let i = out.length - 2, n = 0; i >= 1 && n < 60; i--, n++) {
    if (out[i] === '“' || out[i] === '”' || out[i] === '》') break;
    if (/[说曰问]/.test(out[i]) && !/[传小学听解据]/.test(out[i - 1]) && !PUNCT_END.test(out[i + 1])) {
      return { pos: i + 1, colon: true };
    }
    if (/[说曰问]/.test(out[i]) && out[i + 1] === '：') return { pos: i + 2, colon: false };
  }
  // A quotation from a book: "《战国策》安步以当车。”" → "《战国策》：“安步以当车。”".
  for (let i = out.length - 1, n = 0; i >= 0 && n < 120; i--, n++) {
    if (out[i] === '“' || out[i] === '”') break;
    if (out[i] === '》') {
      let j = i + 1;
      // a short note may follow the title: 诗, 卷三, 第二回
      const between = out.slice(j, Math.min(out.length, j + 6)).join('');
      const m = between.match(/^(诗|词|赋|文|卷[一二三四五六七八九十百〇○零]+|第[一二三四五六七八九十百〇○零]+[回章篇卷])?/);
      j += m[0].length;
      if (out[j] === '：') j++;
      return { pos: j, colon: out[j - 1] !== '：' };
    }
  }
  // A word glossed as a variant: "通渡”", "同唱”", "写作太”".
  for (let i = out.length - 1, n = 0; i >= 0 && n < 6; i--, n++) {
    if (!isCjk(out[i])) break;
    if (/[通同作即见称叫]/.test(out[i]) && i < out.length - 1) return { pos: i + 1, colon: false };
  }
  return null;
}

// "《论语·八佾》“…”" → "《论语·八佾》：“…”" wherever a title leads into a quote.
function colonAfterTitles(s) {
  return s.replace(/(》(?:诗|词|赋|文|卷[一二三四五六七八九十百〇○零]+|第[一二三四五六七八九十百〇○零]+[回章篇卷])?)“/g, '$1：“');
}

// Senses: "1.a\n2.b" or "①a②b". One sense loses its number; several get
// one line each, numbered ① ② ….
const CIRCLED = '①②③④⑤⑥⑦⑧⑨⑩';

function splitSenses(s) {
  let parts;
  if (/^\s*1[.．、]/.test(s)) {
    parts = s.split(/\s*\n\s*(?=\d+[.．、])/).map((p) => p.replace(/^\s*\d+[.．、]\s*/, ''));
  } else if (/^\s*①/.test(s)) {
    parts = s.split(/(?=[①②③④⑤⑥⑦⑧⑨⑩])/).map((p) => p.replace(/^[①②③④⑤⑥⑦⑧⑨⑩]\s*/, ''));
  } else {
    parts = [s];
  }
  return parts.map((p) => p.replace(/\s+/g, (w, i, all) => (isCjk(all[i - 1]) || isCjk(all[i + w.length]) ? '' : ' ')).trim()).filter((p) => p);
}

function joinSenses(parts) {
  if (parts.length <= 1) return parts[0] || '';
  return parts.map((p, i) => `${CIRCLED[i] || `${i + 1}.`}${p}`).join('\n');
}

// The origin of an idiom, taken out of a sense. Returns [origin, rest] or null.
const TITLE_NOTE = '(?:诗|词|赋|文|卷[一二三四五六七八九十百〇○零]+|第[一二三四五六七八九十百〇○零]+[回章篇卷])?';
const ORIGIN_RES = [
  // 语出/语本/出自/典出 + optional author + 《title》 + optional quote
  new RegExp(`（?(?:语出|语本|语见|出自|典出)[^。；“”《》]{0,16}《[^《》]+》(?:${TITLE_NOTE}：?“[^“”]*”|：?‘[^‘’]*’|${TITLE_NOTE}(?=[。；）]))?）?[。；]?`),
  // author + 《title》：“quote”
  new RegExp(`(?:^|(?<=[。；]))[^。；，“”《》]{0,12}《[^《》]+》${TITLE_NOTE}：“[^“”]*”[。；]?`),
];

// A commentary on the quoted passage goes with it: "李善注“…”",
// "裴松之注引晋张勃《吴录》“…”", "何晏集解“…”".
const COMMENTARY = /^[^。；“”《》]{0,12}?(?:注|集解|集注|疏|笺|正义|索隐)[^。；“”]{0,24}?：?“[^“”]*”[。；]?/;

function takeOrigin(sense) {
  for (const re of ORIGIN_RES) {
    const m = sense.match(re);
    if (!m) continue;
    let tail = sense.slice(m.index + m[0].length);
    let origin = m[0];
    for (let c = tail.match(COMMENTARY); c && /“/.test(m[0]); c = tail.match(COMMENTARY)) {
      if (!/[。；！？][’”]*$/.test(origin)) origin += '。';
      origin += c[0].replace(/(注|集解|集注|疏|笺|正义|索隐|》)“/, '$1：“');
      tail = tail.slice(c[0].length);
    }
    origin = origin.replace(/^（/, '').replace(/）?[；。]?$/, (t) => (t.includes('；') || t.includes('。') ? '。' : ''));
    const rest = (sense.slice(0, m.index) + tail)
      .replace(/（）/g, '')
      .replace(/^[，。；、\s]+/, '')
      .trim();
    return [origin, rest];
  }
  return null;
}

// Two more forms of origin that the texts use for the story idioms:
// - a source note after the story: "…都疑心是追兵（见于《晋书·谢玄传》）。形容…";
//   the note goes to the origin, the story stays part of the meaning;
// - a recorded story: "《史记·项羽本纪》记载项羽与刘邦相争……。后以“四面楚歌”形容…";
//   the story is the origin, the meaning is what comes from "后以/后用/…" on.
//   Without such a sentence the text is left as it is.
// Returns [origin, rest] or null.
const SOURCE_NOTE = /（见于?(《[^（）《》]+》(?:[^（）《》]{0,6}《[^（）《》]+》)*)）。?/;
const RECORDED = /^《[^《》]+》(?:记载|载)/;
const LATER_USE = /^后(?:来|人|世|因|遂|常|多)*(?:以|用|把|泛指|指|比喻|形容|称)/;

function takeStoryOrigin(sense) {
  const note = sense.match(SOURCE_NOTE);
  if (note) {
    const before = sense.slice(0, note.index).replace(/[，；、]$/, '');
    const after = sense.slice(note.index + note[0].length);
    const rest = after ? `${finishSentence(before)}${after}` : before;
    return [note[1], rest];
  }
  if (RECORDED.test(sense)) {
    // sentence ends, also the closing quote of a quoted last word
    const breaks = [...sense.matchAll(/[。！？]["”’]*|”/g)].map((m) => m.index + m[0].length);
    for (let k = breaks.length - 1; k >= 0; k--) {
      const rest = sense.slice(breaks[k]);
      if (LATER_USE.test(rest)) return [sense.slice(0, breaks[k]), rest];
    }
  }
  return null;
}

function finishSentence(s) {
  if (!s) return s;
  s = s.replace(/([，、；：])$/, '');
  return /[。！？”…）]$/.test(s) ? s : `${s}。`;
}

// Word glosses at the start of a text lost their colons: "才才识。识见识。
// 寡少。" for 才多识寡. They are put back when the leading sentences each
// start with a part of the name, in the name's order, at least two of them
// (one alone is too often the meaning itself: 画蛇时…). A part is the longest
// run (up to 2 characters) of the sentence's start found in the name.
function glossColons(s, name) {
  const chars = [...name];
  const segs = s.split(/(?<=[。；])/);
  let at = -1;
  const found = [];
  for (const seg of segs) {
    if (seg.length > 24 || /^[^\u3400-\u9fff]/.test(seg)) break;
    let part = '';
    for (const len of [2, 1]) {
      const head = [...seg].slice(0, len).join('');
      const pos = name.indexOf(head, 0);
      if ([...head].length === len && pos >= 0 && [...name.slice(0, pos)].length > at && [...seg].length > len + 1 && seg[head.length] !== '：') {
        part = head;
        break;
      }
    }
    if (!part) break;
    at = [...name.slice(0, name.indexOf(part))].length + [...part].length - 1;
    found.push(part);
  }
  if (found.length < 2) return s;
  let i = 0;
  return segs
    .map((seg) => (i < found.length ? `${found[i]}：${seg.slice(found[i++].length).replace(/^，/, '')}` : seg))
    .join('');
}

// Public: clean(raw, name, names) → { content, derivation }.
// `names` is the set of all idiom names (for quote repair).
function clean(raw, name, names) {
  let s = normalise(String(raw), name);
  s = curlQuotes(s);
  s = balanceQuotes(s, names);
  s = colonAfterTitles(s);
  let senses = splitSenses(s).map((p) => p.replace(/。{2,}/g, '。').replace(/([，；、])。/g, '。'));
  if (senses.length === 1 && !/^\s*(?:1[.．、]|①)/.test(String(raw))) senses = [glossColons(senses[0], name)];
  let derivation = '';
  const kept = [];
  for (const sense of senses) {
    if (!derivation) {
      const got = takeOrigin(sense) || takeStoryOrigin(sense);
      if (got) {
        derivation = got[0];
        if (got[1] && /[\u3400-\u9fff]/.test(got[1])) kept.push(got[1]);
        continue;
      }
    }
    kept.push(sense);
  }
  let content = joinSenses(kept.map(finishSentence));
  if (!content) {
    // The whole text was the origin (e.g. "语出《…》：“…”后以…" without a
    // rest): show it as the meaning too rather than an empty page.
    content = joinSenses(senses.map(finishSentence));
  }
  return { content, derivation: finishSentence(derivation) };
}

module.exports = { clean, normalise, curlQuotes, balanceQuotes, splitSenses, takeOrigin, takeStoryOrigin, GLYPHS };
