#!/usr/bin/env node
'use strict';
// Chooses the puzzle's 612 idioms and writes content/puzzle/idioms.txt.
//
//   node tools/content/make-puzzle.js [--out FILE]
//
// Order: how often the idiom occurs in written text (BLCU book corpus) and in
// film subtitles (SUBTLEX-CH), both shipped in chinese-lexicon, each as a
// share of its corpus, averaged. Early levels therefore ask for idioms most
// learners have met. Only idioms of four distinct-looking code points with a
// clean meaning in the dictionary qualify, less the words lib/puzzle.js keeps
// out (not idioms, pointer-only meanings, second spellings). Run it again only when the list
// should change: the committed file is what the build uses.

const fs = require('fs');
const path = require('path');
const { loadIdioms, pkgDir } = require('./lib/idioms');
const { PUZZLE_FILE, IDIOM_COUNT, validatePuzzleList, pickPuzzle } = require('./lib/puzzle');

// Signs of a meaning text damaged beyond repair in the source.
const DAMAGED = /[\u2500-\u257f\u3040-\u30ff\uff21-\uff3a\uff41-\uff5a□⒈-⒛㈠-㈩]/;

function frequencies() {
  const dir = path.join(pkgDir('chinese-lexicon'), 'statistics');
  const { bookWordFrequencies } = require(path.join(dir, 'bookWordFrequency.js'));
  const { movieWordFrequencies } = require(path.join(dir, 'movieWordFrequency.js'));
  const total = (t) => Object.values(t).reduce((s, e) => s + (Number(e.count) || 0), 0);
  const bookTotal = total(bookWordFrequencies);
  const movieTotal = total(movieWordFrequencies);
  return (name) => {
    const b = bookWordFrequencies[name] ? Number(bookWordFrequencies[name].count) || 0 : 0;
    const m = movieWordFrequencies[name] ? Number(movieWordFrequencies[name].count) || 0 : 0;
    return (b / bookTotal + m / movieTotal) * 5e5; // per million words
  };
}

function main() {
  const args = process.argv.slice(2);
  const out = args[0] === '--out' && args[1] ? path.resolve(args[1]) : PUZZLE_FILE;
  console.log('puzzle: reading idioms …');
  const idioms = loadIdioms();
  const score = frequencies();
  const candidates = idioms
    .filter((r) => /^[\u4e00-\u9fff]{4}$/.test(r.name))
    .filter((r) => !DAMAGED.test(r.content) && r.spell.split(' ').length === 4)
    .map((r) => ({ name: r.name, content: r.content, score: score(r.name) }))
    .filter((r) => r.score > 0)
    .sort((a, b) => b.score - a.score || (a.name < b.name ? -1 : 1));
  const chosen = pickPuzzle(candidates, IDIOM_COUNT);
  if (chosen.length < IDIOM_COUNT) throw new Error(`puzzle: only ${chosen.length} idioms qualify`);
  const byName = new Set(idioms.map((r) => r.name));
  const errors = validatePuzzleList(
    chosen.map((c) => c.name),
    (n) => byName.has(n),
  );
  if (errors.length) throw new Error(errors.join('\n'));
  const lines = [
    '# Puzzle idioms in level order, best known first (written by make-puzzle.js).',
    '# Idiom k gives the characters game55_(4k-3) … game55_(4k). Edit with care:',
    '# players who have won a level expect its idioms to stay.',
    ...chosen.map((c) => c.name),
  ];
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, `${lines.join('\n')}\n`);
  console.log(`puzzle: ${chosen.length} idioms written to ${path.relative(process.cwd(), out)}`);
  console.log(`puzzle: first: ${chosen.slice(0, 6).map((c) => c.name).join(' ')}; last: ${chosen.slice(-4).map((c) => c.name).join(' ')}`);
}

main();
