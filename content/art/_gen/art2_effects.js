'use strict';
// Frame series: the sparkle on a found tile, a bigger burst, drifting fog.
// Every frame of a series has the same canvas and centre; frame n is the
// n-th moment of the motion, so the series plays smoothly.
module.exports = function ({ file, L, H }) {
  const { C, f, radGrad } = L;

  // Sparkle, 120 x 120 shown at 0.9 (108 px) over a 70 x 72 tile; seven
  // frames of 0.15 s. The last frame stays until the sprite goes, so it is
  // almost spent.
  const SPARK = 7;
  for (let i = 1; i <= SPARK; i++) {
    file(`eff4_${i}`, 120, 120, () => {
      const t = (i - 1) / (SPARK - 1);
      const ease = 1 - Math.pow(1 - t, 2);
      const cx = 60, cy = 60;
      const out = [];
      const glow = radGrad([[0, '#FFFDF2', 0.95], [0.45, C.goldLight, 0.6], [1, C.goldLight, 0]]);
      const core = 14 + 26 * ease;
      out.push({ defs: [glow.def], body: `<circle cx="${cx}" cy="${cy}" r="${f(core)}" fill="${glow.url}" opacity="${f(Math.pow(1 - t, 1.3))}"/>` });
      const ring = 16 + 38 * ease;
      out.push(`<circle cx="${cx}" cy="${cy}" r="${f(ring)}" fill="none" stroke="${C.gold}" stroke-width="${f(1 + 4 * (1 - t))}" stroke-opacity="${f(0.9 * (1 - t))}"/>`);
      const fade = t < 0.6 ? 1 : 1 - (t - 0.6) / 0.4 * 0.85;
      for (let k = 0; k < 8; k++) {
        const a = (k * 45 + 12 * t) * Math.PI / 180;
        const big = k % 2 === 0;
        const d = (big ? 14 : 10) + (big ? 40 : 30) * ease;
        const s = (big ? 13 : 8) * (0.45 + 0.75 * Math.sin(Math.PI * (0.2 + 0.7 * t)));
        const x = cx + d * Math.cos(a), y = cy + d * Math.sin(a);
        out.push(H.star4(x + 1, y + 1.5, s, C.ink, 0.2 * fade));
        out.push(H.star4(x, y, s, big ? C.gold : '#FFF6D8', fade));
        out.push(H.star4(x, y, s * 0.45, '#FFFFFF', fade));
      }
      // Small vermilion dots between the stars, thrown a little further.
      for (let k = 0; k < 8; k++) {
        const a = (k * 45 + 22.5 - 8 * t) * Math.PI / 180;
        const d = 8 + 46 * ease;
        out.push(`<circle cx="${f(cx + d * Math.cos(a))}" cy="${f(cy + d * Math.sin(a))}" r="${f(2.6 * (1 - 0.5 * t))}" fill="${C.red}" fill-opacity="${f(0.85 * fade)}"/>`);
      }
      return out;
    });
  }

  // Burst, 160 x 160, three frames: a hot core, opening petals, a spent ring.
  const BOOM = 3;
  for (let i = 1; i <= BOOM; i++) {
    file(`bigboom_${i}`, 160, 160, () => {
      const t = (i - 1) / (BOOM - 1);
      const cx = 80, cy = 80;
      const out = [];
      const glow = radGrad([[0, '#FFFDF2', 1], [0.4, C.goldLight, 0.85], [0.75, C.red, 0.5], [1, C.red, 0]]);
      out.push({ defs: [glow.def], body: `<circle cx="${cx}" cy="${cy}" r="${f(28 + 40 * t)}" fill="${glow.url}" opacity="${f(1 - 0.7 * t)}"/>` });
      const n = 12;
      for (let k = 0; k < n; k++) {
        const a = (k / n) * Math.PI * 2 + t * 0.2;
        const r0 = 12 + 40 * t, r1 = 34 + 40 * t;
        const w = (k % 2 ? 5 : 8) * (1 - 0.5 * t);
        const x0 = cx + r0 * Math.cos(a), y0 = cy + r0 * Math.sin(a);
        const x1 = cx + r1 * Math.cos(a), y1 = cy + r1 * Math.sin(a);
        out.push(`<path d="M${f(x0)},${f(y0)} L${f(x1)},${f(y1)}" stroke="${k % 2 ? C.red : C.gold}" stroke-width="${f(w)}" stroke-linecap="round" stroke-opacity="${f(1 - 0.6 * t)}"/>`);
        if (t > 0) out.push(`<circle cx="${f(cx + (r1 + 8) * Math.cos(a + 0.13))}" cy="${f(cy + (r1 + 8) * Math.sin(a + 0.13))}" r="${f(3 * (1.2 - t * 0.5))}" fill="${C.goldLight}" fill-opacity="${f(1 - 0.5 * t)}"/>`);
      }
      out.push(`<circle cx="${cx}" cy="${cy}" r="${f(20 + 52 * t)}" fill="none" stroke="${C.ink}" stroke-opacity="${f(0.18 * (1 - t * 0.6))}" stroke-width="${f(5 - 3 * t)}"/>`);
      return out;
    });
  }

  // Fog, 240 x 160, four frames: soft puffs that drift right and thin out.
  const FOG = 4;
  const puffs = [[72, 88, 50, 28], [122, 72, 56, 32], [168, 94, 44, 24], [104, 108, 60, 22], [150, 58, 36, 18]];
  for (let i = 1; i <= FOG; i++) {
    file(`fog_${i}`, 240, 160, () => {
      const t = (i - 1) / (FOG - 1);
      const out = [];
      const id = 'fogblur';
      out.push({ defs: [`<filter id="${id}" x="-30%" y="-40%" width="160%" height="180%"><feGaussianBlur stdDeviation="7"/></filter>`], body: '' });
      let g = `<g filter="url(#${id})" opacity="${f(0.85 - 0.35 * t)}">`;
      puffs.forEach(([x, y, rx, ry], k) => {
        const dx = (k % 2 ? 8 : 12) * t - 4;
        const grow = 1 + 0.12 * t;
        g += `<ellipse cx="${f(x + dx)}" cy="${f(y - 4 * t)}" rx="${f(rx * grow)}" ry="${f(ry * grow)}" fill="${k % 2 ? '#FFFFFF' : C.skyLight}"/>`;
      });
      out.push(g + '</g>');
      return out;
    });
  }
};
