'use strict';
// Small shared helpers: child processes without a shell, a two-lane work
// pool, hashing, atomic writes, locating the project's folders.

const { execFile } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

const TOOL_DIR = path.join(__dirname, '..');
const REPO = path.join(TOOL_DIR, '..', '..');

// Runs a program with an argument vector (never through a shell).
// Resolves with { stdout, stderr }; rejects with the program's stderr.
function run(file, args, options = {}) {
  return new Promise((resolve, reject) => {
    execFile(file, args, { maxBuffer: 64 * 1024 * 1024, encoding: options.encoding || 'utf8', ...options }, (err, stdout, stderr) => {
      if (err) {
        const why = (stderr && String(stderr).trim()) || err.message;
        reject(new Error(`${file} ${args.slice(0, 3).join(' ')}…: ${why}`));
        return;
      }
      resolve({ stdout, stderr });
    });
  });
}

// Runs task(item, index) for every item with at most `lanes` at once.
// Every task runs even when one fails; the failures are returned.
async function pool(items, lanes, task) {
  const failures = [];
  let next = 0;
  async function lane() {
    while (next < items.length) {
      const i = next++;
      try {
        await task(items[i], i);
      } catch (err) {
        failures.push({ item: items[i], error: err });
      }
    }
  }
  await Promise.all(Array.from({ length: Math.min(lanes, items.length) }, lane));
  return failures;
}

function hash(parts) {
  const h = crypto.createHash('sha256');
  for (const p of parts) {
    h.update(typeof p === 'string' || Buffer.isBuffer(p) ? p : JSON.stringify(p));
    h.update('\0');
  }
  return h.digest('hex');
}

function hashFile(file) {
  return crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');
}

// Writes through a temporary file in the same folder, then renames, so a
// reader never sees a half-written file under the final name.
function writeAtomic(file, data) {
  const tmp = `${file}.tmp-${process.pid}`;
  fs.writeFileSync(tmp, data);
  fs.renameSync(tmp, file);
}

function copyAtomic(from, to) {
  const tmp = `${to}.tmp-${process.pid}`;
  fs.copyFileSync(from, tmp);
  fs.renameSync(tmp, to);
}

// The list of every file the screens load, kept with the content sources;
// FABLEWICK_MANIFEST points elsewhere (the compiler's tests use a small one).
function manifestPath() {
  const file = process.env.FABLEWICK_MANIFEST || path.join(REPO, 'content', 'asset-manifest.txt');
  if (!fs.existsSync(file)) throw new Error(`asset manifest not found (looked at ${file})`);
  return file;
}

function readManifest(file = manifestPath()) {
  return fs
    .readFileSync(file, 'utf8')
    .split('\n')
    .map((l) => l.replace(/#.*/, '').trim())
    .filter((l) => l);
}

module.exports = { run, pool, hash, hashFile, writeAtomic, copyAtomic, manifestPath, readManifest, TOOL_DIR, REPO };
