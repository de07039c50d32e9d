'use strict';
// Writes the SVG sources of the loading, menu, consent, hub, dictionary,
// story and form screens into content/art/. Run: node content/art/_gen/art1_gen.js
// Sizes follow the positions and base scales of each screen's layout, so
// that an image of w x h shown at scale s covers w*s x h*s design pixels.
const fs = require('fs');
const path = require('path');
const L = require('./art1_lib');
const P = require('./art1_parts');
const { C, SERIF, SANS, f, svg, text, textShadowed, roundRectPts, ellipsePts, jitter, inkRing, brushStroke, resample, smoothClosed, smoothOpen, linGrad, radGrad, rng } = L;

const ART = path.join(__dirname, '..');
const written = [];
// Builders reset gradient ids per file, so every piece must be built inside
// the callback that writes the file.
function file(name, w, h, build) {
  L.resetIds();
  const parts = build();
  const defs = [], body = [];
  for (const p of parts) {
    if (typeof p === 'string') body.push(p);
    else { defs.push(...(p.defs || [])); body.push(p.body); }
  }
  fs.writeFileSync(path.join(ART, name + '.svg'), svg(w, h, body.join('\n'), defs));
  written.push(name);
}

for (const section of ['menu', 'hub', 'dict', 'story', 'forms']) {
  const mod = path.join(__dirname, `art1_${section}.js`);
  if (fs.existsSync(mod)) require(mod)({ file, L, P });
}
if (process.argv.includes('--list')) console.log(written.map(n => `content/art/${n}.svg`).join('\n'));
else console.log(`art1: wrote ${written.length} SVG files`);
