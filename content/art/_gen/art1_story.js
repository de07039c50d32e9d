'use strict';
// Idiom stories: story list, story player and play mode settings.
module.exports = function ({ file, L, P }) {
  const { C, f, text, textShadowed, roundRectPts, jitter, inkRing, brushStroke, smoothClosed, smoothOpen, linGrad, radGrad, resample, rng } = L;

  // Images shown with unequal x and y scales are drawn in their on-screen
  // proportions (sw x sh) and stretched back to the image size w x h.
  const stretched = (w, h, sw, sh, parts) => {
    const defs = [], body = [];
    for (const p of parts) { if (typeof p === 'string') body.push(p); else { defs.push(...p.defs); body.push(p.body); } }
    return { defs, body: `<g transform="scale(${f(w / sw)},${f(h / sh)})">${body.join('')}</g>` };
  };
  const skyWash = (h, k = 0.5) => { const g = linGrad([[0, C.sky, k], [1, C.sky, 0]]); return { defs: [g.def], body: `<rect width="480" height="${h}" fill="${g.url}"/>` }; };

  // Bamboo stalks in faint ink wash, for the list background's corners.
  const bamboo = (x, y0, y1, seed, op = 0.22) => {
    const r = rng(seed);
    let out = brushStroke(resample([[x, y1], [x + 6, y0]], 10), 9, seed, { color: C.jadeDark, opacity: op, taper: 0.05 });
    for (let y = y1 - 60; y > y0 + 20; y -= 55 + r() * 20) {
      const xx = x + 6 * (y1 - y) / (y1 - y0);
      out += `<path d="M${f(xx - 6)},${f(y)} L${f(xx + 6)},${f(y)}" stroke="${C.jadeDark}" stroke-opacity="${op + 0.1}" stroke-width="3" stroke-linecap="round"/>`;
      const dir = r() > 0.5 ? 1 : -1;
      out += brushStroke(resample([[xx, y], [xx + dir * 22, y - 14], [xx + dir * 42, y - 12]], 4), 8, seed + y, { color: C.jade, opacity: op + 0.05, taper: 0.5 });
    }
    return out;
  };

  // Story list: search row in the top decoration (74..166), list 159..721,
  // bottom bar 736..784 with the count in white.
  file('game629_search_bg', 480, 800, () => [P.paperBase(480, 800, 101), skyWash(240, 0.45),
    P.cloud(380, 40, 30, 102, { opacity: 0.9 }),
    bamboo(24, 420, 800, 103), bamboo(452, 480, 800, 104), bamboo(430, 560, 800, 105, 0.16),
    P.hills(0, 480, 760, 800, 16, 106, { fill: C.jade, opacity: 0.3, peaks: 1.3 }),
    P.screenFrame(480, 800, 107)]);

  file('game629_search_topzhangshi', 480, 220, () => {
    const g = linGrad([[0, C.jadeLight], [1, C.jade]]);
    const pts = jitter(roundRectPts(6, 6, 468, 78, 20, 6), 110, 0.6);
    const inner = jitter(roundRectPts(14, 13, 452, 64, 14, 6), 111, 0.4);
    return [stretched(480, 220, 480, 92, [
      { defs: [g.def], body: `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.2"/><path d="${smoothClosed(pts)}" fill="${g.url}"/>` },
      inkRing(inner, 1.5, 112, { color: C.goldLight, opacity: 0.9 }),
      `<path d="M30,12 Q240,2 450,12" fill="none" stroke="#FFFFFF" stroke-opacity="0.25" stroke-width="3"/>`,
      inkRing(pts, 4, 113)])];
  });

  file('game629_search_editbox', 350, 60, () => {
    const g = linGrad([[0, '#FFFFFF'], [1, '#FBF6EA']]);
    const pts = jitter(roundRectPts(3, 3, 344, 54, 24, 5), 114, 0.35);
    return [{ defs: [g.def], body: `<path d="${smoothClosed(pts)}" fill="${g.url}"/>` +
      `<path d="M24,8.5 L326,8.5" stroke="${C.ink2}" stroke-opacity="0.12" stroke-width="3" stroke-linecap="round"/>` },
      inkRing(pts, 3, 115, { color: C.ink, vary: 0.2 })];
  });

  // Search button: 176 x 80 shown at 0.5 x 0.6 of the width (88 x 48).
  const sbtn = (name, lighten) => file(name, 176, 80, () => [stretched(176, 80, 88, 48, [P.button(88, 48, '搜索', { tone: 'red', size: 22, sw: 3.5, seed: 116, lighten, glow: lighten })])]);
  sbtn('game629_search_btn', false);
  sbtn('game629_search_btn_light', true);

  // List item: 500 x 110 shown at 0.925 x 0.7 (462 x 77). Plain centre; the
  // icon sits at 8 % and the title starts at 18 % of the width.
  const item = (name, light) => file(name, 500, 110, () => {
    const g = linGrad(light ? [[0, '#F8E3A8'], [1, '#EFCF7E']] : [[0, '#FFFCF3'], [1, '#F6EBD3']]);
    const pts = jitter(roundRectPts(3, 3, 456, 69, 14, 5), 117, 0.35);
    return [stretched(500, 110, 462.5, 77, [
      { defs: [g.def], body: `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 3]))}" fill="${C.ink}" fill-opacity="0.15"/><path d="${smoothClosed(pts)}" fill="${g.url}"/>` },
      `<path d="M66,14 L66,61" stroke="${light ? C.red : C.gold}" stroke-opacity="0.6" stroke-width="2" stroke-dasharray="4 4"/>`,
      `<path d="M432,30 L440,38 L432,46" fill="none" stroke="${light ? C.red : C.ink2}" stroke-opacity="0.7" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>`,
      inkRing(pts, 2.6, 118, { color: light ? C.ink : C.ink2, opacity: light ? 0.9 : 0.6, vary: 0.2 })])];
  });
  item('game629_search_listitembg', false);
  item('game629_search_listitembg_light', true);

  // Item icon, 100 x 100 at 0.45 (45 px): a vermilion seal with a play mark.
  file('game629_search_listitem_icon', 100, 100, () => {
    const g = radGrad([[0, C.redLight], [1, C.red]], { cx: 0.4, cy: 0.35, r: 0.7 });
    const ring = jitter(L.ellipsePts(50, 48, 42, 42, 80), 119, 0.6);
    return [{ defs: [g.def], body: `<circle cx="50" cy="52" r="42" fill="${C.ink}" fill-opacity="0.2"/><path d="${smoothClosed(ring)}" fill="${g.url}"/>` },
      `<circle cx="50" cy="48" r="32" fill="none" stroke="${C.paper}" stroke-opacity="0.6" stroke-width="2.5"/>`,
      P.iconShape('play', 54, 48, 34, C.paper, true),
      inkRing(ring, 5, 120, { vary: 0.15 })];
  });

  // Bottom bar: 480 x 160 at 0.8 x 0.3 (384 x 48); dark so the white count reads.
  file('game629_search_smallbg', 480, 160, () => {
    const g = linGrad([[0, C.ink2], [1, C.ink]]);
    const pts = jitter(roundRectPts(3, 3, 378, 40, 20, 5), 121, 0.4);
    return [stretched(480, 160, 384, 48, [
      { defs: [g.def], body: `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 3]))}" fill="${C.ink}" fill-opacity="0.22"/><path d="${smoothClosed(pts)}" fill="${g.url}"/>` },
      inkRing(jitter(roundRectPts(9, 8, 366, 30, 14, 5), 122, 0.3), 1.3, 123, { color: C.gold, opacity: 0.9 }),
      `<path d="M30,7 Q192,3 354,7" fill="none" stroke="#FFFFFF" stroke-opacity="0.18" stroke-width="3"/>`,
      inkRing(pts, 2.5, 124)])];
  });

  // Player background: a moonlit picture above (0..220), a sheet for the
  // title, reading and meaning (title at 340, meaning box 509..659), the
  // control panel image covers 648..792.
  file('game629_detail_bg', 480, 800, () => {
    const moon = radGrad([[0, '#FFF8E2'], [0.75, '#F8E6B4'], [1, C.goldLight]], { r: 0.5 });
    const lake = linGrad([[0, C.sky, 0.55], [1, C.sky, 0.15]]);
    const sheetG = linGrad([[0, '#FCF7EA'], [1, '#F6EBD2']]);
    const sheet = jitter(roundRectPts(28, 276, 424, 396, 18, 6), 131, 0.8);
    const bridge = resample([[196, 214], [230, 192], [270, 192], [304, 214]], 6);
    return [P.paperBase(480, 800, 130), skyWash(260, 0.6),
      { defs: [moon.def, lake.def, sheetG.def], body: `<circle cx="360" cy="86" r="46" fill="${moon.url}"/>` },
      inkRing(jitter(L.ellipsePts(360, 86, 46, 46, 80), 132, 0.6), 2.5, 133, { color: C.goldDark, opacity: 0.6 }),
      P.cloud(300, 108, 24, 134, { opacity: 0.85 }), P.cloud(70, 60, 32, 135, { opacity: 0.9 }),
      P.hills(0, 480, 168, 232, 44, 136, { fill: C.skyDark, opacity: 0.5, peaks: 2.4 }),
      P.hills(0, 480, 196, 232, 22, 137, { fill: C.jade, opacity: 0.6, peaks: 1.7, line: 3 }),
      `<rect y="214" width="480" height="40" fill="${lake.url}"/>`,
      brushStroke(bridge, 5, 138, { color: C.ink2, opacity: 0.8, taper: 0.1 }),
      `<path d="M206,214 L206,204 M230,214 L230,194 M270,214 L270,194 M294,214 L294,204" stroke="${C.ink2}" stroke-opacity="0.6" stroke-width="3"/>`,
      `<path d="M150,232 Q240,226 330,232 M110,244 Q240,238 370,244" fill="none" stroke="${C.paper}" stroke-opacity="0.6" stroke-width="2"/>`,
      P.birds(110, 120, 3, 139),
      `<path d="${smoothClosed(sheet.map(p => [p[0] + 2, p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.15"/><path d="${smoothClosed(sheet)}" fill="${sheetG.url}"/>`,
      inkRing(sheet, 3.5, 140, { color: C.ink2 }),
      inkRing(jitter(roundRectPts(36, 284, 408, 380, 12, 6), 141, 0.4), 1.3, 142, { color: C.gold }),
      P.cornerFrets(408, 380, 8, 14, { sw: 2 }).replace(/translate\(([\d.]+),([\d.]+)\)/g, (m, a, b) => `translate(${f(+a + 36)},${f(+b + 284)})`),
      `<path d="M140,372 L340,372" stroke="${C.red}" stroke-opacity="0.5" stroke-width="2" stroke-linecap="round"/>`,
      P.hills(0, 480, 780, 800, 8, 143, { fill: C.jade, opacity: 0.3, peaks: 1.2 }),
      P.screenFrame(480, 800, 144)];
  });

  // Control panel: 520 x 320 at 0.88 x 0.45 (458 x 144), with a socket for the disc.
  file('game629_detail_btn_bg', 520, 320, () => {
    const g = linGrad([[0, '#F3E4C2'], [1, '#E6D0A2']]);
    const sock = radGrad([[0.7, C.ink2, 0.35], [1, C.ink2, 0.05]], { r: 0.5 });
    const pts = jitter(roundRectPts(4, 4, 450, 134, 28, 6), 150, 0.6);
    return [stretched(520, 320, 458, 144, [
      { defs: [g.def, sock.def], body: `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.22"/><path d="${smoothClosed(pts)}" fill="${g.url}"/>` },
      inkRing(jitter(roundRectPts(13, 12, 432, 116, 20, 6), 151, 0.4), 1.5, 152, { color: C.gold }),
      `<circle cx="85" cy="72" r="68" fill="${sock.url}"/>`,
      `<path d="M168,104 L446,104" stroke="${C.ink2}" stroke-opacity="0.25" stroke-width="2"/>`,
      inkRing(pts, 4, 153)])];
  });

  // Disc, 320 x 320 at 0.4 (128 px); turns while a story plays.
  file('game629_detail_cd', 320, 320, () => {
    const g = radGrad([[0, '#4A3A2C'], [0.6, '#2B2118'], [1, '#1C150F']], { r: 0.5 });
    const lab = radGrad([[0, C.redLight], [1, C.red]], { r: 0.5 });
    const sheen = linGrad([[0, '#FFFFFF', 0], [0.5, '#FFFFFF', 0.16], [1, '#FFFFFF', 0]], { x1: 0, y1: 0, x2: 1, y2: 1 });
    let grooves = '';
    for (let r = 76; r < 146; r += 7) grooves += `<circle cx="160" cy="160" r="${r}" fill="none" stroke="${C.paper}" stroke-opacity="${r % 2 ? 0.08 : 0.13}" stroke-width="1.5"/>`;
    const rim = jitter(L.ellipsePts(160, 160, 152, 152, 140), 155, 0.8);
    return [{ defs: [g.def, lab.def, sheen.def], body: `<path d="${smoothClosed(rim)}" fill="${g.url}"/>` }, grooves,
      `<path d="M160,12 A148,148 0 0 1 308,160 L250,160 A90,90 0 0 0 160,70 Z" fill="${sheen.url}"/>`,
      `<circle cx="160" cy="160" r="64" fill="${lab.url}"/>`,
      `<circle cx="160" cy="160" r="56" fill="none" stroke="${C.goldLight}" stroke-width="3"/>`,
      text(160, 128, '成语', { size: 30, fill: C.paper }), text(160, 192, '故事', { size: 30, fill: C.paper }),
      `<circle cx="160" cy="160" r="11" fill="${C.paper}" stroke="${C.ink}" stroke-width="3"/>`,
      inkRing(rim, 6, 156, { color: C.ink })];
  });

  // Round transport buttons, 80 x 80 at 0.8 (64 px).
  const round = (name, tone, icon, seed) => file(name, 80, 80, () => {
    const t = P.TONES[tone];
    const g = linGrad([[0, t[0]], [1, t[1]]]);
    const ring = jitter(L.ellipsePts(40, 38, 34, 34, 80), seed, 0.2);
    let ic = '';
    const col = t[2], sh = col === C.paper;
    const tri = (x, dir, s) => `<path d="M${f(x - dir * s * 0.45)},${f(38 - s * 0.55)} L${f(x + dir * s * 0.55)},${f(38)} L${f(x - dir * s * 0.45)},${f(38 + s * 0.55)} Z" fill="${col}" stroke="${col}" stroke-width="3" stroke-linejoin="round"/>`;
    if (icon === 'play') ic = tri(43, 1, 30);
    else if (icon === 'pause') ic = `<rect x="27" y="24" width="9" height="28" rx="2.5" fill="${col}"/><rect x="44" y="24" width="9" height="28" rx="2.5" fill="${col}"/>`;
    else if (icon === 'next') ic = tri(34, 1, 22) + `<rect x="47" y="26" width="6" height="24" rx="2" fill="${col}"/>`;
    else if (icon === 'prev') ic = tri(46, -1, 22) + `<rect x="27" y="26" width="6" height="24" rx="2" fill="${col}"/>`;
    const shadowIc = sh ? `<g transform="translate(1,2)" opacity="0.35">${ic.replace(new RegExp(col, 'g'), C.ink)}</g>` : '';
    return [{ defs: [g.def], body: `<circle cx="40" cy="42" r="34" fill="${C.ink}" fill-opacity="0.22"/><path d="${smoothClosed(ring)}" fill="${g.url}"/>` },
      `<ellipse cx="40" cy="22" rx="22" ry="10" fill="#FFFFFF" fill-opacity="0.18"/>`,
      shadowIc + ic, inkRing(ring, 4, seed + 1, { vary: 0.15 })];
  });
  round('game629_detail_btn_play', 'red', 'play', 160);
  round('game629_detail_btn_pause', 'red', 'pause', 160);
  round('game629_detail_btn_prev', 'paper', 'prev', 162);
  round('game629_detail_btn_next', 'paper', 'next', 164);

  // Settings gear, 400 x 400 at 0.125 (50 px): lines drawn eight times thicker.
  file('game629_detail_btn_set', 400, 400, () => {
    const g = radGrad([[0, C.goldLight], [1, C.gold]], { cx: 0.4, cy: 0.35, r: 0.7 });
    const teeth = 8, ro = 176, ri = 138;
    const pts = [];
    for (let i = 0; i < teeth * 4; i++) {
      const a = (i / (teeth * 4)) * Math.PI * 2 - Math.PI / 2;
      const r = (i % 4 === 0 || i % 4 === 1) ? ro : ri;
      const a2 = a + ((i % 4 === 1 || i % 4 === 3) ? -0.06 : 0.06);
      pts.push([200 + r * Math.cos(a2), 196 + r * Math.sin(a2)]);
    }
    const d = 'M' + pts.map(p => `${f(p[0])},${f(p[1])}`).join(' L') + ' Z';
    return [{ defs: [g.def], body: `<path d="${d}" transform="translate(0,10)" fill="${C.ink}" fill-opacity="0.22" stroke="${C.ink}" stroke-opacity="0.22" stroke-width="24" stroke-linejoin="round"/>` +
      `<path d="${d}" fill="${g.url}" stroke="${C.ink}" stroke-width="24" stroke-linejoin="round"/>` },
      `<circle cx="200" cy="196" r="58" fill="${C.paper}" stroke="${C.ink}" stroke-width="24"/>`,
      `<circle cx="200" cy="196" r="96" fill="none" stroke="${C.goldDark}" stroke-opacity="0.6" stroke-width="10"/>`];
  });

  // Progress slider: track and progress 260 x 14, thumb 28 x 28.
  file('game629_sliderTrack', 260, 14, () => [`<rect x="1.5" y="2" width="257" height="10" rx="5" fill="#D8C39B" stroke="${C.ink2}" stroke-width="2"/>`,
    `<path d="M7,5 L253,5" stroke="${C.ink}" stroke-opacity="0.18" stroke-width="2" stroke-linecap="round"/>`]);
  file('game629_sliderProgress', 260, 14, () => {
    const g = linGrad([[0, C.redLight], [1, C.red]]);
    return [{ defs: [g.def], body: `<rect x="1.5" y="2" width="257" height="10" rx="5" fill="${g.url}" stroke="${C.ink}" stroke-width="2"/>` },
      `<path d="M7,5 L253,5" stroke="#FFFFFF" stroke-opacity="0.3" stroke-width="2" stroke-linecap="round"/>`];
  });
  file('game629_sliderThumb', 28, 28, () => {
    const g = radGrad([[0, '#F4D889'], [1, C.gold]], { cx: 0.4, cy: 0.35, r: 0.7 });
    return [{ defs: [g.def], body: `<circle cx="14" cy="15" r="11.5" fill="${C.ink}" fill-opacity="0.22"/><circle cx="14" cy="13.5" r="11" fill="${g.url}" stroke="${C.ink}" stroke-width="2.5"/>` },
      `<circle cx="14" cy="13.5" r="4" fill="${C.red}"/>`];
  });

  // Play mode settings: title at 240, radios at 368/448/528, buttons at 720.
  file('game629_playset_bg', 480, 800, () => {
    const sheetG = linGrad([[0, '#FCF7EA'], [1, '#F6EBD2']]);
    const sheet = jitter(roundRectPts(40, 180, 400, 410, 20, 6), 170, 0.8);
    return [P.paperBase(480, 800, 171), skyWash(260, 0.5),
      P.cloud(80, 80, 40, 172), P.cloud(400, 120, 32, 173, { opacity: 0.9 }),
      bamboo(20, 520, 800, 174), bamboo(456, 560, 800, 175),
      { defs: [sheetG.def], body: `<path d="${smoothClosed(sheet.map(p => [p[0] + 2, p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.15"/><path d="${smoothClosed(sheet)}" fill="${sheetG.url}"/>` },
      inkRing(sheet, 3.5, 176, { color: C.ink2 }),
      inkRing(jitter(roundRectPts(48, 188, 384, 394, 14, 6), 177, 0.4), 1.3, 178, { color: C.gold }),
      P.cornerFrets(384, 394, 8, 14, { sw: 2 }).replace(/translate\(([\d.]+),([\d.]+)\)/g, (m, a, b) => `translate(${f(+a + 48)},${f(+b + 188)})`),
      [408, 488].map(y => `<path d="M90,${y} L390,${y}" stroke="${C.ink2}" stroke-opacity="0.2" stroke-width="2" stroke-dasharray="6 6"/>`).join(''),
      P.hills(0, 480, 760, 800, 20, 179, { fill: C.jade, opacity: 0.4, peaks: 1.4 }),
      P.screenFrame(480, 800, 180)];
  });

  file('game629_playset_title', 480, 140, () => {
    const tail = (dir) => {
      const x0 = dir < 0 ? 56 : 424, x1 = dir < 0 ? 6 : 474, xi = dir < 0 ? 28 : 452;
      return `<path d="M${x0},40 L${x1},40 L${xi},74 L${x1},108 L${x0},108 Z" fill="${C.jadeDark}" stroke="${C.ink}" stroke-width="5" stroke-linejoin="round"/>`;
    };
    return [tail(-1) + tail(1), P.roundBody(44, 18, 392, 104, 20, { tone: 'jade', sw: 6, seed: 181, shadow: 6 }),
      inkRing(jitter(roundRectPts(58, 28, 364, 80, 12), 182, 0.4), 2.5, 183, { color: C.goldLight, opacity: 0.9 }),
      textShadowed(240, 66, '播放设置', { size: 66, fill: C.paper, spacing: 6 })];
  });

  // Radios 44 x 44 at 0.95 (42 px).
  const radio = (name, on) => file(name, 44, 44, () => [
    `<circle cx="22" cy="23.5" r="18" fill="${C.ink}" fill-opacity="0.18"/><circle cx="22" cy="21" r="18" fill="#FBF5E6"/>`,
    on ? `<circle cx="22" cy="21" r="12" fill="${C.jade}"/>` + P.iconShape('check', 22, 21, 15, C.paper, false) : '',
    inkRing(jitter(L.ellipsePts(22, 21, 18, 18, 60), 185, 0.2), 3.2, 186, { vary: 0.15 })]);
  radio('game629_playset_radio_off', false);
  radio('game629_playset_radio_on', true);

  // Buttons 240 x 96 at 0.75 (180 x 72).
  file('game629_playset_btn_cancel', 240, 96, () => [P.button(240, 96, '取消', { tone: 'paper', icon: 'cross', size: 42, sw: 5, seed: 187 })]);
  file('game629_playset_btn_ok', 240, 96, () => [P.button(240, 96, '确定', { tone: 'red', icon: 'check', size: 42, sw: 5, seed: 188 })]);
};
