'use strict';
// Shared pieces of the menu, hub, dictionary, story and form screens:
// buttons, panels, paper backgrounds, clouds, hills and small icons.
const L = require('./art1_lib');
const { C, SERIF, SANS, f, roundRectPts, ellipsePts, jitter, inkRing, brushStroke, resample, linGrad, radGrad, text, textShadowed, smoothClosed, smoothOpen, rng } = L;

// Fill colours of the button families: [top, bottom, lettering].
const TONES = {
  red: [C.redLight, C.red, C.paper],
  jade: [C.jadeLight, C.jade, C.paper],
  gold: [C.goldLight, C.gold, C.ink],
  sky: [C.skyLight, C.sky, C.ink],
  paper: [C.paper, C.paper2, C.ink],
  ink: [C.ink2, C.ink, C.paper],
};

// A rounded body with an ink shadow, gradient fill, highlight and brushed
// outline, filling the box (x, y, w, h). Returns { defs, body }.
function roundBody(x, y, w, h, r, { tone = 'paper', top, bottom, sw = 4, seed = 1, shadow = 3, jit = 0.6, highlight = true, sx = 1, sy = 1, glow = false } = {}) {
  const t = TONES[tone] || TONES.paper;
  const g = linGrad([[0, top || t[0]], [1, bottom || t[1]]]);
  const pts = jitter(roundRectPts(x, y, w, h - shadow, r), seed, jit);
  let body = '';
  if (shadow) body += `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + shadow]))}" fill="${C.ink}" fill-opacity="0.22"/>`;
  body += `<path d="${smoothClosed(pts)}" fill="${g.url}"/>`;
  // pressed look: a gold glow just inside the outline, so the image keeps its size
  if (glow) body += inkRing(jitter(roundRectPts(x + sw * 1.1, y + sw * 1.1, w - sw * 2.2, h - shadow - sw * 2.2, Math.max(2, r - sw)), seed + 4, jit * 0.5), sw * 1.1, seed + 5, { color: '#FFE9A8', opacity: 0.95, sx, sy });
  if (highlight) {
    const hi = roundRectPts(x + sw * 1.6 * sx, y + sw * 1.4 * sy, w - sw * 3.2 * sx, (h - shadow) * 0.42, Math.max(2, r * 0.7));
    body += `<path d="${smoothClosed(hi)}" fill="#FFFFFF" fill-opacity="0.16"/>`;
  }
  body += inkRing(pts, sw, seed + 3, { sx, sy, vary: 0.22 });
  return { defs: [g.def], body };
}

// A labelled button of w x h. Icons: 'play', 'back', 'exit', 'search', 'check', 'cross'.
function button(w, h, label, { tone = 'paper', size, icon, seed = 1, sw = 4, glow = false, lighten = false, family = SERIF } = {}) {
  const m = Math.ceil(sw / 2 + 2);
  const t = TONES[tone];
  const top = lighten ? mix(t[0], '#FFFFFF', 0.15) : undefined;
  const bottom = lighten ? mix(t[1], '#FFFFFF', 0.1) : undefined;
  const b = roundBody(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) * 0.32, { tone, top, bottom, sw, seed, glow });
  const cy = m + (h - 2 * m - 3) / 2;
  size = size || Math.round((h - 2 * m) * 0.5);
  const fill = t[2];
  const lightText = fill === C.paper;
  let body = b.body;
  let tx = w / 2;
  if (icon) {
    const isz = size * 0.8;
    const gap = size * 0.25;
    const tw = label ? label.length * size : 0;
    const total = isz + (label ? gap + tw : 0);
    const ix = w / 2 - total / 2 + isz / 2;
    body += iconShape(icon, ix, cy, isz, fill, lightText);
    tx = ix + isz / 2 + gap + tw / 2;
  }
  if (label) body += lightText ? textShadowed(tx, cy, label, { size, fill, family }) : text(tx, cy, label, { size, fill, family });
  return { defs: b.defs, body };
}

function mix(a, b, k) {
  const pa = [1, 3, 5].map(i => parseInt(a.substr(i, 2), 16));
  const pb = [1, 3, 5].map(i => parseInt(b.substr(i, 2), 16));
  return '#' + pa.map((v, i) => Math.round(v + (pb[i] - v) * k).toString(16).padStart(2, '0')).join('').toUpperCase();
}

// Small icons centred on (cx, cy) with size s.
function iconShape(kind, cx, cy, s, fill, shadowed = true) {
  const h = s / 2;
  let d = '';
  switch (kind) {
    case 'play': d = `<path d="M${f(cx - h * 0.7)},${f(cy - h)} L${f(cx + h)},${f(cy)} L${f(cx - h * 0.7)},${f(cy + h)} Z" fill="${fill}" stroke="${fill}" stroke-width="${f(s * 0.08)}" stroke-linejoin="round"/>`; break;
    case 'back': d = `<path d="M${f(cx + h)},${f(cy - h * 0.28)} L${f(cx - h * 0.05)},${f(cy - h * 0.28)} L${f(cx - h * 0.05)},${f(cy - h * 0.8)} L${f(cx - h)},${f(cy)} L${f(cx - h * 0.05)},${f(cy + h * 0.8)} L${f(cx - h * 0.05)},${f(cy + h * 0.28)} L${f(cx + h)},${f(cy + h * 0.28)} Z" fill="${fill}" stroke="${fill}" stroke-width="${f(s * 0.08)}" stroke-linejoin="round"/>`; break;
    case 'exit': d = `<path d="M${f(cx + h * 0.2)},${f(cy - h)} L${f(cx - h * 0.9)},${f(cy - h)} L${f(cx - h * 0.9)},${f(cy + h)} L${f(cx + h * 0.2)},${f(cy + h)}" fill="none" stroke="${fill}" stroke-width="${f(s * 0.14)}" stroke-linejoin="round" stroke-linecap="round"/>` +
      `<path d="M${f(cx - h * 0.35)},${f(cy)} L${f(cx + h * 0.95)},${f(cy)} M${f(cx + h * 0.5)},${f(cy - h * 0.45)} L${f(cx + h * 0.95)},${f(cy)} L${f(cx + h * 0.5)},${f(cy + h * 0.45)}" fill="none" stroke="${fill}" stroke-width="${f(s * 0.14)}" stroke-linejoin="round" stroke-linecap="round"/>`; break;
    case 'search': d = `<circle cx="${f(cx - h * 0.18)}" cy="${f(cy - h * 0.18)}" r="${f(h * 0.58)}" fill="none" stroke="${fill}" stroke-width="${f(s * 0.15)}"/>` +
      `<path d="M${f(cx + h * 0.25)},${f(cy + h * 0.25)} L${f(cx + h * 0.9)},${f(cy + h * 0.9)}" stroke="${fill}" stroke-width="${f(s * 0.2)}" stroke-linecap="round"/>`; break;
    case 'check': d = `<path d="M${f(cx - h * 0.85)},${f(cy)} L${f(cx - h * 0.25)},${f(cy + h * 0.6)} L${f(cx + h * 0.9)},${f(cy - h * 0.65)}" fill="none" stroke="${fill}" stroke-width="${f(s * 0.17)}" stroke-linecap="round" stroke-linejoin="round"/>`; break;
    case 'cross': d = `<path d="M${f(cx - h * 0.7)},${f(cy - h * 0.7)} L${f(cx + h * 0.7)},${f(cy + h * 0.7)} M${f(cx + h * 0.7)},${f(cy - h * 0.7)} L${f(cx - h * 0.7)},${f(cy + h * 0.7)}" stroke="${fill}" stroke-width="${f(s * 0.17)}" stroke-linecap="round"/>`; break;
    default: throw new Error('unknown icon ' + kind);
  }
  if (!shadowed) return d;
  const sh = d.replace(new RegExp(fill, 'g'), C.ink);
  return `<g transform="translate(1,2)" opacity="0.35">${sh}</g>` + d;
}

// Auspicious cloud: overlapping puffs outlined in ink (ink discs first, then
// the paper discs on top, so only the outer outline stays visible) with a curl.
function cloud(cx, cy, s, seed, { fill = C.paper, line = C.ink2, sw = 3, opacity = 1 } = {}) {
  const r = rng(seed);
  const puffs = [];
  const n = 4 + Math.floor(r() * 2);
  for (let i = 0; i < n; i++) {
    const u = i / (n - 1) - 0.5;
    puffs.push([cx + u * s * 1.6, cy - Math.cos(u * Math.PI) * s * 0.32 + (r() - 0.5) * s * 0.08, s * (0.3 + 0.22 * Math.cos(u * Math.PI)) * (0.9 + r() * 0.2)]);
  }
  let out = `<g opacity="${opacity}">`;
  out += puffs.map(([x, y, rr]) => `<circle cx="${f(x)}" cy="${f(y)}" r="${f(rr + sw)}" fill="${line}"/>`).join('');
  out += `<rect x="${f(cx - s * 0.95 - sw)}" y="${f(cy)}" width="${f(s * 1.9 + 2 * sw)}" height="${f(s * 0.12 + sw)}" rx="${f(s * 0.06 + sw / 2)}" fill="${line}"/>`;
  out += puffs.map(([x, y, rr]) => `<circle cx="${f(x)}" cy="${f(y)}" r="${f(rr)}" fill="${fill}"/>`).join('');
  out += `<rect x="${f(cx - s * 0.95)}" y="${f(cy - s * 0.1)}" width="${f(s * 1.9)}" height="${f(s * 0.22)}" rx="${f(s * 0.06)}" fill="${fill}"/>`;
  // curl in the biggest puff
  const big = puffs[Math.floor(n / 2)];
  const cr = big[2] * 0.45;
  out += `<path d="M${f(big[0] - cr)},${f(big[1] + cr * 0.2)} A${f(cr)},${f(cr)} 0 1 1 ${f(big[0] + cr * 0.3)},${f(big[1] + cr * 0.8)} A${f(cr * 0.5)},${f(cr * 0.5)} 0 1 1 ${f(big[0] + cr * 0.1)},${f(big[1] - cr * 0.1)}" fill="none" stroke="${line}" stroke-width="${f(sw * 0.8)}" stroke-linecap="round"/>`;
  return out + '</g>';
}

// A ridge of hills from x0 to x1 whose tops wander around yTop, filled down to yBottom.
function hills(x0, x1, yTop, yBottom, amp, seed, { fill = C.jade, opacity = 0.4, fade = true, line = false, peaks = 3 } = {}) {
  const r = rng(seed);
  const pts = [];
  const n = 48;
  const ph = [r() * 6, r() * 6, r() * 6];
  for (let i = 0; i <= n; i++) {
    const t = i / n;
    const y = yTop - amp * (0.6 * Math.pow(Math.abs(Math.sin(Math.PI * peaks * t + ph[0])), 1.6) + 0.3 * Math.sin(Math.PI * peaks * 2.3 * t + ph[1]) + 0.15 * Math.sin(Math.PI * 9 * t + ph[2]));
    pts.push([x0 + (x1 - x0) * t, y]);
  }
  let defs = [];
  let paint = fill;
  if (fade) {
    const g = linGrad([[0, fill, opacity], [1, fill, opacity * 0.25]]);
    defs.push(g.def); paint = g.url;
  }
  const d = smoothOpen(pts) + ` L${f(x1)},${f(yBottom)} L${f(x0)},${f(yBottom)} Z`;
  let body = `<path d="${d}" fill="${paint}"${fade ? '' : ` fill-opacity="${opacity}"`}/>`;
  if (line) body += brushStroke(pts, line, seed + 9, { color: C.ink, opacity: 0.35, taper: 0.1 });
  return { defs, body };
}

// Warm rice paper: gradient, faint fibres and a soft ink vignette.
function paperBase(w, h, seed, { top = C.paper, bottom = C.paper2, fibres = 140, vignette = 0.16 } = {}) {
  const g = linGrad([[0, top], [1, bottom]]);
  const v = radGrad([[0.55, C.ink2, 0], [1, C.ink2, vignette]], { r: 0.75 });
  const r = rng(seed);
  let fb = '';
  for (let i = 0; i < fibres; i++) {
    const x = r() * w, y = r() * h, a = r() * Math.PI, l = 6 + r() * 18;
    const x2 = x + Math.cos(a) * l, y2 = y + Math.sin(a) * l;
    const mx = (x + x2) / 2 + (r() - 0.5) * 6, my = (y + y2) / 2 + (r() - 0.5) * 6;
    fb += `M${f(x)},${f(y)} Q${f(mx)},${f(my)} ${f(x2)},${f(y2)} `;
  }
  const body = `<rect width="${w}" height="${h}" fill="${g.url}"/>` +
    `<path d="${fb}" fill="none" stroke="${C.ink2}" stroke-opacity="0.07" stroke-width="1"/>` +
    `<rect width="${w}" height="${h}" fill="${v.url}"/>`;
  return { defs: [g.def, v.def], body };
}

// A brushed double frame just inside the screen edge.
function screenFrame(w, h, seed, { inset = 10, color = C.ink2 } = {}) {
  const outer = jitter(roundRectPts(inset, inset, w - 2 * inset, h - 2 * inset, 18, 8), seed, 0.8);
  const inner = jitter(roundRectPts(inset + 7, inset + 7, w - 2 * inset - 14, h - 2 * inset - 14, 13, 8), seed + 1, 0.6);
  return inkRing(outer, 3.5, seed + 2, { color, opacity: 0.75 }) + inkRing(inner, 1.4, seed + 3, { color: C.gold, opacity: 0.8 });
}

// Corner ornament: a small angular fret in gold and ink, mirrored per corner.
function cornerFrets(w, h, inset, s, { color = C.gold, sw = 3, opacity = 0.9 } = {}) {
  const one = `M0,${s} L0,0 L${s},0 M${s * 0.35},${s * 0.7} L${s * 0.35},${s * 0.35} L${s * 0.7},${s * 0.35}`;
  const tr = (x, y, sx, sy) => `<path d="${one}" transform="translate(${f(x)},${f(y)}) scale(${sx},${sy})" fill="none" stroke="${color}" stroke-width="${sw}" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="${opacity}"/>`;
  return tr(inset, inset, 1, 1) + tr(w - inset, inset, -1, 1) + tr(inset, h - inset, 1, -1) + tr(w - inset, h - inset, -1, -1);
}

// A seal stamp: a vermilion rounded square with paper lettering.
function seal(cx, cy, s, chars, { rot = 0, seed = 5, size } = {}) {
  const pts = jitter(roundRectPts(cx - s / 2, cy - s / 2, s, s, s * 0.14), seed, 0.8);
  let out = `<g transform="rotate(${rot},${f(cx)},${f(cy)})"><path d="${smoothClosed(pts)}" fill="${C.red}"/>`;
  out += inkRing(jitter(roundRectPts(cx - s / 2 + s * 0.08, cy - s / 2 + s * 0.08, s * 0.84, s * 0.84, s * 0.1), seed + 1, 0.5), s * 0.04, seed + 2, { color: C.paper, opacity: 0.9 });
  if (chars.length === 1) out += text(cx, cy, chars, { size: size || s * 0.62, fill: C.paper });
  else if (chars.length === 2) { out += text(cx, cy - s * 0.2, chars[0], { size: size || s * 0.36, fill: C.paper }) + text(cx, cy + s * 0.2, chars[1], { size: size || s * 0.36, fill: C.paper }); }
  else if (chars.length === 4) {
    const z = size || s * 0.33;
    out += text(cx + s * 0.19, cy - s * 0.19, chars[0], { size: z, fill: C.paper }) + text(cx + s * 0.19, cy + s * 0.19, chars[1], { size: z, fill: C.paper }) +
      text(cx - s * 0.19, cy - s * 0.19, chars[2], { size: z, fill: C.paper }) + text(cx - s * 0.19, cy + s * 0.19, chars[3], { size: z, fill: C.paper });
  }
  return out + '</g>';
}

// Pine-less little trees / grass tufts along a hill line for the picture-book feel.
function tufts(y, x0, x1, n, seed, { color = C.jadeDark, opacity = 0.5, size = 10 } = {}) {
  const r = rng(seed);
  let out = '';
  for (let i = 0; i < n; i++) {
    const x = x0 + (x1 - x0) * (i + r() * 0.8) / n;
    const s = size * (0.7 + r() * 0.6);
    out += `<path d="M${f(x - s * 0.5)},${f(y)} Q${f(x - s * 0.2)},${f(y - s * 0.6)} ${f(x - s * 0.35)},${f(y - s * 1.1)} M${f(x)},${f(y)} Q${f(x + s * 0.05)},${f(y - s * 0.8)} ${f(x + s * 0.1)},${f(y - s * 1.5)} M${f(x + s * 0.5)},${f(y)} Q${f(x + s * 0.3)},${f(y - s * 0.6)} ${f(x + s * 0.55)},${f(y - s)}" fill="none" stroke="${color}" stroke-opacity="${opacity}" stroke-width="2" stroke-linecap="round"/>`;
  }
  return out;
}

// A flight of small ink birds.
function birds(x, y, n, seed, { s = 8, opacity = 0.55 } = {}) {
  const r = rng(seed);
  let out = '';
  for (let i = 0; i < n; i++) {
    const bx = x + i * s * 2.4 + r() * s, by = y + (r() - 0.5) * s * 2.5 + i * s * 0.4;
    const k = s * (0.7 + r() * 0.5);
    out += `<path d="M${f(bx - k)},${f(by)} Q${f(bx - k * 0.4)},${f(by - k * 0.6)} ${f(bx)},${f(by)} Q${f(bx + k * 0.4)},${f(by - k * 0.6)} ${f(bx + k)},${f(by)}" fill="none" stroke="${C.ink}" stroke-opacity="${opacity}" stroke-width="2" stroke-linecap="round"/>`;
  }
  return out;
}

module.exports = { TONES, roundBody, button, iconShape, cloud, hills, paperBase, screenFrame, cornerFrets, seal, tufts, birds, mix };
