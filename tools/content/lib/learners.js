'use strict';
// Which idioms learners meet, and how hard a character is: the book and
// film-subtitle frequencies of chinese-lexicon.

const path = require('path');
const { pkgDir } = require('./idioms');

let stats = null;
function statistics() {
  if (stats) return stats;
  const dir = path.join(pkgDir('chinese-lexicon'), 'statistics');
  const { bookWordFrequencies } = require(path.join(dir, 'bookWordFrequency.js'));
  const { movieWordFrequencies } = require(path.join(dir, 'movieWordFrequency.js'));
  const bookCharFrequencies = require(path.join(dir, 'bookCharFrequency.js'));
  stats = { bookWordFrequencies, movieWordFrequencies, bookCharFrequencies };
  return stats;
}

// name → occurrences per million words, book corpus and subtitles averaged.
function wordFrequency() {
  const { bookWordFrequencies, movieWordFrequencies } = statistics();
  const total = (t) => Object.values(t).reduce((s, e) => s + (Number(e.count) || 0), 0);
  const bookTotal = total(bookWordFrequencies);
  const movieTotal = total(movieWordFrequencies);
  return (name) => {
    const b = bookWordFrequencies[name] ? Number(bookWordFrequencies[name].count) || 0 : 0;
    const m = movieWordFrequencies[name] ? Number(movieWordFrequencies[name].count) || 0 : 0;
    return (b / bookTotal + m / movieTotal) * 5e5;
  };
}

// The `count` most frequent characters of the book corpus.
function commonChars(count = 2500) {
  const { bookCharFrequencies } = statistics();
  const ranked = Object.entries(bookCharFrequencies)
    .map(([ch, e]) => [ch, Number(e.count) || 0])
    .sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  return new Set(ranked.slice(0, count).map((e) => e[0]));
}

// A character's rank in the book corpus, 0 the most common; a character
// the corpus lacks ranks after all of them.
function charRanks() {
  const { bookCharFrequencies } = statistics();
  const ranked = Object.entries(bookCharFrequencies)
    .map(([ch, e]) => [ch, Number(e.count) || 0])
    .sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  const rank = new Map(ranked.map((e, i) => [e[0], i]));
  return (ch) => (rank.has(ch) ? rank.get(ch) : ranked.length);
}

// The idioms learners meet most: the puzzle's, the stories', then the most
// frequent of the dictionary until there are `total`. `names` are the
// dictionary's names; the result keeps that order: puzzle, stories, others.
const LEARNER_TOTAL = 2000;

function learnerIdioms(names, puzzle, storyTitles, total = LEARNER_TOTAL) {
  const have = new Set(names);
  const out = [];
  const seen = new Set();
  const add = (n) => {
    if (have.has(n) && !seen.has(n)) {
      seen.add(n);
      out.push(n);
    }
  };
  puzzle.forEach(add);
  storyTitles.forEach(add);
  const freq = wordFrequency();
  const ranked = names
    .map((n) => [n, freq(n)])
    .filter((e) => e[1] > 0)
    .sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  for (const [n] of ranked) {
    if (out.length >= total) break;
    add(n);
  }
  return out;
}

module.exports = { charRanks, wordFrequency, commonChars, learnerIdioms, LEARNER_TOTAL };
