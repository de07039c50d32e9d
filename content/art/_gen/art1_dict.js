'use strict';
// Idiom dictionary: search screen and idiom detail screen.
module.exports = function ({ file, L, P }) {
  const { C, f, text, textShadowed, roundRectPts, jitter, inkRing, brushStroke, smoothClosed, linGrad, radGrad, resample } = L;

  // A sheet of paper laid on the background, with a brushed edge.
  const sheet = (x, y, w, h, seed) => {
    const g = linGrad([[0, '#FBF5E6'], [1, '#F7EDD8']]);
    const pts = jitter(roundRectPts(x, y, w, h, 16, 6), seed, 0.8);
    return { defs: [g.def], body: `<path d="${smoothClosed(pts.map(p => [p[0] + 2, p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.15"/>` +
      `<path d="${smoothClosed(pts)}" fill="${g.url}"/>` + inkRing(pts, 3.5, seed + 1, { color: C.ink2 }) +
      inkRing(jitter(roundRectPts(x + 8, y + 8, w - 16, h - 16, 10, 6), seed + 2, 0.4), 1.3, seed + 3, { color: C.gold, opacity: 0.85 }) +
      P.cornerFrets(w, h, 16, 14, { sw: 2 }).replace(/translate\(([\d.]+),([\d.]+)\)/g, (m, a, b) => `translate(${f(+a + x)},${f(+b + y)})`) };
  };

  // Search: title at the top (66..150), radio row at 192, search row at 248,
  // the list between the two lines (302..706), count label at 728.
  file('game100_search_bg', 480, 800, () => [
    P.paperBase(480, 800, 51),
    { defs: [], body: '' },
    (() => { const g = linGrad([[0, C.sky, 0.55], [1, C.sky, 0]]); return { defs: [g.def], body: `<rect width="480" height="200" fill="${g.url}"/>` }; })(),
    P.cloud(60, 70, 36, 52, { opacity: 0.9 }), P.cloud(430, 110, 30, 53, { opacity: 0.9 }),
    P.hills(0, 480, 170, 240, 20, 54, { fill: C.skyDark, opacity: 0.3, peaks: 2 }),
    sheet(24, 168, 432, 618, 55),
    P.screenFrame(480, 800, 56)]);

  file('game100_search_title', 560, 140, () => {
    const rib = linGrad([[0, C.redLight], [1, C.red]]);
    // a ribbon banner with folded tails
    const tail = (dir) => {
      const x0 = dir < 0 ? 60 : 500, x1 = dir < 0 ? 8 : 552, xi = dir < 0 ? 30 : 530;
      return `<path d="M${x0},40 L${x1},40 L${xi},74 L${x1},108 L${x0},108 Z" fill="${C.redDark}" stroke="${C.ink}" stroke-width="5" stroke-linejoin="round"/>`;
    };
    const b = P.roundBody(48, 18, 464, 104, 20, { tone: 'red', sw: 6, seed: 57, shadow: 6 });
    return [{ defs: [rib.def], body: tail(-1) + tail(1) }, b,
      inkRing(jitter(roundRectPts(62, 28, 436, 80, 12), 58, 0.4), 2.5, 59, { color: C.goldLight, opacity: 0.9 }),
      textShadowed(280, 66, '成语词典', { size: 70, fill: C.paper, spacing: 8 })];
  });

  // Match mode radios, 40 x 40, shown at 0.9 (36 px).
  file('game100_search_radion_off', 40, 40, () => [
    `<circle cx="20" cy="21" r="16" fill="${C.ink}" fill-opacity="0.18"/><circle cx="20" cy="19" r="16" fill="#FBF5E6"/>`,
    inkRing(jitter(L.ellipsePts(20, 19, 16, 16, 60), 60, 0.2), 3.2, 61, { vary: 0.15 })]);
  file('game100_search_radion_on', 40, 40, () => [
    `<circle cx="20" cy="21" r="16" fill="${C.ink}" fill-opacity="0.18"/><circle cx="20" cy="19" r="16" fill="#FBF5E6"/>`,
    `<circle cx="20" cy="19" r="9.5" fill="${C.red}"/><circle cx="17" cy="16" r="3" fill="#FFFFFF" fill-opacity="0.45"/>`,
    inkRing(jitter(L.ellipsePts(20, 19, 16, 16, 60), 62, 0.2), 3.2, 63, { vary: 0.15 })]);

  // Edit box background, drawn at the box's own 350 x 60 so it is never
  // stretched; a plain centre and even edges keep a nine-slice clean too.
  const editbox = (name, seed) => file(name, 350, 60, () => {
    const g = linGrad([[0, '#FFFFFF'], [1, '#FBF6EA']]);
    const pts = jitter(roundRectPts(3, 3, 344, 54, 14, 5), seed, 0.35);
    return [{ defs: [g.def], body: `<path d="${smoothClosed(pts)}" fill="${g.url}"/>` +
      `<path d="M16,8.5 L334,8.5" stroke="${C.ink2}" stroke-opacity="0.12" stroke-width="3" stroke-linecap="round"/>` },
      inkRing(pts, 3, seed + 1, { color: C.ink2, vary: 0.2 })];
  });
  editbox('game100_search_editbox', 64);

  // Search button 144 x 64, shown at 0.75 of the width (108 x 48).
  file('game100_search_btn', 144, 64, () => [P.button(144, 64, '搜索', { tone: 'red', icon: 'search', size: 28, sw: 4, seed: 65 })]);
  file('game100_search_btn_light', 144, 64, () => [P.button(144, 64, '搜索', { tone: 'red', icon: 'search', size: 28, sw: 4, seed: 65, lighten: true, glow: true })]);

  // Divider line, tinted black by the screen: a tapering brush stroke.
  file('game100_search_line', 584, 10, () => [brushStroke(resample([[4, 5], [580, 5]], 8), 7, 66, { color: C.ink, taper: 0.2 })]);

  // List item 380 x 60 (the list's width): plain centre, a gold tab at the
  // left edge and a small dot in the right corner survive nine-slice stretching.
  const item = (name, light, seed) => file(name, 380, 60, () => {
    const g = linGrad(light ? [[0, '#F8E3A8'], [1, '#EFCF7E']] : [[0, '#FFFCF3'], [1, '#F8EFDB']]);
    const pts = jitter(roundRectPts(3, 3, 374, 52, 10, 5), seed, 0.3);
    return [{ defs: [g.def], body: `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 2.5]))}" fill="${C.ink}" fill-opacity="0.14"/><path d="${smoothClosed(pts)}" fill="${g.url}"/>` },
      `<rect x="3" y="14" width="3" height="30" rx="1.5" fill="${light ? C.red : C.gold}"/>`,
      `<circle cx="362" cy="29" r="3.5" fill="${light ? C.red : C.gold}" fill-opacity="0.8"/>`,
      inkRing(pts, 2.2, seed + 1, { color: light ? C.ink : C.ink2, opacity: light ? 0.9 : 0.55, vary: 0.2 })];
  });
  item('game100_search_list_itembg', false, 67);
  item('game100_search_list_itembg_light', true, 67);

  // Detail: name at 160 from the top on a calm cartouche; headings at
  // 240/320/456/592, panes centred at 384/520/656, back button at 764.
  file('game100_detail_bg', 480, 800, () => {
    const cart = linGrad([[0, '#FCF6E8'], [1, '#F5E9CF']]);
    const cpts = jitter(roundRectPts(70, 112, 340, 96, 44, 6), 71, 0.7);
    return [P.paperBase(480, 800, 70),
      (() => { const g = linGrad([[0, C.sky, 0.5], [1, C.sky, 0]]); return { defs: [g.def], body: `<rect width="480" height="150" fill="${g.url}"/>` }; })(),
      P.cloud(62, 58, 32, 72, { opacity: 0.9 }), P.cloud(420, 70, 36, 73, { opacity: 0.9 }),
      sheet(24, 214, 432, 498, 74),
      { defs: [cart.def], body: `<path d="${smoothClosed(cpts.map(p => [p[0], p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.15"/><path d="${smoothClosed(cpts)}" fill="${cart.url}"/>` },
      inkRing(cpts, 3.5, 75, { color: C.ink2 }),
      inkRing(jitter(roundRectPts(80, 121, 320, 78, 36, 6), 76, 0.5), 1.5, 77, { color: C.gold }),
      P.seal(412, 118, 34, '典', { rot: 8, seed: 78 }),
      P.hills(0, 480, 740, 800, 18, 79, { fill: C.jade, opacity: 0.4, peaks: 1.5 }),
      P.screenFrame(480, 800, 80)];
  });

  // Text pane background, shown at 0.75 x 0.35 (375 x 80): drawn in
  // on-screen proportions and stretched back so the frame stays even.
  file('game100_detail_scrollviewbg', 500, 230, () => {
    const sx = 500 / 375, sy = 230 / 80.5;
    const g = linGrad([[0, '#FFFFFF', 0.75], [1, '#FFFDF6', 0.6]]);
    const pts = jitter(roundRectPts(2, 2, 371, 76, 10, 5), 81, 0.3);
    return [{ defs: [g.def], body: `<g transform="scale(${f(sx)},${f(sy)})"><path d="${smoothClosed(pts)}" fill="${g.url}"/>` +
      inkRing(pts, 1.8, 82, { color: C.ink2, opacity: 0.65, vary: 0.2 }) + P.cornerFrets(375, 80, 6, 8, { sw: 1.4 }) + '</g>' }];
  });

  // Section headings, 200 x 76 at 0.4 (80 x 30), left-anchored.
  [['game100_detail_tip_py', '拼音'], ['game100_detail_tip_jieshi', '解释'], ['game100_detail_tip_chuchu', '出处'], ['game100_detail_tip_juli', '举例']].forEach(([name, word], i) =>
    file(name, 200, 76, () => [P.roundBody(4, 4, 192, 68, 20, { tone: 'jade', sw: 6, seed: 90 + i, shadow: 5 }),
      `<path d="M26,36 L36,26 L46,36 L36,46 Z" fill="${C.goldLight}"/>`,
      textShadowed(118, 35, word, { size: 50, fill: C.paper, spacing: 4 })]));
};
