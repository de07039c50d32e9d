'use strict';
// Writes the SVG sources of the idiom puzzle (level selection and puzzle
// screen), the shared effects (sparkle, burst, fog) and the shared small
// buttons, bars, result panels and icons into content/art/.
// Run: node content/art/_gen/art2_gen.js
//
// Sizes come from where the screens place each image and at which scale, so
// that an image of w x h shown at scale s covers w*s x h*s design pixels:
// level icons fit the 5-column grid (91 x 80 px cells, scale 0.9), tiles the
// 6 x 6 grid (77 x 80 px cells, scale 1), and so on (see each builder).
// The drawing helpers are shared with the other screens' art for one look.
const fs = require('fs');
const path = require('path');
const L = require('./art1_lib');
const P = require('./art1_parts');
const { C, SERIF, SANS, f, svg, text, textShadowed, roundRectPts, ellipsePts, jitter, inkRing, brushStroke, smoothClosed, smoothOpen, linGrad, radGrad, rng } = L;

const ART = path.join(__dirname, '..');
const written = [];

// Gradient ids restart per file, so every piece is built inside the
// callback that writes its file.
function file(name, w, h, build) {
  L.resetIds();
  const parts = [].concat(build());
  const defs = [], body = [];
  for (const p of parts) {
    if (!p) continue;
    if (typeof p === 'string') body.push(p);
    else { defs.push(...(p.defs || [])); body.push(p.body); }
  }
  fs.writeFileSync(path.join(ART, name + '.svg'), svg(w, h, body.join('\n'), defs));
  written.push(name);
}

// A panel: rounded body of a tone with a brushed outline and an inner gold line.
function panel(x, y, w, h, r, { tone = 'ink', top, bottom, seed = 1, sw = 4, inner = C.gold, innerOpacity = 0.8, shadow = 4 } = {}) {
  const b = P.roundBody(x, y, w, h, r, { tone, top, bottom, seed, sw, shadow, highlight: false });
  let body = b.body;
  if (inner) {
    const pts = jitter(roundRectPts(x + sw + 5, y + sw + 5, w - 2 * sw - 10, h - shadow - 2 * sw - 10, Math.max(3, r - 6)), seed + 11, 0.5);
    body += inkRing(pts, 1.8, seed + 12, { color: inner, opacity: innerOpacity });
  }
  return { defs: b.defs, body };
}

// A header ribbon with lettering, centred on (cx, cy).
function ribbon(cx, cy, w, h, label, { tone = 'red', size, seed = 3 } = {}) {
  const t = P.TONES[tone];
  const g = linGrad([[0, t[0]], [1, t[1]]]);
  const k = h * 0.35;
  const pts = [[cx - w / 2, cy - h / 2], [cx + w / 2, cy - h / 2], [cx + w / 2 - k, cy], [cx + w / 2, cy + h / 2], [cx - w / 2, cy + h / 2], [cx - w / 2 + k, cy]];
  const d = `M${pts.map((p) => `${f(p[0])},${f(p[1])}`).join(' L')} Z`;
  const sh = `M${pts.map((p) => `${f(p[0])},${f(p[1] + 3)}`).join(' L')} Z`;
  let body = `<path d="${sh}" fill="${C.ink}" fill-opacity="0.2"/><path d="${d}" fill="${g.url}" stroke="${C.ink}" stroke-width="3" stroke-linejoin="round"/>`;
  const s = size || Math.round(h * 0.58);
  body += t[2] === C.paper ? textShadowed(cx, cy, label, { size: s, fill: t[2], spacing: s * 0.15 }) : text(cx, cy, label, { size: s, fill: t[2], spacing: s * 0.15 });
  return { defs: [g.def], body };
}

// Four-pointed sparkle star centred on (cx, cy), radius r.
function star4(cx, cy, r, fill, opacity = 1, rot = 0) {
  const k = r * 0.28;
  const d = `M${f(cx)},${f(cy - r)} Q${f(cx + k * 0.35)},${f(cy - k * 0.35)} ${f(cx + r)},${f(cy)} Q${f(cx + k * 0.35)},${f(cy + k * 0.35)} ${f(cx)},${f(cy + r)} Q${f(cx - k * 0.35)},${f(cy + k * 0.35)} ${f(cx - r)},${f(cy)} Q${f(cx - k * 0.35)},${f(cy - k * 0.35)} ${f(cx)},${f(cy - r)} Z`;
  return `<path d="${d}" fill="${fill}"${opacity < 1 ? ` fill-opacity="${f(opacity)}"` : ''}${rot ? ` transform="rotate(${f(rot)},${f(cx)},${f(cy)})"` : ''}/>`;
}

// Five-pointed star with an ink outline.
function star5(cx, cy, r, fill, { sw = 3, inner = 0.45, line = C.ink } = {}) {
  const pts = [];
  for (let i = 0; i < 10; i++) {
    const a = -Math.PI / 2 + i * Math.PI / 5;
    const rr = i % 2 ? r * inner : r;
    pts.push(`${f(cx + rr * Math.cos(a))},${f(cy + rr * Math.sin(a))}`);
  }
  return `<path d="M${pts.join(' L')} Z" fill="${fill}" stroke="${line}" stroke-width="${sw}" stroke-linejoin="round"/>`;
}

// A gold coin with a square hole, centred on (cx, cy).
function coin(cx, cy, r) {
  const g = radGrad([[0, C.goldLight], [1, C.gold]], { cx: 0.4, cy: 0.35, r: 0.7 });
  const h = r * 0.32;
  const body = `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}" fill="${g.url}" stroke="${C.ink}" stroke-width="${f(Math.max(1.5, r * 0.12))}"/>` +
    `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r * 0.72)}" fill="none" stroke="${C.goldDark}" stroke-width="${f(Math.max(1, r * 0.08))}"/>` +
    `<rect x="${f(cx - h)}" y="${f(cy - h)}" width="${f(2 * h)}" height="${f(2 * h)}" fill="${C.ink2}" stroke="${C.ink}" stroke-width="${f(Math.max(1, r * 0.06))}"/>`;
  return { defs: [g.def], body };
}

// An hourglass icon centred on (cx, cy), height s.
function hourglass(cx, cy, s, { sand = C.gold, frame = C.ink, glass = C.paper } = {}) {
  const h = s / 2, w = s * 0.32;
  const sw = Math.max(1.5, s * 0.07);
  return `<path d="M${f(cx - w)},${f(cy - h * 0.8)} L${f(cx + w)},${f(cy - h * 0.8)} Q${f(cx + w)},${f(cy - h * 0.15)} ${f(cx + w * 0.12)},${f(cy)} Q${f(cx + w)},${f(cy + h * 0.15)} ${f(cx + w)},${f(cy + h * 0.8)} L${f(cx - w)},${f(cy + h * 0.8)} Q${f(cx - w)},${f(cy + h * 0.15)} ${f(cx - w * 0.12)},${f(cy)} Q${f(cx - w)},${f(cy - h * 0.15)} ${f(cx - w)},${f(cy - h * 0.8)} Z" fill="${glass}" stroke="${frame}" stroke-width="${f(sw)}" stroke-linejoin="round"/>` +
    `<path d="M${f(cx - w * 0.6)},${f(cy - h * 0.45)} L${f(cx + w * 0.6)},${f(cy - h * 0.45)} L${f(cx)},${f(cy - h * 0.05)} Z" fill="${sand}"/>` +
    `<path d="M${f(cx - w * 0.75)},${f(cy + h * 0.72)} Q${f(cx)},${f(cy + h * 0.25)} ${f(cx + w * 0.75)},${f(cy + h * 0.72)} Z" fill="${sand}"/>` +
    `<rect x="${f(cx - w * 1.35)}" y="${f(cy - h)}" width="${f(w * 2.7)}" height="${f(h * 0.22)}" rx="${f(h * 0.08)}" fill="${C.ink2}" stroke="${frame}" stroke-width="${f(sw * 0.7)}"/>` +
    `<rect x="${f(cx - w * 1.35)}" y="${f(cy + h * 0.78)}" width="${f(w * 2.7)}" height="${f(h * 0.22)}" rx="${f(h * 0.08)}" fill="${C.ink2}" stroke="${frame}" stroke-width="${f(sw * 0.7)}"/>`;
}

for (const section of ['puzzle', 'effects', 'shared']) {
  require(path.join(__dirname, `art2_${section}.js`))({ file, L, P, H: { panel, ribbon, star4, star5, coin, hourglass } });
}
console.log(`art2: wrote ${written.length} SVG files`);
