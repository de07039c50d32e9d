'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const TOOL = path.join(__dirname, '..');
const REPO = path.join(TOOL, '..', '..');
const BUILD = path.join(TOOL, 'build.js');
const CHECK = path.join(TOOL, 'check.js');

// A small content tree: two stories, the real texts and puzzle list, one
// image, and a manifest naming just those.
function fixture() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'content-fixture-'));
  const content = path.join(root, 'content');
  for (const d of ['stories', 'strings', 'puzzle', 'art']) fs.mkdirSync(path.join(content, d), { recursive: true });
  fs.copyFileSync(path.join(REPO, 'content', 'strings', 'ui.json'), path.join(content, 'strings', 'ui.json'));
  fs.copyFileSync(path.join(REPO, 'content', 'puzzle', 'idioms.txt'), path.join(content, 'puzzle', 'idioms.txt'));
  const story = (file, title, body) => fs.writeFileSync(path.join(content, 'stories', `${file}.txt`), `title: ${title}\nsample: 这就是${title}。\n---\n${body}\n`);
  story('shou_zhu_dai_tu', '守株待兔', '从前有个农夫。');
  story('hua_she_tian_zu', '画蛇添足', '有人画蛇，又给蛇画脚。');
  fs.writeFileSync(path.join(content, 'art', 'ball.svg'), '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="24"><circle cx="16" cy="12" r="10" fill="#c33"/></svg>');
  const manifest = path.join(root, 'manifest.txt');
  fs.writeFileSync(manifest, 'ball.png\nmissing_art.png\nfablewick.db3\nstrings.plist\n');
  const env = { ...process.env, FABLEWICK_CONTENT_DIR: content, FABLEWICK_MANIFEST: manifest };
  return { root, content, out: path.join(root, 'assets'), env, story };
}

test('build, rebuild nothing, follow a removed story, refuse an unknown title', () => {
  const fx = fixture();
  const build = (...args) => spawnSync(process.execPath, [BUILD, '--out', fx.out, ...args], { env: fx.env, encoding: 'utf8' });

  // No transcripts committed yet: nothing is recorded until they are written.
  const unreviewed = build();
  assert.strictEqual(unreviewed.status, 1);
  assert.match(unreviewed.stderr, /the transcripts of 2 stories are not the ones in .*transcripts\/ \(hua_she_tian_zu, shou_zhu_dai_tu\)/);
  assert.ok(!fs.existsSync(path.join(fx.out, 'chengyu', 'shou_zhu_dai_tu.mp3')));
  const first = build('--update-transcripts');
  assert.strictEqual(first.status, 0, first.stderr);
  assert.match(first.stdout, /\[3\/7\] recordings: 2 of 2 to record/);
  const committed = fs.readFileSync(path.join(fx.content, 'transcripts', 'shou_zhu_dai_tu.txt'), 'utf8');
  assert.strictEqual(committed, '守株待兔\nshou3 zhu1 dai4 tu4\n\n从前有个农夫。\ncong2 qian2 you3 ge4 nong2 fu1.\n');
  assert.strictEqual(fs.readFileSync(path.join(fx.out, 'transcripts', 'shou_zhu_dai_tu.txt'), 'utf8'), committed);
  assert.match(first.stdout, /missing art \(1\):\n {2}content\/art\/missing_art\.svg/);
  for (const f of ['fablewick.db3', 'strings.plist', 'ball.png', 'chengyu/shou_zhu_dai_tu.mp3', 'chengyu/hua_she_tian_zu.mp3']) {
    assert.ok(fs.existsSync(path.join(fx.out, f)), f);
  }
  assert.strictEqual(fs.readFileSync(path.join(fx.out, 'image-sizes.txt'), 'utf8'), 'ball.png 32 24\n', 'each image at its size');
  const check = spawnSync(process.execPath, [CHECK, fx.out], { env: fx.env, encoding: 'utf8' });
  assert.match(check.stdout, /FAIL missing_art\.png: missing/);
  assert.match(check.stdout, /content: \d+ passed, 1 failed\n$/);
  assert.strictEqual(check.status, 1);

  const second = build();
  assert.match(second.stdout, /nothing to do/);

  // A changed story reads differently: refused until its transcript is
  // written, then only that story is recorded again.
  fx.story('shou_zhu_dai_tu', '守株待兔', '从前宋国有个农夫。');
  const changed = build();
  assert.strictEqual(changed.status, 1);
  assert.match(changed.stderr, /the transcripts of 1 stories .*\(shou_zhu_dai_tu\)/);
  const rerecorded = build('--update-transcripts');
  assert.strictEqual(rerecorded.status, 0, rerecorded.stderr);
  assert.match(rerecorded.stdout, /recordings: 1 of 2 to record\n/);

  fs.rmSync(path.join(fx.content, 'stories', 'hua_she_tian_zu.txt'));
  const third = build();
  assert.match(third.stdout, /database: building/);
  assert.match(third.stdout, /removed chengyu\/hua_she_tian_zu\.mp3/);
  assert.match(third.stderr, /content\/transcripts\/hua_she_tian_zu\.txt belongs to no story/);
  assert.match(build('--update-transcripts').stdout, /removed .*transcripts\/hua_she_tian_zu\.txt/);
  assert.ok(!fs.existsSync(path.join(fx.out, 'chengyu', 'hua_she_tian_zu.mp3')));

  // A character without a reading shifts every syllable after it: that story
  // alone is refused.
  fx.story('shou_zhu_dai_tu', '守株待兔', '从前有个农夫\u4dbf。');
  const unreadable = build('--update-transcripts');
  assert.strictEqual(unreadable.status, 1);
  assert.match(unreadable.stderr, /transcript of shou_zhu_dai_tu: "从前有个农夫\u4dbf。…" has 7 characters but 6 syllables/);
  assert.match(unreadable.stdout, /recordings: 0 of 1 to record/);
  fx.story('shou_zhu_dai_tu', '守株待兔', '从前宋国有个农夫。');

  fx.story('no_such', '并无此语', '正文。');
  const bad = build();
  assert.strictEqual(bad.status, 1);
  assert.match(bad.stderr, /no_such\.txt: title "并无此语" is not an idiom/);
  assert.deepStrictEqual(fs.readdirSync(fx.out).filter((f) => f.includes('.tmp-')), [], 'no temporary files left');
  fs.rmSync(fx.root, { recursive: true });
});

test('bad arguments are refused with the usage', () => {
  assert.throws(() => execFileSync(process.execPath, [BUILD], { stdio: 'pipe' }), /usage: build\.js --out DIR/);
  assert.throws(() => execFileSync(process.execPath, [BUILD, '--out', os.tmpdir(), '--only', 'nope'], { stdio: 'pipe' }), /unknown step nope/);
});
