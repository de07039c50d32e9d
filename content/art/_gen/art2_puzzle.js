'use strict';
// Level selection and puzzle screen art.
module.exports = function ({ file, L, P, H }) {
  const { C, SERIF, SANS, f, text, textShadowed, roundRectPts, jitter, inkRing, brushStroke, smoothClosed, linGrad, radGrad, rng } = L;

  // ---- Level selection -------------------------------------------------

  // Background. Icons fill 124..676 px from the top (rows at 80 %..20 %),
  // the back button, page arrows and balls sit on a strip at 8 % (736 px).
  file('game55_gatebg', 480, 800, () => {
    const out = [P.paperBase(480, 800, 551)];
    out.push(P.hills(0, 480, 720, 800, 40, 552, { fill: C.jade, opacity: 0.35 }));
    out.push(P.hills(0, 480, 750, 800, 26, 553, { fill: C.sky, opacity: 0.45 }));
    out.push(P.cloud(70, 62, 34, 554, { opacity: 0.55 }));
    out.push(P.cloud(420, 70, 30, 555, { opacity: 0.55 }));
    // Board behind the grid.
    out.push(H.panel(12, 112, 456, 580, 22, { tone: 'paper', top: '#FBF4E4', bottom: C.paper2, seed: 556, sw: 3.5, shadow: 5, inner: null }));
    out.push(H.ribbon(240, 60, 250, 62, '成语闯关', { tone: 'red', size: 34, seed: 557 }));
    out.push(P.screenFrame(480, 800, 558));
    return out;
  });

  // Level icons, 88 x 80: shown at 0.9 they are 79 x 72 in cells of 91 x 80.
  // The open one keeps a light middle for the black level number (two
  // digits at 27 px); the locked one is dark with a padlock and no number.
  const gateIcon = (open) => () => {
    const out = [];
    if (open) {
      out.push(P.roundBody(3, 4, 82, 73, 16, { tone: 'paper', top: '#FFFBF0', bottom: C.paper2, sw: 3.5, seed: 561, shadow: 3 }));
      // Eaves of a little gate across the top.
      out.push(`<path d="M8,20 Q44,4 80,20 L76,24 Q44,12 12,24 Z" fill="${C.jade}" stroke="${C.ink}" stroke-width="2" stroke-linejoin="round"/>`);
      out.push(`<circle cx="44" cy="12" r="3" fill="${C.gold}" stroke="${C.ink}" stroke-width="1.2"/>`);
      // Pillars either side of the number.
      out.push(`<rect x="13" y="27" width="6" height="40" rx="2" fill="${C.red}" fill-opacity="0.85"/>`);
      out.push(`<rect x="69" y="27" width="6" height="40" rx="2" fill="${C.red}" fill-opacity="0.85"/>`);
    } else {
      out.push(P.roundBody(3, 4, 82, 73, 16, { tone: 'paper', top: '#C9BBA2', bottom: '#B3A488', sw: 3.5, seed: 562, shadow: 3 }));
      out.push(`<path d="M8,20 Q44,4 80,20 L76,24 Q44,12 12,24 Z" fill="#8C9A92" stroke="${C.ink}" stroke-width="2" stroke-linejoin="round"/>`);
      // Padlock.
      out.push(`<path d="M35,42 L35,35 Q35,26 44,26 Q53,26 53,35 L53,42" fill="none" stroke="${C.ink2}" stroke-width="4.5" stroke-linecap="round"/>`);
      out.push(`<rect x="30" y="40" width="28" height="22" rx="5" fill="${C.gold}" stroke="${C.ink}" stroke-width="2.5"/>`);
      out.push(`<circle cx="44" cy="49" r="3" fill="${C.ink}"/><rect x="42.8" y="50" width="2.4" height="7" rx="1" fill="${C.ink}"/>`);
    }
    return out;
  };
  file('game55_gate_open', 88, 80, gateIcon(true));
  file('game55_gate_close', 88, 80, gateIcon(false));

  // Page arrows, 72 x 60 at scale 1, centred at 336 and 432 px across.
  const arrow = (dir) => () => {
    const b = P.roundBody(4, 4, 64, 52, 16, { tone: 'jade', sw: 3.5, seed: dir > 0 ? 571 : 572 });
    const cx = 36, cy = 28.5;
    const tip = cx + dir * 14, back = cx - dir * 10;
    const tri = `M${f(back)},${f(cy - 14)} L${f(tip)},${f(cy)} L${f(back)},${f(cy + 14)} Z`;
    return [b,
      `<path d="${tri}" transform="translate(1,2)" fill="${C.ink}" fill-opacity="0.35" stroke="${C.ink}" stroke-opacity="0.35" stroke-width="4" stroke-linejoin="round"/>`,
      `<path d="${tri}" fill="${C.paper}" stroke="${C.paper}" stroke-width="4" stroke-linejoin="round"/>`];
  };
  file('btn_prev', 72, 60, arrow(-1));
  file('btn_next', 72, 60, arrow(1));

  // Page balls, 32 x 32 shown at 0.5 (16 px).
  file('ball', 32, 32, () => [`<circle cx="16" cy="16" r="12" fill="${C.paper}" stroke="${C.ink2}" stroke-width="4"/>`]);
  file('ball_selected', 32, 32, () => [`<circle cx="16" cy="16" r="13" fill="${C.red}" stroke="${C.ink}" stroke-width="4"/>`,
    `<circle cx="12.5" cy="12.5" r="3.5" fill="#FFFFFF" fill-opacity="0.45"/>`]);

  // ---- Puzzle screen ---------------------------------------------------

  // Background. The top panel covers 85..235 px, the clock sits above it at
  // 40 px; tiles fill 284..756 px (rows at 60 %..10 %) on a board.
  file('game55_gamebg', 480, 800, () => {
    const out = [P.paperBase(480, 800, 581)];
    out.push(P.cloud(60, 40, 30, 582, { opacity: 0.5 }));
    out.push(P.cloud(418, 46, 28, 583, { opacity: 0.5 }));
    out.push(P.hills(0, 480, 300, 800, 30, 584, { fill: C.sky, opacity: 0.3 }));
    out.push(H.panel(12, 272, 456, 500, 22, { tone: 'paper', top: '#E9D6AE', bottom: '#E2CC9F', seed: 585, sw: 3.5, shadow: 5, inner: C.goldDark, innerOpacity: 0.6 }));
    out.push(P.screenFrame(480, 800, 586));
    return out;
  });

  // Top panel, 452 x 150 centred at (240, 160): the clock bar's groove at
  // 120 px (panel y 35) and the row of level and points at 192 px (panel
  // y 107). Both numbers are white, so they sit on dark plaques: the level
  // at 115 px across between 第 and 关, the points at 298 px after a coin.
  file('game55_kuang_top', 452, 150, () => {
    const out = [H.panel(2, 2, 448, 146, 20, { tone: 'paper', top: '#FBF4E4', bottom: C.paper2, seed: 591, sw: 3.5 })];
    out.push(`<rect x="40" y="15" width="374" height="40" rx="14" fill="${C.ink2}" fill-opacity="0.18"/>`);
    out.push(H.hourglass(27, 35, 30));
    const plaque = (x0, x1, seed) => {
      const pts = jitter(roundRectPts(x0, 89, x1 - x0, 36, 14), seed, 0.5);
      return `<path d="${smoothClosed(pts)}" fill="${C.ink2}"/>` + inkRing(pts, 2.5, seed + 1, { color: C.ink });
    };
    // Screen x minus 14 gives panel x.
    out.push(plaque(48, 156, 592));
    out.push(text(66, 107, '第', { size: 20, fill: C.goldLight }));
    out.push(text(138, 107, '关', { size: 20, fill: C.goldLight }));
    out.push(plaque(208, 360, 594));
    out.push(H.coin(226, 107, 12));
    out.push(text(340, 107, '分', { size: 20, fill: C.goldLight }));
    return out;
  });

  // Clock, 60 x 60 at (240, 40); it pulses to 1.1.
  file('game55_clock', 60, 60, () => {
    const g = radGrad([[0, '#FFFBF0'], [1, C.paper2]]);
    return [{ defs: [g.def], body: '' },
      `<circle cx="14" cy="12" r="8" fill="${C.gold}" stroke="${C.ink}" stroke-width="2.5"/>`,
      `<circle cx="46" cy="12" r="8" fill="${C.gold}" stroke="${C.ink}" stroke-width="2.5"/>`,
      `<path d="M16,53 L12,58 M44,53 L48,58" stroke="${C.ink}" stroke-width="3" stroke-linecap="round"/>`,
      `<circle cx="30" cy="33" r="22" fill="${C.red}" stroke="${C.ink}" stroke-width="3"/>`,
      `<circle cx="30" cy="33" r="16.5" fill="${g.url}" stroke="${C.ink}" stroke-width="1.5"/>`,
      ...[0, 1, 2, 3].map((i) => { const a = i * Math.PI / 2; return `<circle cx="${f(30 + 13 * Math.cos(a))}" cy="${f(33 + 13 * Math.sin(a))}" r="1.6" fill="${C.ink}"/>`; }),
      `<path d="M30,33 L30,22 M30,33 L37,37" stroke="${C.ink}" stroke-width="3" stroke-linecap="round"/>`,
      `<circle cx="30" cy="33" r="2.5" fill="${C.red}" stroke="${C.ink}" stroke-width="1"/>`];
  });

  // Clock bar, 440 x 36 shown at 0.75 x 0.86: 330 x 31 px at (240, 120).
  // The fill has the same canvas with the groove's border left transparent,
  // so it lies inside the frame however much of it the timer shows.
  file('game55_progessbg', 440, 36, () => {
    const pts = jitter(roundRectPts(3, 3, 434, 30, 14), 601, 0.4);
    return [`<path d="${smoothClosed(pts)}" fill="${C.ink2}" fill-opacity="0.8"/>`,
      `<rect x="9" y="8" width="422" height="6" rx="3" fill="${C.ink}" fill-opacity="0.35"/>`,
      inkRing(pts, 4, 602, { color: C.ink })];
  });
  file('game55_progess', 440, 36, () => {
    const g = linGrad([[0, C.goldLight], [0.5, C.gold], [1, C.goldDark]]);
    return [{ defs: [g.def], body: `<rect x="8" y="8" width="424" height="20" rx="9" fill="${g.url}"/>` },
      `<rect x="14" y="10.5" width="412" height="5" rx="2.5" fill="#FFFFFF" fill-opacity="0.45"/>`];
  });

  // Hint button, 150 x 150 shown at 0.4 (60 px) at (418, 192).
  file('game55_button_help', 150, 150, () => {
    const g = radGrad([[0, C.goldLight], [1, C.gold]], { cx: 0.4, cy: 0.35, r: 0.7 });
    const pts = jitter(L.ellipsePts(75, 73, 68, 68), 611, 0.8);
    return [{ defs: [g.def], body: '' },
      `<circle cx="75" cy="78" r="68" fill="${C.ink}" fill-opacity="0.22"/>`,
      `<path d="${smoothClosed(pts)}" fill="${g.url}"/>`,
      `<circle cx="75" cy="73" r="54" fill="none" stroke="${C.paper}" stroke-width="3" stroke-opacity="0.8"/>`,
      // A small lamp above the word.
      `<path d="M63,46 Q63,28 75,28 Q87,28 87,46 Q87,52 81,57 L69,57 Q63,52 63,46 Z" fill="${C.paper}" stroke="${C.ink}" stroke-width="3"/>`,
      `<rect x="69" y="59" width="12" height="6" rx="2" fill="${C.ink2}"/>`,
      text(75, 92, '提示', { size: 40, fill: C.ink }),
      inkRing(pts, 5, 612)];
  });

  // Tiles, 70 x 72 at scale 1 in cells of 77 x 80. A white character of
  // 32 px sits in the middle, so the tiles are dark. The four slot images
  // carry their slot's colour and number in the top left corner.
  const SLOTS = [
    null,
    ['#D4574C', C.red],
    ['#4F9580', C.jadeDark],
    ['#C9962A', '#946A16'],
    ['#5E8FAE', '#3B6683'],
  ];
  const tile = (slot) => () => {
    const [top, bottom] = slot ? SLOTS[slot] : ['#5C4A38', C.ink];
    const out = [P.roundBody(2, 2, 66, 68, 12, { tone: 'ink', top, bottom, sw: 3, seed: 620 + slot, shadow: 3, highlight: true })];
    const inner = jitter(roundRectPts(8, 8, 54, 55, 8), 630 + slot, 0.4);
    out.push(inkRing(inner, 1.5, 631 + slot, { color: slot ? C.paper : C.gold, opacity: slot ? 0.7 : 0.55 }));
    if (slot) {
      out.push(`<circle cx="13" cy="13" r="10" fill="${C.paper}" stroke="${C.ink}" stroke-width="2"/>`);
      out.push(text(13, 12.5, String(slot), { size: 15, family: SANS, fill: bottom }));
    }
    return out;
  };
  file('game55_select_font_bg', 70, 72, tile(0));
  for (let s = 1; s <= 4; s++) file(`game55_select_font_bg${s}`, 70, 72, tile(s));

  // Round messages, 400 x 160 shown at 0.5 (200 x 80) at (240, 480).
  const roundMsg = (right) => () => {
    const tone = right ? 'jade' : 'red';
    const out = [P.roundBody(6, 6, 388, 148, 36, { tone, sw: 6, seed: right ? 641 : 642, shadow: 6 })];
    out.push(inkRing(jitter(roundRectPts(20, 18, 360, 118, 26), right ? 643 : 644, 0.6), 3, 645, { color: C.goldLight, opacity: 0.85 }));
    out.push(P.iconShape(right ? 'check' : 'cross', 88, 77, 60, C.paper));
    out.push(textShadowed(232, 77, right ? '答对了' : '再想想', { size: 64, fill: C.paper, spacing: 4 }));
    return out;
  };
  file('game55_msg_right_bg', 400, 160, roundMsg(true));
  file('game55_msg_wrong_bg', 400, 160, roundMsg(false));

  // Hint dialog, 356 x 244 shown at 0.9 (320 x 220) at (240, 480). The white
  // hint (four characters at 42 px) is drawn at 504 px, image y 149.
  file('game55_msg_tishi', 356, 244, () => {
    const out = [H.panel(4, 20, 348, 220, 26, { tone: 'ink', top: C.ink2, bottom: C.ink, seed: 651, sw: 4.5 })];
    out.push(`<rect x="40" y="116" width="276" height="66" rx="16" fill="#FFFFFF" fill-opacity="0.07"/>`);
    out.push(H.ribbon(178, 36, 150, 48, '提示', { tone: 'red', size: 28, seed: 652 }));
    out.push(text(178, 88, '这组字能拼成一个成语', { size: 17, family: SANS, bold: false, fill: C.goldLight }));
    out.push(text(178, 206, '轻触此处关闭', { size: 16, family: SANS, bold: false, fill: C.paper, opacity: 0.7 }));
    return out;
  });

  // Explanation panel, 448 x 566 shown at 1 x 0.9 (448 x 509) at (240, 480):
  // the white idiom name sits at 392 px (image y 185), the explanation text
  // box spans 426..726 px (image y 223..556) and 67..432 px across.
  file('game55_msg_cybg', 448, 566, () => {
    const out = [H.panel(4, 4, 440, 558, 28, { tone: 'ink', top: '#54432F', bottom: C.ink, seed: 661, sw: 5 })];
    out.push(H.ribbon(224, 64, 220, 56, '成语释义', { tone: 'red', size: 30, seed: 662 }));
    out.push(P.cornerFrets(448, 566, 22, 22, { sw: 3 }));
    out.push(`<rect x="44" y="146" width="360" height="72" rx="18" fill="#FFFFFF" fill-opacity="0.06"/>`);
    out.push(brushStroke(L.resample([[60, 222], [388, 222]], 8), 4, 663, { color: C.gold, opacity: 0.9 }));
    out.push(text(404, 112, '轻触关闭', { size: 17, family: SANS, bold: false, fill: C.paper, opacity: 0.65, anchor: 'end' }));
    return out;
  });

  // Points, 240 x 120 shown at 0.25 (60 x 30), anchored at the bottom.
  const points = (label, fill) => () => [H.coin(40, 62, 30),
    text(150, 60, label, { size: 92, family: SANS, fill, stroke: C.ink, strokeWidth: 10 })];
  file('game55_point_add10', 240, 120, points('+10', C.goldLight));
  file('game55_point_rm30', 240, 120, points('-30', C.redLight));

  // Result, 320 x 200 at (240, 440) over the shared result backdrop; it spins
  // and shrinks, so it reads as one stamp.
  const result = (win) => () => {
    const out = [];
    const tone = win ? 'red' : 'ink';
    // A gold halo keeps the stamp clear of the dark tiles under it.
    out.push(`<path d="${smoothClosed(jitter(roundRectPts(3, 3, 314, 194, 36), win ? 676 : 677, 0.6))}" fill="${C.goldLight}" fill-opacity="0.9"/>`);
    out.push(P.roundBody(10, 10, 300, 180, 30, { tone, top: win ? C.redLight : '#7E98A0', bottom: win ? C.red : '#557480', sw: 6, seed: win ? 671 : 672, shadow: 6 }));
    out.push(inkRing(jitter(roundRectPts(24, 22, 272, 150, 20), win ? 673 : 674, 0.7), 3, 675, { color: win ? C.goldLight : C.paper2, opacity: 0.9 }));
    out.push(textShadowed(160, 84, win ? '闯关成功' : '时间到了', { size: 54, fill: C.paper, spacing: 4 }));
    out.push(text(160, 140, win ? '真棒，继续加油！' : '别灰心，再试一次', { size: 22, family: SANS, fill: win ? C.goldLight : C.paper2 }));
    if (win) {
      out.push(H.star5(34, 26, 20, C.goldLight));
      out.push(H.star5(286, 26, 20, C.goldLight));
    } else {
      out.push(H.hourglass(34, 34, 40, { glass: C.paper2 }));
    }
    return out;
  };
  file('game55_img_win', 320, 200, result(true));
  file('game55_img_lose', 320, 200, result(false));
};
