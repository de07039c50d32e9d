'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const BUILD = path.join(__dirname, '..', 'build.js');

test('a second build with nothing changed does nothing', () => {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'content-build-'));
  const run = () => execFileSync(process.execPath, [BUILD, '--out', out, '--only', 'database,strings,settings'], { encoding: 'utf8' });
  const first = run();
  assert.match(first, /\[1\/7\] database: building/);
  assert.match(first, /strings\.plist: 2\d{3} keys/);
  const dbBytes = fs.readFileSync(path.join(out, 'fablewick.db3'));
  const second = run();
  assert.match(second, /database: up to date/);
  assert.match(second, /nothing to do/);
  // a lost output is rebuilt even though its stamp is there
  fs.rmSync(path.join(out, 'strings.plist'));
  assert.match(run(), /strings: building/);
  assert.ok(fs.readFileSync(path.join(out, 'fablewick.db3')).equals(dbBytes));
  assert.deepStrictEqual(fs.readdirSync(out).filter((f) => f.includes('.tmp-')), []);
  fs.rmSync(out, { recursive: true });
});

test('bad arguments are refused with the usage', () => {
  assert.throws(() => execFileSync(process.execPath, [BUILD], { stdio: 'pipe' }), /usage: build\.js --out DIR/);
  assert.throws(() => execFileSync(process.execPath, [BUILD, '--out', os.tmpdir(), '--only', 'nope'], { stdio: 'pipe' }), /unknown step nope/);
});
