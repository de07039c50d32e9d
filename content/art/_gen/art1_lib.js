'use strict';
// Drawing helpers for the paper-and-ink look: seeded jitter so every run
// writes the same SVG text, variable-width ink outlines, lettering, icons.

const C = {
  paper: '#F6ECD6', paper2: '#EFDFBE', ink: '#2B2118', ink2: '#4A3A2C',
  red: '#B8322A', jade: '#3E7D6B', gold: '#C99A2E', sky: '#9CC3C9',
  redDark: '#8E2620', jadeDark: '#2C5E50', goldDark: '#9C7420', skyDark: '#6F9CA3',
  redLight: '#D4574C', jadeLight: '#5C9C88', goldLight: '#E2BD5C', skyLight: '#C4DEE0',
};
const SERIF = "Noto Serif CJK SC";
const SANS = "Noto Sans CJK SC";

function rng(seed) {
  let a = seed >>> 0;
  return function () {
    a = (a + 0x6D2B79F5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const f = (n) => (Math.round(n * 100) / 100).toString();

// Smooth low-frequency wobble along a closed contour, t in [0, 1).
function wobble(seed, amp) {
  const r = rng(seed);
  const waves = [];
  for (let i = 0; i < 4; i++) waves.push({ k: 2 + Math.floor(r() * 7), p: r() * Math.PI * 2, a: amp * (0.35 + r() * 0.65) / (i + 1) });
  return (t) => waves.reduce((s, w) => s + w.a * Math.sin(2 * Math.PI * w.k * t + w.p), 0);
}

// Points around a rounded rectangle, evenly spaced, clockwise from the top edge.
function roundRectPts(x, y, w, h, r, step = 6) {
  r = Math.min(r, w / 2, h / 2);
  const pts = [];
  const seg = [];
  const straight = (x0, y0, x1, y1) => seg.push({ len: Math.hypot(x1 - x0, y1 - y0), at: (u) => [x0 + (x1 - x0) * u, y0 + (y1 - y0) * u] });
  const arc = (cx, cy, a0) => seg.push({ len: Math.PI * r / 2, at: (u) => { const a = a0 + u * Math.PI / 2; return [cx + r * Math.cos(a), cy + r * Math.sin(a)]; } });
  straight(x + r, y, x + w - r, y); arc(x + w - r, y + r, -Math.PI / 2);
  straight(x + w, y + r, x + w, y + h - r); arc(x + w - r, y + h - r, 0);
  straight(x + w - r, y + h, x + r, y + h); arc(x + r, y + h - r, Math.PI / 2);
  straight(x, y + h - r, x, y + r); arc(x + r, y + r, Math.PI);
  const total = seg.reduce((s, g) => s + g.len, 0);
  const n = Math.max(24, Math.round(total / step));
  let si = 0, acc = 0;
  for (let i = 0; i < n; i++) {
    const d = (i / n) * total;
    while (si < seg.length - 1 && d > acc + seg[si].len) { acc += seg[si].len; si++; }
    const u = seg[si].len > 0 ? (d - acc) / seg[si].len : 0;
    pts.push(seg[si].at(Math.min(1, Math.max(0, u))));
  }
  return pts;
}

function ellipsePts(cx, cy, rx, ry, n = 96) {
  const pts = [];
  for (let i = 0; i < n; i++) { const a = -Math.PI / 2 + (i / n) * Math.PI * 2; pts.push([cx + rx * Math.cos(a), cy + ry * Math.sin(a)]); }
  return pts;
}

function normals(pts) {
  const n = pts.length;
  return pts.map((p, i) => {
    const a = pts[(i - 1 + n) % n], b = pts[(i + 1) % n];
    const dx = b[0] - a[0], dy = b[1] - a[1];
    const l = Math.hypot(dx, dy) || 1;
    return [dy / l, -dx / l]; // outward for clockwise contours in screen space
  });
}

// Closed Catmull-Rom spline through the points, as an SVG path.
function smoothClosed(pts) {
  const n = pts.length;
  let d = `M${f(pts[0][0])},${f(pts[0][1])}`;
  for (let i = 0; i < n; i++) {
    const p0 = pts[(i - 1 + n) % n], p1 = pts[i], p2 = pts[(i + 1) % n], p3 = pts[(i + 2) % n];
    const c1 = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2 = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    d += `C${f(c1[0])},${f(c1[1])} ${f(c2[0])},${f(c2[1])} ${f(p2[0])},${f(p2[1])}`;
  }
  return d + 'Z';
}

function smoothOpen(pts) {
  const n = pts.length;
  let d = `M${f(pts[0][0])},${f(pts[0][1])}`;
  for (let i = 0; i < n - 1; i++) {
    const p0 = pts[Math.max(0, i - 1)], p1 = pts[i], p2 = pts[i + 1], p3 = pts[Math.min(n - 1, i + 2)];
    const c1 = [p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6];
    const c2 = [p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6];
    d += `C${f(c1[0])},${f(c1[1])} ${f(c2[0])},${f(c2[1])} ${f(p2[0])},${f(p2[1])}`;
  }
  return d;
}

// A contour displaced by a wobble: the hand-drawn body of a shape.
function jitter(pts, seed, amp) {
  const w = wobble(seed, amp);
  const nn = normals(pts);
  return pts.map((p, i) => { const d = w(i / pts.length); return [p[0] + nn[i][0] * d, p[1] + nn[i][1] * d]; });
}

// Variable-width ink outline along a closed contour: a filled ring between
// two offset contours, so the line swells and thins like a brush.
function inkRing(pts, width, seed, { color = C.ink, opacity = 1, vary = 0.35, sx = 1, sy = 1 } = {}) {
  const w = wobble(seed + 17, vary);
  const nn = normals(pts);
  const outer = [], inner = [];
  pts.forEach((p, i) => {
    const k = width * (1 + w(i / pts.length)) / 2;
    outer.push([p[0] + nn[i][0] * k * sx, p[1] + nn[i][1] * k * sy]);
    inner.push([p[0] - nn[i][0] * k * sx, p[1] - nn[i][1] * k * sy]);
  });
  inner.reverse();
  return `<path d="${smoothClosed(outer)} ${smoothClosed(inner)}" fill="${color}" fill-rule="evenodd"${opacity < 1 ? ` fill-opacity="${opacity}"` : ''}/>`;
}

// A brushed stroke along an open polyline, tapering at both ends.
function brushStroke(pts, width, seed, { color = C.ink, opacity = 1, taper = 0.25 } = {}) {
  const n = pts.length;
  const w = wobble(seed, 0.3);
  const left = [], right = [];
  for (let i = 0; i < n; i++) {
    const a = pts[Math.max(0, i - 1)], b = pts[Math.min(n - 1, i + 1)];
    const dx = b[0] - a[0], dy = b[1] - a[1];
    const l = Math.hypot(dx, dy) || 1;
    const t = i / (n - 1);
    const end = Math.min(1, Math.min(t, 1 - t) / taper);
    const k = width * (0.15 + 0.85 * Math.sqrt(end)) * (1 + w(t)) / 2;
    left.push([pts[i][0] + dy / l * k, pts[i][1] - dx / l * k]);
    right.push([pts[i][0] - dy / l * k, pts[i][1] + dx / l * k]);
  }
  const all = left.concat(right.reverse());
  return `<path d="${smoothClosed(all)}" fill="${color}"${opacity < 1 ? ` fill-opacity="${opacity}"` : ''}/>`;
}

function resample(pts, step = 5) {
  const out = [];
  for (let i = 0; i < pts.length - 1; i++) {
    const [x0, y0] = pts[i], [x1, y1] = pts[i + 1];
    const n = Math.max(1, Math.round(Math.hypot(x1 - x0, y1 - y0) / step));
    for (let k = 0; k < n; k++) out.push([x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n]);
  }
  out.push(pts[pts.length - 1]);
  return out;
}

let gradId = 0;
function resetIds() { gradId = 0; }
function linGrad(stops, { x1 = 0, y1 = 0, x2 = 0, y2 = 1 } = {}) {
  const id = `g${++gradId}`;
  const s = stops.map(([o, c, a]) => `<stop offset="${o}" stop-color="${c}"${a !== undefined ? ` stop-opacity="${a}"` : ''}/>`).join('');
  return { id, def: `<linearGradient id="${id}" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}">${s}</linearGradient>`, url: `url(#${id})` };
}
function radGrad(stops, { cx = 0.5, cy = 0.5, r = 0.5, fx, fy } = {}) {
  const id = `g${++gradId}`;
  const s = stops.map(([o, c, a]) => `<stop offset="${o}" stop-color="${c}"${a !== undefined ? ` stop-opacity="${a}"` : ''}/>`).join('');
  return { id, def: `<radialGradient id="${id}" cx="${cx}" cy="${cy}" r="${r}"${fx !== undefined ? ` fx="${fx}" fy="${fy}"` : ''}>${s}</radialGradient>`, url: `url(#${id})` };
}

function esc(s) { return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }

// Lettering centred on (x, y). CJK glyphs sit about 0.36 em above the baseline's centre.
function text(x, y, str, { size = 32, family = SERIF, bold = true, fill = C.ink, anchor = 'middle', opacity = 1, spacing = 0, stroke, strokeWidth = 0 } = {}) {
  const extra = (stroke ? ` stroke="${stroke}" stroke-width="${strokeWidth}" stroke-linejoin="round" paint-order="stroke"` : '') + (spacing ? ` letter-spacing="${spacing}"` : '') + (opacity < 1 ? ` fill-opacity="${opacity}"` : '');
  return `<text x="${f(x)}" y="${f(y + size * 0.36)}" font-family="${family}" font-weight="${bold ? 'bold' : 'normal'}" font-size="${size}" text-anchor="${anchor}" fill="${fill}"${extra}>${esc(str)}</text>`;
}

// Lettering with a soft ink shadow below it, for light text on coloured fills.
function textShadowed(x, y, str, opts = {}) {
  const sh = Object.assign({}, opts, { fill: C.ink, opacity: 0.35, stroke: undefined });
  return text(x + 1, y + 2, str, sh) + text(x, y, str, opts);
}

function svg(w, h, body, defs = []) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${w}" height="${h}" viewBox="0 0 ${w} ${h}">\n` +
    (defs.length ? `<defs>${defs.join('')}</defs>\n` : '') + body + '\n</svg>\n';
}

module.exports = { C, SERIF, SANS, rng, f, wobble, roundRectPts, ellipsePts, normals, smoothClosed, smoothOpen, jitter, inkRing, brushStroke, resample, linGrad, radGrad, resetIds, text, textShadowed, svg, esc };
