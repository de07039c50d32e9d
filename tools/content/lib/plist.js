'use strict';
// XML property list writer for a flat string dictionary. Keys are sorted by
// code point so the same texts always give the same bytes.

function escape(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Characters XML 1.0 cannot carry at all; a text holding one is a content bug.
const NOT_XML = /[\u0000-\u0008\u000b\u000c\u000e-\u001f\ufffe\uffff]/;

function writePlist(dict) {
  const keys = Object.keys(dict).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  let out =
    '<?xml version="1.0" encoding="UTF-8"?>\n' +
    // No DOCTYPE: readers do not fetch or need it.
    '<plist version="1.0">\n<dict>\n';
  for (const k of keys) {
    const v = dict[k];
    if (typeof v !== 'string') throw new Error(`strings: value of "${k}" is not text`);
    if (NOT_XML.test(k) || NOT_XML.test(v)) throw new Error(`strings: "${k}" holds a control character`);
    out += `\t<key>${escape(k)}</key>\n\t<string>${escape(v)}</string>\n`;
  }
  out += '</dict>\n</plist>\n';
  return Buffer.from(out, 'utf8');
}

// Reads back what writePlist writes (and the usual hand-written variants:
// other whitespace, entity escapes). Used by the checker.
function readPlist(text) {
  const body = text.match(/<dict>([\s\S]*)<\/dict>/);
  if (!body) throw new Error('no <dict>');
  const dict = {};
  const re = /<key>([\s\S]*?)<\/key>\s*(?:<string>([\s\S]*?)<\/string>|<string\/>)/g;
  let m;
  while ((m = re.exec(body[1]))) dict[unescape(m[1])] = unescape(m[2] || '');
  return dict;
}

function unescape(s) {
  return s
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&#x([0-9a-f]+);/gi, (_, h) => String.fromCodePoint(parseInt(h, 16)))
    .replace(/&#([0-9]+);/g, (_, d) => String.fromCodePoint(Number(d)))
    .replace(/&amp;/g, '&');
}

module.exports = { writePlist, readPlist };
