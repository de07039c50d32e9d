'use strict';
// Texts we write ourselves for the idiom table, kept in content/ as
// tab-separated files that a reviewer reads line by line ("#" starts a
// comment line):
// - meanings/fixes.tsv      wrong fragment → right fragment, for characters
//                           the source fused or garbled (checked by hand);
// - meanings/meanings.tsv   idiom → meaning [→ source], for rows whose source
//                           text is beyond repair or only a pointer ("-" as
//                           the source drops an origin of another entry);
// - meanings/sample-starts.tsv  idiom → the words a sample sentence that runs
//                           into the meaning starts with ("|" between senses);
// - meanings/gloss-heads.tsv  idiom → the glossed words at the start of its
//                           meaning that lost their colon ("|" between them),
//                           where the rule cannot tell them from a paraphrase;
// - examples/batch-NN.tsv   idiom → example sentence [→ source], one file per
//                           reviewed batch.
// A source is given only where the origin is known; an empty one leaves the
// origin the data has.

const fs = require('fs');
const path = require('path');
const { REPO } = require('./util');
const { unpaired } = require('./faults');

function contentDir() {
  return process.env.FABLEWICK_CONTENT_DIR ? path.resolve(process.env.FABLEWICK_CONTENT_DIR) : path.join(REPO, 'content');
}

// Why a source we wrote cannot be shown as it stands, or null: it names a
// book in 《》 or a dynasty·author (唐·寒山诗), its marks are paired, and it ends as a sentence (a quotation
// closes with its own 。！？ inside the quotes). A typo here would reach the
// detail page unnoticed otherwise.
function sourceFault(text) {
  if (!/《[^《》]+》|^[\u4e00-\u9fff]{1,4}·[\u4e00-\u9fff]/.test(text)) return 'names no book in 《》 and no dynasty·author';
  for (const [open, close] of [['《', '》'], ['“', '”'], ['‘', '’'], ['（', '）']]) {
    if (unpaired(text, open, close)) return `unpaired ${open}${close}`;
  }
  if (/[A-Za-z?]|[,:;]/.test(text)) return 'has half-width punctuation or Latin letters';
  if (!/(?:[。！？…]’?”|。)$/.test(text)) return 'does not end as a sentence ("。" or a quotation closed after its own 。！？)';
  return null;
}

// A meaning of several senses is written on one line ("①…。②…。"); the app
// shows each sense on a line of its own, as the data's meanings have them.
function senseLines(text) {
  return text.replace(/(?<=.)([②③④⑤⑥⑦⑧⑨⑩])/g, '\n$1').replace(/(?<=.)①/, '\n①');
}

// In meanings.tsv: the data's origin is wrong and no right one is known.
const NO_SOURCE = '-';

function checkSource(source, where, noneAllowed = false) {
  const fault = source && !(noneAllowed && source === NO_SOURCE) ? sourceFault(source) : null;
  if (fault) throw new Error(`${where}: the source ${fault}: ${source}`);
}

// Rows of a file: arrays of fields, with the line number for messages.
function readTsv(file, minFields, maxFields) {
  const where = path.relative(REPO, file);
  const out = [];
  fs.readFileSync(file, 'utf8')
    .replace(/^\ufeff/, '')
    .split('\n')
    .forEach((line, i) => {
      line = line.replace(/\r$/, '');
      if (!line.trim() || line.startsWith('#')) return;
      const fields = line.split('\t').map((f) => f.trim());
      while (fields.length > minFields && fields[fields.length - 1] === '') fields.pop();
      if (fields.length < minFields || fields.length > maxFields || fields.slice(0, minFields).some((f) => !f)) {
        throw new Error(`${where}:${i + 1}: expected ${minFields === maxFields ? minFields : `${minFields} to ${maxFields}`} tab-separated fields`);
      }
      out.push({ fields, line: i + 1, where });
    });
  return out;
}

function exampleFiles(dir = contentDir()) {
  const d = path.join(dir, 'examples');
  if (!fs.existsSync(d)) return [];
  return fs
    .readdirSync(d)
    .filter((n) => n.endsWith('.tsv'))
    .sort()
    .map((n) => path.join(d, n));
}

function authoredFiles(dir = contentDir()) {
  return [path.join(dir, 'meanings', 'fixes.tsv'), path.join(dir, 'meanings', 'meanings.tsv'), path.join(dir, 'meanings', 'sample-starts.tsv'), path.join(dir, 'meanings', 'gloss-heads.tsv'), ...exampleFiles(dir)].filter((f) => fs.existsSync(f));
}

// { fixes: [[wrong, right]], meanings: Map name → { meaning, source },
//   sampleStarts: Map name → [start], glossHeads: Map name → [head], examples: Map name → { example,
//   source, where } }. Throws on a malformed line or an idiom written twice.
function loadAuthored(dir = contentDir()) {
  const fixesFile = path.join(dir, 'meanings', 'fixes.tsv');
  const meaningsFile = path.join(dir, 'meanings', 'meanings.tsv');
  const startsFile = path.join(dir, 'meanings', 'sample-starts.tsv');
  const fixes = fs.existsSync(fixesFile) ? readTsv(fixesFile, 2, 2).map((r) => r.fields) : [];
  const glossHeads = new Map();
  const headsFile = path.join(dir, 'meanings', 'gloss-heads.tsv');
  if (fs.existsSync(headsFile)) {
    for (const { fields, line, where } of readTsv(headsFile, 2, 2)) {
      if (glossHeads.has(fields[0])) throw new Error(`${where}:${line}: ${fields[0]} is already given`);
      const heads = fields[1].split('|').filter((t) => t);
      if (heads.some((h) => !fields[0].includes(h))) throw new Error(`${where}:${line}: a head is not part of ${fields[0]}`);
      glossHeads.set(fields[0], heads);
    }
  }
  const sampleStarts = new Map();
  if (fs.existsSync(startsFile)) {
    for (const { fields, line, where } of readTsv(startsFile, 2, 2)) {
      if (sampleStarts.has(fields[0])) throw new Error(`${where}:${line}: ${fields[0]} is already given`);
      sampleStarts.set(fields[0], fields[1].split('|').filter((t) => t));
    }
  }
  const meanings = new Map();
  if (fs.existsSync(meaningsFile)) {
    for (const { fields, line, where } of readTsv(meaningsFile, 2, 3)) {
      if (meanings.has(fields[0])) throw new Error(`${where}:${line}: ${fields[0]} is already given`);
      checkSource(fields[2], `${where}:${line}`, true);
      meanings.set(fields[0], { meaning: senseLines(fields[1]), source: fields[2] || null });
    }
  }
  const examples = new Map();
  for (const file of exampleFiles(dir)) {
    for (const { fields, line, where } of readTsv(file, 2, 3)) {
      const [name, example, source] = fields;
      if (examples.has(name)) throw new Error(`${where}:${line}: ${name} already has an example in ${examples.get(name).where}`);
      checkSource(source, `${where}:${line}`);
      examples.set(name, { example, source: source || null, where: `${where}:${line}` });
    }
  }
  return { fixes, meanings, sampleStarts, glossHeads, examples };
}

module.exports = { loadAuthored, authoredFiles, readTsv, contentDir, sourceFault, checkSource, NO_SOURCE };
