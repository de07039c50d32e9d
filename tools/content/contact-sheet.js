#!/usr/bin/env node
'use strict';
// One picture of every image of the manifest, each labelled with its file
// name and size, for reviewing the art.
//
//   node tools/content/contact-sheet.js build/assets out.png
//
// Images are shown scaled into equal cells on a checkerboard, so
// transparent parts and edges are visible. Missing images are listed.

const fs = require('fs');
const os = require('os');
const path = require('path');
const { readManifest, run } = require('./lib/util');

async function main() {
  const [dir, out] = process.argv.slice(2);
  if (!dir || !out) {
    console.error('usage: contact-sheet.js ASSETS_DIR OUT.png');
    return 2;
  }
  const pngs = readManifest().filter((n) => n.endsWith('.png'));
  const present = pngs.filter((n) => fs.existsSync(path.join(dir, n)));
  const missing = pngs.filter((n) => !present.includes(n));
  if (!present.length) {
    console.error(`contact sheet: no images in ${dir}`);
    return 1;
  }
  const { stdout: font } = await run('fc-match', ['-f', '%{file}', 'DejaVu Sans']);
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'fablewick-sheet-'));
  try {
    const tile = path.join(tmp, 'checker.png');
    await run('convert', ['-size', '16x16', 'pattern:checkerboard', '-fill', '#bbbbbb', '-opaque', 'black', tile]);
    const args = ['-font', font.trim(), '-pointsize', '11', '-background', '#f4f4f4', '-texture', tile];
    for (const n of present) args.push('-label', `${n.replace(/\.png$/, '')}\n%wx%h`, path.join(dir, n));
    args.push('-tile', '10x', '-geometry', '150x150>+8+8', out);
    await run('montage', args);
  } finally {
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  console.log(`contact sheet: ${present.length} images in ${out}`);
  if (missing.length) console.log(`not built yet (${missing.length}): ${missing.join(', ')}`);
  return 0;
}

main().then(
  (code) => process.exit(code),
  (err) => {
    console.error(`contact sheet: ${err.message}`);
    process.exit(1);
  },
);
