'use strict';
// Feature hub: a painted gate framing the list of the three features.
module.exports = function ({ file, L, P }) {
  const { C, f, text, textShadowed, roundRectPts, jitter, inkRing, brushStroke, smoothClosed, smoothOpen, linGrad, radGrad, rng, resample } = L;

  // Background: roof and title plaque above the list (the list covers
  // 190..690 from the top), pillars at the very edges, steps below.
  file('gatebg', 480, 800, () => {
    const base = P.paperBase(480, 800, 21, { top: '#F3E6CB', bottom: C.paper });
    const sky = linGrad([[0, C.sky, 0.5], [1, C.sky, 0]]);
    const roof = linGrad([[0, C.jadeDark], [1, '#23443B']]);
    const pillar = linGrad([[0, C.redDark], [0.45, C.redLight], [1, C.redDark]], { x1: 0, y1: 0, x2: 1, y2: 0 });
    const lintel = linGrad([[0, C.redLight], [1, C.red]]);
    const step = linGrad([[0, C.paper2], [1, '#E2CDA5']]);
    // sweeping eaves: a curved band rising at both ends
    const eave = [[0, 58], [40, 74], [120, 88], [240, 92], [360, 88], [440, 74], [480, 58]];
    const roofPath = smoothOpen(eave) + ' L480,0 L0,0 Z';
    // tile ridges run down to the eave; round tile ends sit along it
    let tiles = '', ends = '';
    const eaveY = (x) => 58 + 34 * Math.pow(Math.sin(Math.PI * x / 480), 0.6);
    for (let x = 12; x < 480; x += 24) {
      const yb = eaveY(x);
      tiles += `M${f(x + (x - 240) * 0.08)},0 Q${f(x + (x - 240) * 0.03)},${f(yb * 0.6)} ${f(x)},${f(yb - 4)} `;
      ends += `<circle cx="${f(x)}" cy="${f(yb + 1)}" r="8" fill="${C.jadeLight}" stroke="${C.ink}" stroke-width="2.5"/><circle cx="${f(x)}" cy="${f(yb + 1)}" r="3" fill="${C.jadeDark}"/>`;
    }
    const plaque = P.roundBody(126, 104, 228, 68, 12, { tone: 'red', sw: 4, seed: 24, shadow: 4 });
    let steps = '';
    for (let i = 0; i < 3; i++) {
      const y = 712 + i * 30, inset = 70 - i * 30;
      steps += `<rect x="${inset}" y="${y}" width="${480 - 2 * inset}" height="32" rx="4" fill="${step.url}"/>`;
      steps += brushStroke(resample([[inset + 4, y + 1], [480 - inset - 4, y + 1]], 8), 3, 300 + i, { color: C.ink2, opacity: 0.55, taper: 0.08 });
    }
    return [base,
      { defs: [sky.def, roof.def, pillar.def, lintel.def, step.def], body: `<rect y="90" width="480" height="260" fill="${sky.url}"/>` },
      P.cloud(92, 196, 34, 5, { opacity: 0.6 }), P.cloud(396, 178, 28, 12, { opacity: 0.6 }),
      P.hills(0, 480, 700, 800, 26, 44, { fill: C.jade, opacity: 0.35, peaks: 1.4 }),
      steps,
      // pillars, kept within 26 px of the edges so the list entries stay clear
      `<rect x="0" y="96" width="24" height="640" fill="${pillar.url}"/><rect x="456" y="96" width="24" height="640" fill="${pillar.url}"/>`,
      brushStroke(resample([[24, 100], [24, 732]], 10), 3, 61, { color: C.ink, taper: 0.03 }),
      brushStroke(resample([[456, 100], [456, 732]], 10), 3, 62, { color: C.ink, taper: 0.03 }),
      `<rect x="0" y="720" width="32" height="22" fill="${C.ink2}"/><rect x="448" y="720" width="32" height="22" fill="${C.ink2}"/>`,
      // lintel
      `<rect x="0" y="84" width="480" height="22" fill="${lintel.url}"/>`,
      brushStroke(resample([[0, 106], [480, 106]], 10), 3, 63, { color: C.ink, taper: 0.02 }),
      `<path d="M0,95 L480,95" stroke="${C.gold}" stroke-width="2" stroke-dasharray="10 6"/>`,
      // roof
      `<path d="${roofPath}" fill="${roof.url}"/>`,
      `<path d="${tiles}" fill="none" stroke="${C.jadeLight}" stroke-opacity="0.5" stroke-width="4" stroke-linecap="round"/>`,
      brushStroke(resample(eave, 8), 6, 64, { color: C.ink, taper: 0.04 }),
      ends,
      // title plaque hanging from the lintel
      `<path d="M190,104 L190,108 M290,104 L290,108" stroke="${C.gold}" stroke-width="4"/>`,
      plaque,
      inkRing(jitter(roundRectPts(134, 111, 212, 52, 8), 25, 0.4), 2, 26, { color: C.goldLight, opacity: 0.9 }),
      textShadowed(240, 136, '成语故事乐园', { size: 30, fill: C.paper, spacing: 1 })];
  });

  // Hub entries, shown at 0.7 inside the list: 600 x 300 becomes 420 x 210.
  const entries = [
    { name: 'gatebg_1', title: '成语故事', sub: '听故事 学成语', tone: 'red', art: 'book' },
    { name: 'gatebg_2', title: '成语词典', sub: '查读音 知出处', tone: 'jade', art: 'dict' },
    { name: 'gatebg_3', title: '成语闯关', sub: '七十关 等你来', tone: 'gold', art: 'tiles' },
  ];
  const TC = { red: [C.red, C.redDark, C.redLight], jade: [C.jade, C.jadeDark, C.jadeLight], gold: [C.gold, C.goldDark, C.goldLight] };
  entries.forEach((e, i) => file(e.name, 600, 300, () => {
    const [main, dark, light] = TC[e.tone];
    const body = P.roundBody(6, 6, 588, 288, 40, { tone: 'paper', top: '#FBF4E4', bottom: C.paper2, sw: 7, seed: 80 + i, shadow: 7 });
    const disc = radGrad([[0, P.mix(light, '#FFFFFF', 0.55)], [1, P.mix(main, C.paper, 0.45)]], { r: 0.55 });
    const ring = jitter(L.ellipsePts(150, 146, 112, 112, 100), 90 + i, 1.2);
    let art = '';
    if (e.art === 'book') {
      // an open story book with a note rising from it
      const pg = linGrad([[0, '#FFFDF6'], [1, C.paper2]]);
      disc.extra = pg.def;
      art = `<path d="M150,196 C120,176 84,176 60,186 L60,112 C84,100 122,102 150,122 Z" fill="${pg.url}" stroke="${C.ink}" stroke-width="5" stroke-linejoin="round"/>` +
        `<path d="M150,196 C180,176 216,176 240,186 L240,112 C216,100 178,102 150,122 Z" fill="${pg.url}" stroke="${C.ink}" stroke-width="5" stroke-linejoin="round"/>` +
        [0, 1, 2].map(k => `<path d="M74,${128 + k * 16} C96,${120 + k * 16} 118,${122 + k * 16} 138,${134 + k * 16}" fill="none" stroke="${C.ink2}" stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>` +
          `<path d="M226,${128 + k * 16} C204,${120 + k * 16} 182,${122 + k * 16} 162,${134 + k * 16}" fill="none" stroke="${C.ink2}" stroke-opacity="0.5" stroke-width="3" stroke-linecap="round"/>`).join('') +
        `<path d="M168,92 L168,50 L198,42 L198,80" fill="none" stroke="${C.red}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"/>` +
        `<ellipse cx="160" cy="93" rx="11" ry="8" fill="${C.red}"/><ellipse cx="190" cy="81" rx="11" ry="8" fill="${C.red}"/>`;
    } else if (e.art === 'dict') {
      // a thick bound dictionary with a seal on its cover and a brush beside it
      const cov = linGrad([[0, C.jadeLight], [1, C.jadeDark]]);
      disc.extra = cov.def;
      art = `<rect x="86" y="62" width="120" height="154" rx="10" fill="${C.paper}" stroke="${C.ink}" stroke-width="5"/>` +
        `<rect x="76" y="54" width="118" height="156" rx="10" fill="${cov.url}" stroke="${C.ink}" stroke-width="5"/>` +
        [80, 112, 144, 176].map(y => `<path d="M84,${y} L96,${y}" stroke="${C.paper}" stroke-width="3"/>`).join('') +
        `<rect x="112" y="74" width="60" height="104" rx="4" fill="${C.paper}" stroke="${C.ink}" stroke-width="3"/>` +
        text(142, 102, '成语', { size: 24, fill: C.ink }) + text(142, 146, '词典', { size: 24, fill: C.ink }) +
        brushStroke(resample([[236, 62], [214, 200]], 6), 9, 95, { color: C.ink2, taper: 0.06 }) +
        `<path d="M212,196 Q206,222 216,232 Q226,220 218,196 Z" fill="${C.ink}"/>`;
    } else {
      // four character tiles being put together
      const tiles = [['成', 96, 96, -6], ['语', 176, 92, 5], ['闯', 98, 176, 4], ['关', 188, 186, -8]];
      art = tiles.map(([ch, x, y, r], k) => {
        const b = P.roundBody(x - 34, y - 34, 68, 68, 12, { tone: k === 3 ? 'red' : 'paper', sw: 4, seed: 120 + k, shadow: 4 });
        disc.extra = (disc.extra || '') + b.defs.join('');
        return `<g transform="rotate(${r},${x},${y})">${b.body}${text(x, y - 2, ch, { size: 40, fill: k === 3 ? C.paper : C.ink })}</g>`;
      }).join('');
    }
    return [body,
      { defs: [disc.def, disc.extra || ''], body: `<circle cx="150" cy="146" r="112" fill="${disc.url}"/>` },
      inkRing(ring, 4, 100 + i, { color: dark, opacity: 0.8 }),
      art,
      text(434, 120, e.title, { size: 66, fill: C.ink }),
      `<path d="M300,168 L568,168" stroke="${main}" stroke-width="3" stroke-opacity="0.7"/>`,
      text(434, 206, e.sub, { size: 32, fill: dark, bold: true }),
      P.seal(548, 58, 42, e.tone === 'red' ? '听' : e.tone === 'jade' ? '查' : '玩', { rot: 6, seed: 130 + i })];
  }));

  file('btn_fallback', 88, 50, () => [P.button(88, 50, '返回', { tone: 'paper', icon: 'back', sw: 3.5, seed: 140 })]);
  // The back button of the dictionary and story screens (shown at 0.85 to 1).
  file('btn_fallback4', 84, 52, () => [P.button(84, 52, '返回', { tone: 'jade', icon: 'back', size: 21, sw: 3.5, seed: 141 })]);
};
