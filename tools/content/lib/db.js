'use strict';
// The resource database fablewick.db3: tables cy (idioms) and t_fablewick
// (stories). Written to a temporary file and renamed into place, so no
// half-written database ever carries the final name.

const fs = require('fs');
const path = require('path');

const HERE = path.join(__dirname, '..');

// Fixed layout settings: the same rows give the same bytes.
const PAGE_SIZE = 4096;

const SCHEMA = [
  `CREATE TABLE cy (
    ID INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    spell TEXT,
    content TEXT,
    derivation TEXT,
    samples TEXT
  )`,
  // equality lookups and "order by name"
  'CREATE UNIQUE INDEX cy_name ON cy(name)',
  // lets "name like 'word%'" (LIKE ignores ASCII case) search a range
  'CREATE INDEX cy_name_nocase ON cy(name COLLATE NOCASE)',
  `CREATE TABLE t_fablewick (
    id INTEGER PRIMARY KEY,
    d_title TEXT NOT NULL,
    d_file TEXT NOT NULL
  )`,
  'CREATE INDEX t_fablewick_title ON t_fablewick(d_title)',
];

// Joins the stories to the idioms: every title must name an idiom; the
// story's sample sentence, meaning and source become that idiom's. Returns
// the error texts (empty when all is well).
function attachStories(idioms, stories) {
  const byName = new Map(idioms.map((r) => [r.name, r]));
  const errors = [];
  const seen = new Map();
  for (const s of stories) {
    const row = byName.get(s.title);
    if (!row) {
      errors.push(`story ${s.file}.txt: title "${s.title}" is not an idiom of the dictionary`);
      continue;
    }
    if (seen.has(s.title)) {
      errors.push(`story ${s.file}.txt: title "${s.title}" is already told by ${seen.get(s.title)}.txt`);
      continue;
    }
    seen.set(s.title, s.file);
    if (s.sample) row.samples = s.sample;
    if (s.meaning) row.content = s.meaning;
    if (s.source) row.derivation = s.source;
  }
  return errors;
}

// Our example sentences and sources (lib/authored.js) become the idioms'
// `samples` and, where given, `derivation`. An example must use the idiom
// (each part of a two-part one). Returns the error texts.
function attachExamples(idioms, examples) {
  const byName = new Map(idioms.map((r) => [r.name, r]));
  const errors = [];
  for (const [name, e] of examples) {
    const row = byName.get(name);
    if (!row) {
      errors.push(`${e.where}: ${name} is not an idiom of the dictionary`);
      continue;
    }
    const parts = name.split(/[，、；]/);
    if (!e.example.includes(name) && !parts.every((p) => e.example.includes(p))) {
      errors.push(`${e.where}: the example does not use ${name}`);
      continue;
    }
    row.samples = e.example;
    if (e.source) row.derivation = e.source;
  }
  return errors;
}

// idioms: rows sorted by name (ids are their 1-based positions);
// stories: sorted by file name (ids likewise).
function writeDatabase(outFile, idioms, stories) {
  const Database = require(require.resolve('better-sqlite3', { paths: [HERE] }));
  const tmp = `${outFile}.tmp-${process.pid}`;
  fs.rmSync(tmp, { force: true });
  fs.rmSync(`${tmp}-journal`, { force: true });
  const db = new Database(tmp);
  try {
    db.pragma(`page_size = ${PAGE_SIZE}`);
    db.pragma('journal_mode = DELETE');
    db.pragma('encoding = "UTF-8"');
    db.pragma('auto_vacuum = NONE');
    for (const sql of SCHEMA) db.exec(sql);
    const putIdiom = db.prepare('INSERT INTO cy (ID, name, spell, content, derivation, samples) VALUES (?, ?, ?, ?, ?, ?)');
    const putStory = db.prepare('INSERT INTO t_fablewick (id, d_title, d_file) VALUES (?, ?, ?)');
    db.transaction(() => {
      idioms.forEach((r, i) => putIdiom.run(i + 1, r.name, r.spell, r.content, r.derivation || null, r.samples || null));
      stories.forEach((s, i) => putStory.run(i + 1, s.title, s.file));
    })();
    db.exec('ANALYZE');
    db.exec('VACUUM');
    const ok = db.pragma('integrity_check', { simple: true });
    if (ok !== 'ok') throw new Error(`database: integrity check says ${ok}`);
  } finally {
    db.close();
  }
  fs.renameSync(tmp, outFile);
}

module.exports = { writeDatabase, attachStories, attachExamples, SCHEMA, PAGE_SIZE };
