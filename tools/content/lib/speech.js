'use strict';
// Text for espeak-ng's Mandarin voice. The voice that reads Chinese
// characters knows too few of them and spells the rest out in English
// ("cong two qian two"), so the recordings are made from numbered pinyin,
// which the pinyin variant of the voice reads with Mandarin sounds and tones.

const path = require('path');

const HERE = path.join(__dirname, '..');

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

// Punctuation the voice pauses at; everything else that is not a syllable
// (quotes, brackets, title marks) is dropped.
const PAUSES = { '，': ',', '、': ',', '；': ';', '：': ',', '。': '.', '！': '!', '？': '?', '…': ',', '—': ',', ',': ',', '.': '.', '!': '!', '?': '?', ';': ';', ':': ',' };

// A line of Chinese text as numbered pinyin with spoken tones (tone sandhi
// of 一 and 不 applied, as one says them).
// 地 after an adverb ("辛苦地耕地", "慌慌张张地跑") is the particle de.
const BEFORE_DE = '然苦慢快轻静悄细默紧狠渐停般样劲意心';

function speakable(text, pinyin) {
  const chars = [...text];
  const parts = pinyin(text, { toneType: 'num', type: 'array' });
  const words = [];
  for (let i = 0; i < parts.length; i++) {
    let p = parts[i];
    if (chars.length === parts.length && chars[i] === '地' && i > 0 && (BEFORE_DE.includes(chars[i - 1]) || (i > 1 && chars[i - 1] === chars[i - 2]))) p = 'de5';
    if (/^[a-zü]+[0-5]$/.test(p)) words.push(p.replace(/0$/, '5'));
    else if (PAUSES[p]) {
      if (words.length && !/[,.;!?]$/.test(words[words.length - 1])) words[words.length - 1] += PAUSES[p];
    } else if (/^[0-9a-z]+$/i.test(p)) words.push(p);
  }
  return words.join(' ');
}

function xml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// SSML for one story: the title (in the reading the app shows), a pause,
// then the paragraphs with a shorter pause between them.
function storyScript(story, titleReading) {
  const { pinyin } = require(require.resolve('pinyin-pro', { paths: [HERE] }));
  const title = titleReading
    .split(/,?\s+/)
    .map(markedToNumbered)
    .join(' ');
  const paras = story.body.split('\n').map((p) => `${xml(speakable(p, pinyin))}<break time="600ms"/>`);
  return `<speak>${xml(title)}.<break time="1200ms"/>${paras.join('')}</speak>\n`;
}

module.exports = { markedToNumbered, speakable, storyScript };
