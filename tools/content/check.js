#!/usr/bin/env node
'use strict';
// Validates a built assets folder.
//
//   node tools/content/check.js build/assets [--determinism]
//
// Prints one line per failed check and closes with
// "content: N passed, M failed"; exits non-zero when anything failed.
// --determinism also builds the database, the strings and the story
// transcripts twice into temporary folders and compares their bytes.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { readManifest, run, TOOL_DIR } = require('./lib/util');
const { probePng, probeMp3, probeTtc } = require('./lib/media');
const { readPlist } = require('./lib/plist');
const { UI_KEYS, fitProblems } = require('./lib/texts');
const { IDIOM_COUNT, NOT_PUZZLE, WEAK, difficultyByBlock, difficultyScoreByBlock, levels, doubled } = require('./lib/puzzle');

// The content's measures: what the fault detectors still find, how the
// stories' meanings fit the player, how many of the idioms learners meet
// have an example and a source, and how the puzzle's difficulty rises.
// measures.json keeps the values before the repairs and the limits a build
// must keep: a count may not rise above its ceiling, a share not fall
// below its floor.
const MEASURES = JSON.parse(fs.readFileSync(path.join(__dirname, 'measures.json'), 'utf8'));
// The story player's meaning box: 700 x 300 label units at size 40, of
// which the control panel covers the bottom, so four lines are what a
// learner can read. The scene tests measure the same with the real font.
const MEANING_BOX = { width: 700, height: 300, size: 40, usable: 4 };

const LOOPS = ['bgmusic_game55.mp3', 'bgmusic_game55_gate.mp3', 'bgmusic_gate.mp3', 'bgmusic_menu.mp3'];
const MAX_IMAGE_SIDE = 4096;

class Results {
  constructor() {
    this.passed = 0;
    this.failed = 0;
  }

  // One check: fn returns nothing (pass) or throws / returns a text (fail).
  async check(name, fn) {
    try {
      const problem = await fn();
      if (problem) throw new Error(problem);
      this.passed++;
    } catch (err) {
      this.failed++;
      console.log(`FAIL ${name}: ${err.message}`);
    }
  }
}

// Loudness of the first and last 5 ms, in dBFS, from sox's decoding of the
// file: a loop point between two quiet edges makes no click.
async function edgeLevels(file) {
  const { stdout } = await run('sox', [file, '-t', 'raw', '-e', 'signed', '-b', '16', '-c', '1', '-r', '22050', '-'], { encoding: 'buffer' });
  const n = stdout.length >> 1;
  const win = Math.min(110, n >> 2);
  // mp3 encoders pad the start with up to ~80 ms of silence; skip it so the
  // measure sees the tune's own first samples.
  let first = 0;
  while (first < n - win && Math.abs(stdout.readInt16LE(first * 2)) < 8) first++;
  let last = n - 1;
  while (last > win && Math.abs(stdout.readInt16LE(last * 2)) < 8) last--;
  const rms = (from) => {
    let sum = 0;
    for (let i = from; i < from + win; i++) {
      const v = stdout.readInt16LE(i * 2) / 32768;
      sum += v * v;
    }
    return 20 * Math.log10(Math.sqrt(sum / win) + 1e-9);
  };
  return { start: rms(first), end: rms(Math.max(0, last - win)), trimmed: (n - 1 - last + first) / 22050 };
}

async function checkFolder(dir, results) {
  const manifest = readManifest();
  const has = (rel) => fs.existsSync(path.join(dir, rel));

  // Every manifest file, decoded by its kind.
  for (const rel of manifest) {
    const file = path.join(dir, rel);
    await results.check(rel, async () => {
      if (!fs.existsSync(file)) return 'missing';
      const buf = fs.readFileSync(file);
      if (rel.endsWith('.png')) {
        const { width, height } = probePng(buf);
        if (width < 1 || height < 1 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE) return `odd size ${width} x ${height}`;
      } else if (rel.endsWith('.mp3')) {
        const { seconds } = probeMp3(buf);
        if (seconds < 0.05 || seconds > 600) return `odd duration ${seconds.toFixed(2)} s`;
      } else if (rel.endsWith('.db3')) {
        if (buf.toString('latin1', 0, 16) !== 'SQLite format 3\0') return 'not an SQLite database';
      } else if (rel.endsWith('.plist')) {
        if (!/<plist[\s>]/.test(buf.toString('utf8', 0, 400))) return 'not an XML property list';
      } else if (!buf.length) return 'empty';
      return null;
    });
  }

  // The image sizes the app's placeholders take: every image, at its real size.
  await results.check('image-sizes.txt lists every image at its size', () => {
    const file = path.join(dir, 'image-sizes.txt');
    if (!fs.existsSync(file)) return 'missing';
    const listed = new Map(
      fs
        .readFileSync(file, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((l) => l.split(' '))
        .map(([name, w, h]) => [name, `${w} x ${h}`]),
    );
    const wrong = manifest
      .filter((rel) => rel.endsWith('.png') && has(rel))
      .filter((rel) => {
        const { width, height } = probePng(fs.readFileSync(path.join(dir, rel)));
        return listed.get(rel) !== `${width} x ${height}`;
      });
    return wrong.length ? `${wrong.length} images listed wrongly or not at all, e.g. ${wrong.slice(0, 3).join(', ')}` : null;
  });

  // Background tunes loop: both ends quiet, or both at about the same level.
  for (const rel of LOOPS) {
    if (!has(rel)) continue;
    await results.check(`${rel} loops`, async () => {
      const { start, end, trimmed } = await edgeLevels(path.join(dir, rel));
      const quiet = start < -40 && end < -40;
      const matched = Math.abs(start - end) < 6;
      if (!quiet && !matched) return `ends do not meet: start ${start.toFixed(1)} dBFS, end ${end.toFixed(1)} dBFS`;
      if (trimmed > 0.5) return `${trimmed.toFixed(2)} s of silence at the ends would gap the loop`;
      return null;
    });
  }

  // The database.
  const dbFile = path.join(dir, 'fablewick.db3');
  let db = null;
  if (fs.existsSync(dbFile)) {
    try {
      const Database = require(require.resolve('better-sqlite3', { paths: [TOOL_DIR] }));
      db = new Database(dbFile, { readonly: true, fileMustExist: true });
    } catch (err) {
      await results.check('database opens', () => err.message);
    }
  }
  const meaningOf = db ? db.prepare("select content from cy where name = ? and content is not null and content <> ''") : null;
  if (db) {
    await results.check('cy has over 30,000 idioms', () => {
      const n = db.prepare('select count(*) n from cy').get().n;
      return n > 30000 ? null : `${n} rows`;
    });
    await results.check('cy rows have name, spell and content', () => {
      const bad = db.prepare("select ID, name from cy where coalesce(name,'') = '' or coalesce(spell,'') = '' or coalesce(content,'') = '' limit 5").all();
      return bad.length ? `e.g. ${bad.map((r) => `${r.ID} ${r.name}`).join(', ')}` : null;
    });
    await results.check('cy readings are marked pinyin', () => {
      const bad = db
        .prepare('select name, spell from cy')
        .all()
        .filter((r) => !/^[a-zü\u0100-\u01dc\u00e0-\u00fa]+(?:,? [a-zü\u0100-\u01dc\u00e0-\u00fa]+)*$/.test(r.spell));
      return bad.length ? `${bad.length} rows, e.g. ${bad.slice(0, 3).map((r) => `${r.name} "${r.spell}"`).join(', ')}` : null;
    });
    await results.check("the app's queries use indexes", () => {
      const plan = (sql, ...args) => db.prepare(`explain query plan ${sql}`).all(...args).map((r) => r.detail).join(' ');
      const wants = [
        ['select * from cy where name = ?', ['一'], /SEARCH cy USING INDEX/],
        ["select ID, name from cy where name like ? escape '\\' order by name", ['一%'], /SEARCH cy USING (COVERING )?INDEX/],
        ['select * from cy where ID =1', [], /INTEGER PRIMARY KEY/],
        ['select id, d_title, d_file from t_fablewick order by d_title', [], /INDEX/],
      ];
      const slow = wants.filter(([sql, args, re]) => !re.test(plan(sql, ...args)));
      return slow.length ? `no index for: ${slow.map((w) => w[0]).join('; ')}` : null;
    });
    const stories = db.prepare('select id, d_title, d_file from t_fablewick order by id').all();
    await results.check('t_fablewick has stories', () => (stories.length ? null : 'no rows'));
    const { TRANSCRIPTS_DIR } = require('./build');
    for (const s of stories) {
      await results.check(`story ${s.id} ${s.d_title}`, () => {
        if (!meaningOf.get(s.d_title)) return 'title is not an idiom with a meaning';
        const rec = path.join(dir, 'chengyu', `${s.d_file}.mp3`);
        if (!fs.existsSync(rec)) return `recording chengyu/${s.d_file}.mp3 missing`;
        // The recording was made from its transcript, which must be the reviewed one.
        const said = path.join(dir, 'transcripts', `${s.d_file}.txt`);
        const reviewed = path.join(TRANSCRIPTS_DIR, `${s.d_file}.txt`);
        if (!fs.existsSync(said)) return `transcripts/${s.d_file}.txt missing`;
        if (!fs.existsSync(reviewed) || !fs.readFileSync(said).equals(fs.readFileSync(reviewed))) return `transcripts/${s.d_file}.txt is not the one in ${path.relative(process.cwd(), reviewed)}`;
        const { seconds } = probeMp3(fs.readFileSync(rec));
        if (seconds < 3 || seconds > 900) return `recording lasts ${seconds.toFixed(1)} s`;
        return null;
      });
    }
  }

  // The strings.
  const plistFile = path.join(dir, 'strings.plist');
  let dict = null;
  if (fs.existsSync(plistFile)) {
    await results.check('strings.plist parses', () => {
      dict = readPlist(fs.readFileSync(plistFile, 'utf8'));
      return null;
    });
    if (dict) {
      await results.check('UI text keys present', () => {
        const absent = UI_KEYS.filter((k) => !dict[k] || !dict[k].trim());
        return absent.length ? `missing or empty: ${absent.join(', ')}` : null;
      });
      await results.check('long texts fit their boxes', () => fitProblems(dict).join('; ') || null);
      await results.check(`${IDIOM_COUNT * 4} puzzle characters`, () => {
        const bad = [];
        for (let n = 1; n <= IDIOM_COUNT * 4; n++) {
          const v = dict[`game55_${n}`];
          if (v === undefined || [...v].length !== 1) bad.push(n);
        }
        const extra = Object.keys(dict).filter((k) => /^game55_\d+$/.test(k) && Number(k.slice(7)) > IDIOM_COUNT * 4);
        if (bad.length) return `game55_${bad[0]} and ${bad.length - 1} more are not one character`;
        return extra.length ? `unexpected keys ${extra.slice(0, 3).join(', ')}` : null;
      });
      if (meaningOf) {
        await results.check('puzzle idioms are in the dictionary', () => {
          const bad = [];
          const seen = new Set();
          for (let k = 1; k <= IDIOM_COUNT; k++) {
            const name = [1, 2, 3, 4].map((i) => dict[`game55_${4 * k - 4 + i}`] || '').join('');
            if (!meaningOf.get(name) || seen.has(name)) bad.push(`${k} ${name}`);
            seen.add(name);
          }
          return bad.length ? `${bad.length} idioms missing or repeated, e.g. ${bad.slice(0, 3).join(', ')}` : null;
        });
      }
    }
  }
  if (db && dict) await checkMeasures(db, dict, results, dir);
  if (db) db.close();

  // The font the app opens (face index 2 of the collection).
  await results.check('font', () => {
    const fontDir = path.join(dir, 'fonts');
    const files = fs.existsSync(fontDir) ? fs.readdirSync(fontDir).filter((f) => /\.(ttc|otf|ttf)$/i.test(f)) : [];
    if (!files.length) return 'no font in fonts/';
    const faces = probeTtc(fs.readFileSync(path.join(fontDir, files[0])));
    return faces >= 3 || !files[0].endsWith('.ttc') ? null : `${files[0]} has ${faces} faces; the app opens face 2`;
  });
}

// The measures of the content (see MEASURES), printed as "before → now"
// and checked against their limits.
function contentMeasures(db, dict) {
  const { countFaults } = require('./lib/faults');
  const { linesIn } = require('./lib/texts');
  const { learnerIdioms, commonChars, wordFrequency, charRanks } = require('./lib/learners');
  const { variantReadingPairs } = require('./lib/faults');
  const rows = db.prepare('select name, spell, content, derivation, samples from cy order by ID').all();
  const m = { ...countFaults(rows).counts };
  m.variant_readings_differ = variantReadingPairs(rows).length;
  const byName = new Map(rows.map((r) => [r.name, r]));
  const titles = db.prepare('select d_title from t_fablewick order by id').all().map((r) => r.d_title);
  const fits = (t) => linesIn(t, MEANING_BOX.width, MEANING_BOX.size) <= MEANING_BOX.usable;
  const storyRows = titles.map((t) => byName.get(t)).filter(Boolean);
  m.story_meanings_too_long = storyRows.filter((r) => !fits(r.content)).length;
  const story = countFaults(storyRows).counts;
  m.story_meaning_faults = Object.values(story).reduce((a, b) => a + b, 0);
  m.story_sources = storyRows.filter((r) => r.derivation).length / Math.max(1, storyRows.length);
  const puzzle = [];
  for (let k = 1; k <= IDIOM_COUNT; k++) puzzle.push([1, 2, 3, 4].map((i) => dict[`game55_${4 * k - 4 + i}`] || '').join(''));
  const real = rows.filter((r) => !/^(?:见|同)“[^“”]+”。?$/.test(r.content)).map((r) => r.name);
  const learners = learnerIdioms(real, puzzle, titles);
  const share = (names, key) => names.filter((n) => byName.get(n) && byName.get(n)[key]).length / Math.max(1, names.length);
  m.learners = learners.length;
  m.learner_examples = share(learners, 'samples');
  m.learner_sources = share(learners, 'derivation');
  m.puzzle_examples = share(puzzle, 'samples');
  m.table_sources = rows.filter((r) => r.derivation).length / Math.max(1, rows.length);
  m.table_examples = rows.filter((r) => r.samples).length / Math.max(1, rows.length);
  m.puzzle_non_idioms = puzzle.filter((n) => NOT_PUZZLE.has(n)).length;
  m.puzzle_weak_items = puzzle.filter((n) => WEAK.has(n)).length;
  const scoring = { freq: wordFrequency(), charRank: charRanks(), stories: new Set(titles) };
  m.puzzle_difficulty_by_block = difficultyScoreByBlock(puzzle, scoring).map((v) => Number(v.toFixed(1)));
  m.puzzle_most_doubled_in_a_level = Math.max(...levels(puzzle).map((l) => l.filter(doubled).length));
  m.puzzle_run_in_example = countFaults(puzzle.map((n) => byName.get(n)).filter(Boolean)).counts.run_in_example;
  m.puzzle_rare_by_block = difficultyByBlock(puzzle, commonChars()).map((b) => Number((100 * b.share).toFixed(1)));
  // the public data slice: its records with each fault of the text, the
  // names still a character apart from the usual one, and what was refused
  const { loadSlice } = require('./lib/xinhua');
  const { loadAuthored } = require('./lib/authored');
  const slice = loadSlice(rows, new Set(rows.map((r) => r.name)), loadAuthored().fixes).stats;
  for (const [k, v] of Object.entries(slice.faults)) m[`slice_${k}`] = v;
  m.slice_name_candidates = slice.name_candidates;
  m.slice_origins_refused = slice.refused_derivations;
  m.slice_examples_refused = slice.refused_examples;
  m.recording_syllables_by_word = readingCorrections(rows);
  return m;
}

// Syllables of the recordings' transcripts in `dir` that the review list
// (reading-review.json) says are read wrongly. Returns { misread, wrong,
// problems }: wrong lists "story word: said → right", problems the items
// that cannot be checked (no transcript, the word not in it).
function reviewReadings(dir) {
  const { readingsIn } = require('./lib/speech');
  const { items } = JSON.parse(fs.readFileSync(path.join(__dirname, 'reading-review.json'), 'utf8'));
  const out = { misread: 0, wrong: [], problems: [] };
  for (const [story, word, right] of items) {
    const file = path.join(dir, `${story}.txt`);
    if (!fs.existsSync(file)) {
      out.problems.push(`${story}: no transcript`);
      continue;
    }
    const want = right.split(' ');
    const found = readingsIn(fs.readFileSync(file, 'utf8'), word, story);
    if (!found.length) out.problems.push(`${story}: "${word}" is not in the transcript`);
    for (const said of found) {
      const bad = said.filter((syl, i) => syl !== want[i]).length;
      if (bad) out.wrong.push(`${story} ${word}: ${said.join(' ')} → ${right}`);
      out.misread += bad;
    }
  }
  return out;
}

// How many syllables of the story recordings take the reading of their
// word or idiom instead of the character's plain one (曾参 zēng shēn, 朝三暮四
// zhāo); the stories are read from the repository's content/.
function readingCorrections(rows) {
  const { pinyin } = require(require.resolve('pinyin-pro', { paths: [TOOL_DIR] }));
  const { loadStories } = require('./lib/stories');
  const { speakable, idiomsIn, loadWords } = require('./lib/speech');
  const { STORIES_DIR } = require('./build');
  const spell = new Map(rows.map((r) => [r.name, r.spell]));
  const names = new Set(spell.keys());
  const words = loadWords();
  let n = 0;
  for (const story of loadStories(STORIES_DIR)) {
    const idioms = idiomsIn(story.body, names, (t) => spell.get(t));
    for (const para of story.body.split('\n')) {
      const plain = speakable(para, pinyin).split(' ');
      const read = speakable(para, pinyin, words, idioms).split(' ');
      n += read.filter((s, i) => s !== plain[i]).length;
    }
  }
  return n;
}

async function checkMeasures(db, dict, results, dir) {
  const m = contentMeasures(db, dict);
  // The review list names our own stories; another content tree has other ones.
  if (!process.env.FABLEWICK_CONTENT_DIR) {
    const transcripts = path.join(dir, 'transcripts');
    const review = fs.existsSync(transcripts) ? reviewReadings(transcripts) : { misread: NaN, wrong: [], problems: ['no transcripts/ folder'] };
    m.recording_misread_syllables = review.misread;
    for (const w of review.wrong) console.log(`misread ${w}`);
    await results.check('every word of the reading review is in its transcript', () => review.problems.join('; ') || null);
  }
  const before = MEASURES.before || {};
  const share = (key) => /_(?:examples|sources)$/.test(key);
  const show = (v, key) => (Array.isArray(v) ? `${v.join(' / ')}${key.endsWith('rare_by_block') ? ' %' : ''}` : share(key) ? `${(100 * v).toFixed(1)} %` : String(v));
  for (const [key, value] of Object.entries(m)) {
    console.log(`measure ${key}: ${key in before ? `${show(before[key], key)} → ` : ''}${show(value, key)}`);
  }
  // The limits hold for our own content; a content tree of another place
  // (FABLEWICK_CONTENT_DIR, as the compiler's tests use) is only measured.
  const limits = !process.env.FABLEWICK_CONTENT_DIR;
  for (const [key, limit] of Object.entries(limits ? MEASURES.ceiling || {} : {})) {
    await results.check(`measure ${key} at most ${limit}`, () => (m[key] > limit ? `${m[key]} (was ${before[key]}); a repair was lost or a fault came back` : null));
  }
  for (const [key, limit] of Object.entries(limits ? MEASURES.floor || {} : {})) {
    await results.check(`measure ${key} at least ${show(limit, key)}`, () => (m[key] < limit ? show(m[key], key) : null));
  }
  await results.check('puzzle difficulty score rises by block of ten levels', () => {
    const s = m.puzzle_difficulty_by_block;
    const drop = s.findIndex((v, i) => i > 0 && v < s[i - 1]);
    return drop > 0 ? `levels ${drop * 10 + 1}-${drop * 10 + 10} are easier than the block before (${s.join(' / ')})` : null;
  });
  await results.check('puzzle difficulty rises by block of ten levels', () => {
    const s = m.puzzle_rare_by_block;
    const drop = s.findIndex((v, i) => i > 0 && v < s[i - 1]);
    return drop > 0 ? `levels ${drop * 10 + 1}-${drop * 10 + 10} are easier than the block before (${s.join(' / ')} %)` : null;
  });
}

// Builds database and strings twice into fresh folders and compares bytes.
async function checkDeterminism(results) {
  const { buildDatabase, buildStrings, storyTranscript, STORIES_DIR } = require('./build');
  const { loadStories } = require('./lib/stories');
  const dirs = [0, 1].map(() => fs.mkdtempSync(path.join(os.tmpdir(), 'fablewick-det-')));
  try {
    const stories = loadStories(STORIES_DIR);
    const { makeReader, idiomNames } = require('./lib/idioms');
    for (const d of dirs) {
      console.log(`determinism: building into ${d}`);
      buildDatabase(d, stories);
      buildStrings(d, path.join(d, 'fablewick.db3'));
      // The transcripts, all in one file: a fresh reader each time.
      const reading = makeReader();
      const names = new Set(idiomNames());
      fs.writeFileSync(path.join(d, 'transcripts.txt'), stories.map((s) => storyTranscript(s, reading, names)).join('\n'));
    }
    for (const f of ['fablewick.db3', 'strings.plist', 'transcripts.txt']) {
      await results.check(`${f} is reproducible`, () => {
        const [a, b] = dirs.map((d) => fs.readFileSync(path.join(d, f)));
        if (a.equals(b)) return null;
        let i = 0;
        while (i < a.length && a[i] === b[i]) i++;
        return `builds differ (sizes ${a.length}/${b.length}, first difference at byte ${i})`;
      });
    }
  } finally {
    for (const d of dirs) fs.rmSync(d, { recursive: true, force: true });
  }
}

async function main() {
  const args = process.argv.slice(2);
  const dir = args.find((a) => !a.startsWith('--'));
  const unknown = args.filter((a) => a.startsWith('--') && a !== '--determinism');
  if (!dir || unknown.length) {
    console.error('usage: check.js ASSETS_DIR [--determinism]');
    return 2;
  }
  const results = new Results();
  if (!fs.existsSync(dir)) {
    await results.check('assets folder', () => `${dir} does not exist`);
  } else {
    await checkFolder(path.resolve(dir), results);
  }
  if (args.includes('--determinism')) await checkDeterminism(results);
  console.log(`content: ${results.passed} passed, ${results.failed} failed`);
  return results.failed ? 1 : 0;
}

main().then(
  (code) => process.exit(code),
  (err) => {
    console.error(`content: check failed to run: ${err.stack || err.message}`);
    console.log('content: 0 passed, 1 failed');
    process.exit(1);
  },
);
