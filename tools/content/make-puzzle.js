#!/usr/bin/env node
'use strict';
// Chooses the puzzle's 612 idioms and writes content/puzzle/idioms.txt.
//
//   node tools/content/make-puzzle.js [--out FILE] [--publish]
//
// Choice: the idioms the stories tell (four characters), then the most
// frequent in written text (BLCU book corpus) and film subtitles
// (SUBTLEX-CH), both shipped in chinese-lexicon. Only idioms of four Chinese
// characters with a clean meaning in the dictionary qualify, less the words
// lib/puzzle.js keeps out (not idioms, pointer-only meanings, second
// spellings). Order: lib/puzzle.js orderPuzzle (familiar first, rare
// characters late, rising over all 70 levels). Run it again only when the
// list should change: the committed file is what the build uses, and a won
// level must keep its idioms. content/puzzle/published-levels.txt records
// the levels players have; a list that changes one of them is refused here
// and by the build. --publish records the written list there.

const fs = require('fs');
const path = require('path');
const { loadIdioms } = require('./lib/idioms');
const { loadStories } = require('./lib/stories');
const { wordFrequency, commonChars, charRanks } = require('./lib/learners');
const { PUZZLE_FILE, PUBLISHED_FILE, IDIOM_COUNT, readPublished, publishedText, validatePuzzleList, pickPuzzle, orderPuzzle, difficultyByBlock } = require('./lib/puzzle');
const { STORIES_DIR } = require('./build');

// Signs of a meaning text damaged beyond repair in the source.
const DAMAGED = /[\u2500-\u257f\u3040-\u30ff\uff21-\uff3a\uff41-\uff5a□⒈-⒛㈠-㈩]/;
// How many story idioms the list takes, the best known first.
const STORY_IDIOMS = 62;

function main() {
  const args = process.argv.slice(2);
  const at = args.indexOf('--out');
  const out = at >= 0 && args[at + 1] ? path.resolve(args[at + 1]) : PUZZLE_FILE;
  const publish = args.includes('--publish');
  console.log('puzzle: reading idioms …');
  const idioms = loadIdioms();
  const score = wordFrequency();
  const qualifies = (r) => /^[\u4e00-\u9fff]{4}$/.test(r.name) && !DAMAGED.test(r.content) && r.spell.split(' ').length === 4;
  const candidates = idioms
    .filter(qualifies)
    .map((r) => ({ name: r.name, content: r.content, score: score(r.name) }))
    .filter((r) => r.score > 0)
    .sort((a, b) => b.score - a.score || (a.name < b.name ? -1 : 1));
  const frequent = pickPuzzle(candidates, IDIOM_COUNT - STORY_IDIOMS);
  const taken = new Set(frequent.map((c) => c.name));
  const byName = new Map(idioms.map((r) => [r.name, r]));
  const titles = loadStories(STORIES_DIR).map((s) => s.title);
  const told = pickPuzzle(
    titles
      .filter((t) => byName.has(t) && qualifies(byName.get(t)) && !taken.has(t))
      .map((t) => ({ name: t, content: byName.get(t).content, score: score(t) }))
      .sort((a, b) => b.score - a.score || (a.name < b.name ? -1 : 1)),
    IDIOM_COUNT,
  );
  const chosen = [...frequent, ...told.filter((c) => !taken.has(c.name))].slice(0, IDIOM_COUNT);
  if (chosen.length < IDIOM_COUNT) throw new Error(`puzzle: only ${chosen.length} idioms qualify`);
  const common = commonChars();
  const ordered = orderPuzzle(
    chosen.map((c) => c.name),
    { freq: score, charRank: charRanks(), stories: new Set(titles) },
  );
  const errors = validatePuzzleList(ordered, (n) => byName.has(n), publish ? new Map() : readPublished());
  if (errors.length) throw new Error(errors.join('\n'));
  const lines = [
    '# Puzzle idioms in level order, familiar first, rare characters late (written by make-puzzle.js).',
    '# Idiom k gives the characters game55_(4k-3) … game55_(4k). Edit with care:',
    '# players who have won a level expect its idioms to stay.',
    ...ordered,
  ];
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, `${lines.join('\n')}\n`);
  console.log(`puzzle: ${ordered.length} idioms written to ${path.relative(process.cwd(), out)}`);
  if (publish) {
    fs.writeFileSync(PUBLISHED_FILE, publishedText(ordered));
    console.log(`puzzle: levels recorded as published in ${path.relative(process.cwd(), PUBLISHED_FILE)}`);
  }
  console.log(`puzzle: rare characters by block: ${difficultyByBlock(ordered, common).map((b) => `${b.levels} ${(100 * b.share).toFixed(1)} %`).join(', ')}`);
}

main();
