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
  const build = () => spawnSync(process.execPath, [BUILD, '--out', fx.out], { env: fx.env, encoding: 'utf8' });

  const first = build();
  assert.strictEqual(first.status, 0, first.stderr);
  assert.match(first.stdout, /\[3\/7\] recordings: 2 of 2 to record/);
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

  fs.rmSync(path.join(fx.content, 'stories', 'hua_she_tian_zu.txt'));
  const third = build();
  assert.match(third.stdout, /database: building/);
  assert.match(third.stdout, /removed chengyu\/hua_she_tian_zu\.mp3/);
  assert.ok(!fs.existsSync(path.join(fx.out, 'chengyu', 'hua_she_tian_zu.mp3')));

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
