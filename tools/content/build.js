#!/usr/bin/env node
'use strict';
// Content compiler: turns content/ and the idiom packages into the app's
// assets folder.
//
//   node tools/content/build.js --out build/assets [--only STEP,STEP] [--force]
//                               [--update-transcripts]
//
// Steps: database, strings, recordings, images (and image-sizes.txt), sounds, fonts, settings.
// Each output is rebuilt only when its inputs changed: the hash of its
// inputs is kept in <out>/.content-stamps.json. Missing art and sounds are
// listed at the end without failing the build, so the build works while
// they are being made; bad stories or texts fail it, and so does a story
// whose transcript (what the voice is given) is not the one committed in
// content/transcripts/: --update-transcripts writes the new ones there, so
// that a change of the reading rules shows up as a diff to review.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { run, pool, hash, hashFile, writeAtomic, copyAtomic, readManifest, TOOL_DIR, REPO } = require('./lib/util');
const { loadStories } = require('./lib/stories');
const { writePlist } = require('./lib/plist');
const { readPuzzleList, readPublished, validatePuzzleList, puzzleStrings } = require('./lib/puzzle');
const { UI_KEYS, readUiTexts, fitProblems } = require('./lib/texts');
const { transcript, transcriptScript, idiomsIn } = require('./lib/speech');

// FABLEWICK_CONTENT_DIR builds another content tree (the tests use a small one).
const CONTENT = process.env.FABLEWICK_CONTENT_DIR ? path.resolve(process.env.FABLEWICK_CONTENT_DIR) : path.join(REPO, 'content');
const STORIES_DIR = path.join(CONTENT, 'stories');
const TRANSCRIPTS_DIR = path.join(CONTENT, 'transcripts');
const ART_DIR = path.join(CONTENT, 'art');
const UI_TEXTS = path.join(CONTENT, 'strings', 'ui.json');
const SETTINGS = path.join(CONTENT, 'settings.plist');
const STAMPS = '.content-stamps.json';
const IMAGE_SIZES = 'image-sizes.txt';
const LANES = 2;

// Recording voice: Mandarin reading numbered pinyin (lib/speech.js says
// why), a little slower than the default for learners.
const VOICE = ['-v', 'cmn-latn-pinyin', '-s', '150', '-p', '50'];
// Mono 22.05 kHz at 32 kbit/s: clear speech at 4 kB a second.
const MP3 = ['--quiet', '-m', 'm', '--resample', '22.05', '-b', '32', '--noreplaygain'];

const STEPS = ['database', 'strings', 'recordings', 'images', 'sounds', 'fonts', 'settings'];

class Stamps {
  constructor(outDir) {
    this.file = path.join(outDir, STAMPS);
    this.outDir = outDir;
    try {
      this.data = JSON.parse(fs.readFileSync(this.file, 'utf8'));
    } catch {
      this.data = {};
    }
  }

  // True when `rel` exists and was made from inputs with this hash.
  fresh(rel, inputHash) {
    return this.data[rel] === inputHash && fs.existsSync(path.join(this.outDir, rel));
  }

  set(rel, inputHash) {
    this.data[rel] = inputHash;
    this.save();
  }

  save() {
    const sorted = Object.fromEntries(Object.keys(this.data).sort().map((k) => [k, this.data[k]]));
    writeAtomic(this.file, `${JSON.stringify(sorted, null, 1)}\n`);
  }
}

function fileText(file) {
  return fs.readFileSync(file, 'utf8');
}

function libFiles(...names) {
  return names.map((n) => fileText(path.join(TOOL_DIR, n)));
}

// ---- database ---------------------------------------------------------

function databaseInputs(stories) {
  const { sourcesFingerprint } = require('./lib/idioms');
  return hash([
    'db-1',
    ...sourcesFingerprint(),
    ...libFiles('lib/db.js'),
    stories.map((s) => [s.file, s.title, s.sample, s.meaning, s.source]),
  ]);
}

// Writes <outDir>/fablewick.db3. Throws when a story does not fit the idioms.
function buildDatabase(outDir, stories, log = () => {}) {
  const { loadIdiomsAndSlice } = require('./lib/idioms');
  const { writeDatabase, attachStories, attachExamples } = require('./lib/db');
  const { attachSlice } = require('./lib/xinhua');
  const { loadAuthored } = require('./lib/authored');
  log('reading idioms, meanings and readings');
  const { rows: idioms, slice } = loadIdiomsAndSlice((n, total) => log(`cleaned ${n}/${total}`));
  const { examples } = loadAuthored();
  const errors = [...attachExamples(idioms, examples), ...attachStories(idioms, stories)];
  if (errors.length) throw new Error(errors.join('\n'));
  const added = attachSlice(idioms, slice.byName);
  const st = slice.stats;
  log(`data slice: ${st.matched} of ${st.records} records matched; ${added.derivations} origins and ${added.examples} literary examples added, ${st.meanings} meanings replaced; refused ${st.refused_derivations} origins and ${st.refused_examples} examples that could not be restored`);
  log(`writing ${idioms.length} idioms and ${stories.length} stories`);
  writeDatabase(path.join(outDir, 'fablewick.db3'), idioms, stories);
  return idioms.length;
}

// ---- strings ----------------------------------------------------------

function uiTexts() {
  const { texts, boxes } = readUiTexts(UI_TEXTS);
  for (const [k, v] of Object.entries(texts)) {
    if (!v.trim()) throw new Error(`strings: ${path.relative(REPO, UI_TEXTS)}: "${k}" is empty`);
    if (k.startsWith('game55_')) throw new Error(`strings: "${k}" belongs to the puzzle list, not ${path.basename(UI_TEXTS)}`);
  }
  const absent = UI_KEYS.filter((k) => !(k in texts));
  if (absent.length) throw new Error(`strings: ${path.relative(REPO, UI_TEXTS)} lacks ${absent.join(', ')}`);
  const tooLong = fitProblems(texts, boxes);
  if (tooLong.length) throw new Error(`strings: ${tooLong.join('; ')}`);
  return texts;
}

function stringsInputs() {
  return hash(['strings-1', fileText(UI_TEXTS), fileText(require('./lib/puzzle').PUZZLE_FILE), (fs.existsSync(require('./lib/puzzle').PUBLISHED_FILE) ? fileText(require('./lib/puzzle').PUBLISHED_FILE) : 'no published levels'), fileText(require('./lib/texts').UI_TEXTS_FILE), ...libFiles('lib/plist.js', 'lib/puzzle.js', 'lib/texts.js')]);
}

// Writes <outDir>/strings.plist. The puzzle idioms are checked against the
// database in dbFile (every one must be there with a meaning).
function buildStrings(outDir, dbFile) {
  const list = readPuzzleList();
  const Database = require(require.resolve('better-sqlite3', { paths: [TOOL_DIR] }));
  const db = new Database(dbFile, { readonly: true, fileMustExist: true });
  let errors;
  try {
    const q = db.prepare("select 1 from cy where name = ? and content is not null and content <> ''");
    errors = validatePuzzleList(list, (n) => !!q.get(n), readPublished());
  } finally {
    db.close();
  }
  if (errors.length) throw new Error(errors.join('\n'));
  const dict = { ...uiTexts(), ...puzzleStrings(list) };
  writeAtomic(path.join(outDir, 'strings.plist'), writePlist(dict));
  return Object.keys(dict).length;
}

// ---- recordings -------------------------------------------------------

// Inputs of a transcript: the story and the code and data that read it.
function transcriptInputs(story) {
  const { readerFingerprint } = require('./lib/idioms');
  return hash(['tr-1', story.title, story.body, ...libFiles('lib/speech.js', 'words.json'), ...readerFingerprint()]);
}

// Inputs of a recording: what the voice is given (the SSML of its
// transcript) and the voice settings, so that a change of the reading rules
// re-records only the stories whose transcript it changes.
function recordingInputs(text) {
  return hash(['rec-4', VOICE, MP3, transcriptScript(text)]);
}

// The transcript of a story. names: the dictionary's idiom names, whose
// readings the story's text takes where it names them.
function storyTranscript(story, reading, names) {
  return transcript(story, reading(story.title), idiomsIn(story.body, names, reading));
}

async function buildRecording(story, text, outFile, tmpDir) {
  const base = path.join(tmpDir, story.file);
  fs.writeFileSync(`${base}.ssml`, transcriptScript(text));
  await run('espeak-ng', [...VOICE, '-m', '-f', `${base}.ssml`, '-w', `${base}.wav`]);
  const tmpOut = `${outFile}.tmp-${process.pid}`;
  await run('lame', [...MP3, `${base}.wav`, tmpOut]);
  fs.renameSync(tmpOut, outFile);
  fs.rmSync(`${base}.wav`, { force: true });
  fs.rmSync(`${base}.ssml`, { force: true });
}

// ---- images -----------------------------------------------------------

async function buildImage(svg, outFile) {
  const tmpOut = `${outFile}.tmp-${process.pid}`;
  await run('rsvg-convert', ['--format', 'png', '--output', tmpOut, svg]);
  fs.renameSync(tmpOut, outFile);
}

// ---- main -------------------------------------------------------------

function parseArgs(argv) {
  const opts = { out: null, only: null, force: false, updateTranscripts: false };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--out') opts.out = argv[++i];
    else if (a === '--only') opts.only = String(argv[++i] || '').split(',');
    else if (a === '--force') opts.force = true;
    else if (a === '--update-transcripts') opts.updateTranscripts = true;
    else if (a === '-h' || a === '--help') opts.help = true;
    else throw new Error(`unknown argument ${a} (usage: build.js --out DIR [--only ${STEPS.join(',')}] [--force] [--update-transcripts])`);
  }
  if (!opts.help && !opts.out) throw new Error('usage: build.js --out DIR [--only STEP,…] [--force] [--update-transcripts]');
  for (const s of opts.only || []) if (!STEPS.includes(s)) throw new Error(`unknown step ${s}; steps: ${STEPS.join(', ')}`);
  return opts;
}

// The npm packages must be installed before anything else can run.
function requirePackages() {
  const missing = ['better-sqlite3', 'cnchar-idiom', 'cnchar-data', 'pinyin-pro', 'chinese-lexicon'].filter((p) => {
    try {
      require.resolve(`${p}/package.json`, { paths: [TOOL_DIR] });
      return false;
    } catch {
      return true;
    }
  });
  if (missing.length) throw new Error(`packages not installed (${missing.join(', ')}): run npm ci --prefix ${path.relative(process.cwd(), TOOL_DIR) || '.'}`);
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  requirePackages();
  if (opts.help) {
    console.log(fs.readFileSync(__filename, 'utf8').split('\n').slice(2, 17).join('\n'));
    return 0;
  }
  const started = Date.now();
  const outDir = path.resolve(opts.out);
  fs.mkdirSync(path.join(outDir, 'chengyu'), { recursive: true });
  fs.mkdirSync(path.join(outDir, 'transcripts'), { recursive: true });
  fs.mkdirSync(path.join(outDir, 'fonts'), { recursive: true });
  const stamps = new Stamps(outDir);
  if (opts.force) stamps.data = {};
  const tmpDir = fs.mkdtempSync(path.join(os.tmpdir(), 'fablewick-content-'));
  const wanted = (s) => !opts.only || opts.only.includes(s);
  const missing = { art: [], sounds: [] };
  const failures = [];
  let built = 0;
  let stepNo = 0;
  const step = (name, text) => console.log(`[${++stepNo}/${STEPS.length}] ${name}: ${text}`);
  const manifest = readManifest();
  const stories = loadStories(STORIES_DIR);

  try {
    // 1. database
    if (wanted('database')) {
      const h = databaseInputs(stories);
      if (stamps.fresh('fablewick.db3', h)) step('database', 'up to date');
      else {
        step('database', 'building');
        const n = buildDatabase(outDir, stories, (t) => console.log(`      ${t}`));
        stamps.set('fablewick.db3', h);
        built++;
        console.log(`      fablewick.db3: ${n} idioms, ${stories.length} stories`);
      }
    } else stepNo++;

    // 2. strings (after the database: the puzzle idioms are checked in it)
    if (wanted('strings')) {
      const h = hash([stringsInputs(), stamps.data['fablewick.db3'] || '']);
      if (stamps.fresh('strings.plist', h)) step('strings', 'up to date');
      else {
        step('strings', 'building');
        const n = buildStrings(outDir, path.join(outDir, 'fablewick.db3'));
        stamps.set('strings.plist', h);
        built++;
        console.log(`      strings.plist: ${n} keys`);
      }
    } else stepNo++;

    // 3. recordings, each from its transcript
    if (wanted('recordings')) {
      const stale = stories.filter((s) => !stamps.fresh(`transcripts/${s.file}.txt`, transcriptInputs(s)));
      const unreadable = new Set();
      if (stale.length) {
        const { makeReader, idiomNames } = require('./lib/idioms');
        const reading = makeReader();
        const names = new Set(idiomNames());
        for (const s of stale) {
          const rel = `transcripts/${s.file}.txt`;
          try {
            writeAtomic(path.join(outDir, rel), storyTranscript(s, reading, names));
            stamps.data[rel] = transcriptInputs(s);
          } catch (err) {
            // A character the readings do not know: that story is not recorded.
            failures.push(`transcript of ${err.message}`);
            unreadable.add(s.file);
            fs.rmSync(path.join(outDir, rel), { force: true });
            delete stamps.data[rel];
          }
        }
        stamps.save();
      }
      const todo = [];
      const differ = [];
      for (const s of stories) {
        if (unreadable.has(s.file)) continue;
        const text = fileText(path.join(outDir, 'transcripts', `${s.file}.txt`));
        const committed = path.join(TRANSCRIPTS_DIR, `${s.file}.txt`);
        if (!fs.existsSync(committed) || fileText(committed) !== text) {
          if (!opts.updateTranscripts) {
            differ.push(s.file);
            continue;
          }
          fs.mkdirSync(TRANSCRIPTS_DIR, { recursive: true });
          writeAtomic(committed, text);
          console.log(`      wrote ${path.relative(process.cwd(), committed)}`);
        }
        const rel = `chengyu/${s.file}.mp3`;
        const h = recordingInputs(text);
        if (!stamps.fresh(rel, h)) todo.push({ s, text, rel, h });
      }
      if (differ.length) {
        const where = path.relative(process.cwd(), TRANSCRIPTS_DIR);
        failures.push(
          `the transcripts of ${differ.length} stories are not the ones in ${where}/ (${differ.slice(0, 5).join(', ')}${differ.length > 5 ? ', …' : ''}): ` +
            `compare them with ${path.relative(process.cwd(), path.join(outDir, 'transcripts'))}/ and run build.js with --update-transcripts when the change is right`,
        );
      }
      step('recordings', `${todo.length} of ${stories.length} to record${stale.length ? ` (${stale.length} transcripts read again)` : ''}`);
      let done = 0;
      const failed = await pool(todo, LANES, async ({ s, text, rel, h }) => {
        await buildRecording(s, text, path.join(outDir, rel), tmpDir);
        stamps.set(rel, h);
        built++;
        console.log(`      ${++done}/${todo.length} ${rel}`);
      });
      for (const f of failed) failures.push(`recording ${f.item.rel}: ${f.error.message}`);
      // A story that was renamed or removed leaves no recording or transcript behind.
      const current = new Set(stories.flatMap((s) => [`chengyu/${s.file}.mp3`, `transcripts/${s.file}.txt`]));
      for (const rel of Object.keys(stamps.data)) {
        if (/^(?:chengyu|transcripts)\//.test(rel) && !current.has(rel)) {
          fs.rmSync(path.join(outDir, rel), { force: true });
          delete stamps.data[rel];
          stamps.save();
          console.log(`      removed ${rel} (no such story any more)`);
        }
      }
      const orphans = fs.existsSync(TRANSCRIPTS_DIR) ? fs.readdirSync(TRANSCRIPTS_DIR).filter((n) => n.endsWith('.txt') && !current.has(`transcripts/${n}`)) : [];
      for (const n of orphans) {
        if (opts.updateTranscripts) {
          fs.rmSync(path.join(TRANSCRIPTS_DIR, n));
          console.log(`      removed ${path.relative(process.cwd(), path.join(TRANSCRIPTS_DIR, n))} (no such story any more)`);
        } else failures.push(`${path.relative(process.cwd(), path.join(TRANSCRIPTS_DIR, n))} belongs to no story (--update-transcripts removes it)`);
      }
    } else stepNo++;

    // 4. images
    if (wanted('images')) {
      const pngs = manifest.filter((n) => n.endsWith('.png'));
      const todo = [];
      for (const png of pngs) {
        const base = png.slice(0, -4);
        const svg = path.join(ART_DIR, `${base}.svg`);
        if (!fs.existsSync(svg)) {
          missing.art.push(`content/art/${base}.svg`);
          continue;
        }
        const h = hash(['img-1', hashFile(svg)]);
        if (!stamps.fresh(png, h)) todo.push({ png, svg, h });
      }
      step('images', `${todo.length} of ${pngs.length} to render${missing.art.length ? `, ${missing.art.length} without art` : ''}`);
      let done = 0;
      const failed = await pool(todo, LANES, async ({ png, svg, h }) => {
        await buildImage(svg, path.join(outDir, png));
        stamps.set(png, h);
        built++;
        if (++done % 20 === 0 || done === todo.length) console.log(`      ${done}/${todo.length} rendered`);
      });
      for (const f of failed) failures.push(`image ${f.item.png}: ${f.error.message}`);
      // Every image's size, read from its header: the app draws a placeholder of that size where
      // an image cannot be read on the device, so that what it shows keeps its place.
      const sizes = pngs
        .filter((png) => fs.existsSync(path.join(outDir, png)))
        .map((png) => {
          const head = fs.readFileSync(path.join(outDir, png)).subarray(0, 24);
          return `${png} ${head.readUInt32BE(16)} ${head.readUInt32BE(20)}\n`;
        })
        .join('');
      const sizesFile = path.join(outDir, IMAGE_SIZES);
      if (!fs.existsSync(sizesFile) || fs.readFileSync(sizesFile, 'utf8') !== sizes) {
        writeAtomic(sizesFile, sizes);
        built++;
      }
    } else stepNo++;

    // 5. sounds
    if (wanted('sounds')) {
      const mp3s = manifest.filter((n) => n.endsWith('.mp3'));
      const recipeFile = path.join(TOOL_DIR, 'sounds.js');
      if (!fs.existsSync(recipeFile)) {
        missing.sounds.push(...mp3s);
        step('sounds', `no sound recipes yet (${path.relative(REPO, recipeFile)})`);
      } else {
        const sounds = require(recipeFile);
        const recipe = hashFile(recipeFile);
        const todo = [];
        for (const name of mp3s) {
          if (!sounds.names.includes(name)) missing.sounds.push(name);
          else {
            const h = hash(['snd-1', recipe, name]);
            if (!stamps.fresh(name, h)) todo.push({ name, h });
          }
        }
        step('sounds', `${todo.length} of ${mp3s.length} to make${missing.sounds.length ? `, ${missing.sounds.length} without a recipe` : ''}`);
        let done = 0;
        for (const { name, h } of todo) {
          const soundTmp = fs.mkdtempSync(path.join(tmpDir, 'snd-'));
          try {
            await sounds.build(name, path.join(outDir, name), soundTmp);
            stamps.set(name, h);
            built++;
            console.log(`      ${++done}/${todo.length} ${name}`);
          } catch (err) {
            failures.push(`sound ${name}: ${err.message}`);
          }
        }
      }
    } else stepNo++;

    // 6. fonts
    if (wanted('fonts')) {
      const { stdout } = await run('fc-match', ['-f', '%{file}', 'Noto Sans CJK SC']);
      const font = stdout.trim();
      if (!font || !fs.existsSync(font)) failures.push('font: fc-match found no file for Noto Sans CJK SC (install fonts-noto-cjk)');
      else {
        const rel = `fonts/${path.basename(font)}`;
        const h = hash(['font-1', font, hashFile(font)]);
        if (stamps.fresh(rel, h)) step('fonts', 'up to date');
        else {
          step('fonts', `copying ${font}`);
          copyAtomic(font, path.join(outDir, rel));
          stamps.set(rel, h);
          built++;
        }
      }
    } else stepNo++;

    // 7. settings
    if (wanted('settings')) {
      if (!fs.existsSync(SETTINGS)) step('settings', 'content/settings.plist not there yet: skipped');
      else {
        const h = hash(['set-1', hashFile(SETTINGS)]);
        if (stamps.fresh('settings.plist', h)) step('settings', 'up to date');
        else {
          step('settings', 'copying content/settings.plist');
          copyAtomic(SETTINGS, path.join(outDir, 'settings.plist'));
          stamps.set('settings.plist', h);
          built++;
        }
      }
    } else stepNo++;
  } finally {
    fs.rmSync(tmpDir, { recursive: true, force: true });
  }

  const secs = ((Date.now() - started) / 1000).toFixed(1);
  if (missing.art.length) console.log(`missing art (${missing.art.length}):\n  ${missing.art.join('\n  ')}`);
  if (missing.sounds.length) console.log(`missing sounds (${missing.sounds.length}):\n  ${missing.sounds.join('\n  ')}`);
  if (failures.length) {
    console.error(`content: ${failures.length} output(s) failed:\n  ${failures.join('\n  ')}`);
    return 1;
  }
  console.log(built ? `content: ${built} output(s) built in ${secs} s into ${outDir}` : `content: nothing to do, everything up to date (${secs} s)`);
  return 0;
}

if (require.main === module) {
  main().then(
    (code) => process.exit(code),
    (err) => {
      console.error(`content: build failed: ${err.message}`);
      process.exit(1);
    },
  );
}

module.exports = { buildDatabase, buildStrings, uiTexts, storyTranscript, STORIES_DIR, TRANSCRIPTS_DIR };
