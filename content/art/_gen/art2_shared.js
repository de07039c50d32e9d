'use strict';
// Shared small pieces that the loading screen caches for every screen:
// home, retry and sound buttons, a general progress bar, result panels,
// game-info icons and top bars.
module.exports = function ({ file, L, P, H }) {
  const { C, SERIF, SANS, f, text, textShadowed, roundRectPts, jitter, inkRing, smoothClosed, linGrad } = L;

  // Labelled buttons, 128 x 56, the same family as the other screens' buttons.
  const labelled = (label, tone, drawIcon, seed) => () => {
    const b = P.button(128, 56, '', { tone, seed });
    const fill = P.TONES[tone][2];
    return [b, drawIcon(30, 26.5, fill), textShadowed(78, 26.5, label, { size: 24, fill })];
  };
  const home = (cx, cy, fill) =>
    `<path d="M${f(cx - 12)},${f(cy - 1)} L${f(cx)},${f(cy - 12)} L${f(cx + 12)},${f(cy - 1)} M${f(cx - 8)},${f(cy - 3)} L${f(cx - 8)},${f(cy + 11)} L${f(cx + 8)},${f(cy + 11)} L${f(cx + 8)},${f(cy - 3)}" fill="none" stroke="${fill}" stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>` +
    `<rect x="${f(cx - 3)}" y="${f(cy + 3)}" width="6" height="8" fill="${fill}"/>`;
  const retry = (cx, cy, fill) => {
    const r = 10;
    const a0 = -Math.PI * 0.3, a1 = Math.PI * 1.35;
    const p0 = [cx + r * Math.cos(a0), cy + r * Math.sin(a0)], p1 = [cx + r * Math.cos(a1), cy + r * Math.sin(a1)];
    return `<path d="M${f(p0[0])},${f(p0[1])} A${r},${r} 0 1 1 ${f(p1[0])},${f(p1[1])}" fill="none" stroke="${fill}" stroke-width="3.5" stroke-linecap="round"/>` +
      `<path d="M${f(p0[0] - 6)},${f(p0[1] - 4)} L${f(p0[0] + 2)},${f(p0[1] - 1)} L${f(p0[0] - 1)},${f(p0[1] + 7)} Z" fill="${fill}" stroke="${fill}" stroke-width="1.5" stroke-linejoin="round"/>`;
  };
  file('btn_main', 128, 56, labelled('主页', 'jade', home, 701));
  file('btn_retry', 128, 56, labelled('重试', 'red', retry, 702));

  // Sound switch, 64 x 64: a speaker with waves when on, crossed out when off.
  const speaker = (on) => () => {
    const b = P.roundBody(4, 4, 56, 56, 28, { tone: on ? 'jade' : 'paper', top: on ? undefined : '#D9CCB3', bottom: on ? undefined : '#BFB19A', sw: 3.5, seed: on ? 711 : 712 });
    const ink = on ? C.paper : C.ink2;
    let icon = `<path d="M16,26 L22,26 L31,18 L31,42 L22,34 L16,34 Z" fill="${ink}" stroke="${ink}" stroke-width="2" stroke-linejoin="round"/>`;
    if (on) {
      icon += `<path d="M36,24 Q40,30 36,36 M40,19 Q47,30 40,41" fill="none" stroke="${ink}" stroke-width="3" stroke-linecap="round"/>`;
    } else {
      icon += `<path d="M37,24 L47,36 M47,24 L37,36" stroke="${C.red}" stroke-width="3.5" stroke-linecap="round"/>`;
    }
    return [b, icon];
  };
  file('btn_sound_open', 64, 64, speaker(true));
  file('btn_sound_close', 64, 64, speaker(false));

  // General progress bar, 300 x 28: groove and jade fill on the same canvas.
  file('progessbg', 300, 28, () => {
    const pts = jitter(roundRectPts(2.5, 2.5, 295, 23, 11), 721, 0.35);
    return [`<path d="${smoothClosed(pts)}" fill="${C.paper2}"/>`,
      `<rect x="8" y="6" width="284" height="5" rx="2.5" fill="${C.ink}" fill-opacity="0.15"/>`,
      inkRing(pts, 3.5, 722, { color: C.ink })];
  });
  file('progess', 300, 28, () => {
    const g = linGrad([[0, C.jadeLight], [1, C.jade]]);
    return [{ defs: [g.def], body: `<rect x="6" y="6" width="288" height="16" rx="7" fill="${g.url}"/>` },
      `<rect x="11" y="8" width="278" height="4" rx="2" fill="#FFFFFF" fill-opacity="0.4"/>`];
  });

  // Result panels, 400 x 320: paper with a ribbon naming the outcome.
  const resultPanel = (label, tone, seed) => () => {
    const out = [H.panel(6, 30, 388, 286, 28, { tone: 'paper', top: '#FBF4E4', bottom: C.paper2, seed, sw: 4.5 })];
    out.push(`<g transform="translate(0,30)">${P.cornerFrets(400, 282, 20, 18, { sw: 3 })}</g>`);
    out.push(H.ribbon(200, 38, 200, 58, label, { tone, size: 32, seed: seed + 1 }));
    return out;
  };
  file('resultbg_success', 400, 320, resultPanel('成功', 'red', 731));
  file('resultbg_finish', 400, 320, resultPanel('完成', 'gold', 733));
  file('resultbg_fail', 400, 320, resultPanel('失败', 'ink', 735));

  // Game-info icons, 48 x 48: steps, level, record, star, time.
  const badge = (seed, draw) => () => [P.roundBody(2, 2, 44, 44, 22, { tone: 'paper', top: '#FFFBF0', bottom: C.paper2, sw: 3, seed, shadow: 2 }), draw()];
  file('game_bushu', 48, 48, badge(741, () =>
    `<ellipse cx="18" cy="27" rx="5" ry="8" fill="${C.ink2}" transform="rotate(-12,18,27)"/><ellipse cx="30" cy="18" rx="5" ry="8" fill="${C.ink2}" transform="rotate(12,30,18)"/>` +
    `<circle cx="16" cy="16" r="2" fill="${C.ink2}"/><circle cx="32" cy="31" r="2" fill="${C.ink2}"/>`));
  file('game_gate', 48, 48, badge(742, () =>
    `<path d="M9,19 Q24,8 39,19 L36,21 Q24,14 12,21 Z" fill="${C.jade}" stroke="${C.ink}" stroke-width="1.5" stroke-linejoin="round"/>` +
    `<rect x="14" y="21" width="4" height="16" fill="${C.red}"/><rect x="30" y="21" width="4" height="16" fill="${C.red}"/><rect x="12" y="25" width="24" height="3" fill="${C.ink2}"/>`));
  file('game_jilu', 48, 48, badge(743, () =>
    `<rect x="14" y="12" width="20" height="24" rx="2" fill="${C.paper}" stroke="${C.ink}" stroke-width="2"/>` +
    `<rect x="11" y="10" width="26" height="4" rx="2" fill="${C.red}" stroke="${C.ink}" stroke-width="1.2"/><rect x="11" y="34" width="26" height="4" rx="2" fill="${C.red}" stroke="${C.ink}" stroke-width="1.2"/>` +
    `<path d="M18,20 L30,20 M18,25 L30,25 M18,30 L26,30" stroke="${C.ink2}" stroke-width="1.8" stroke-linecap="round"/>`));
  file('game_star', 48, 48, () => [H.star5(24, 25, 21, C.goldLight, { sw: 3 }), `<path d="M17,19 L22,18" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="2.5" stroke-linecap="round"/>`]);
  file('game_time', 48, 48, badge(745, () => H.hourglass(24, 23.5, 28)));

  // Top bars: a jade banner with gold trim, full width (480 x 96) and small (240 x 64).
  const topBar = (w, h, seed) => () => {
    const out = [P.roundBody(4, 4, w - 8, h - 8, h * 0.3, { tone: 'jade', sw: 4, seed, shadow: 4 })];
    out.push(inkRing(jitter(roundRectPts(12, 11, w - 24, h - 26, h * 0.2), seed + 1, 0.5), 2, seed + 2, { color: C.goldLight, opacity: 0.85 }));
    out.push(H.star4(22, h / 2 - 1, h * 0.12, C.goldLight), H.star4(w - 22, h / 2 - 1, h * 0.12, C.goldLight));
    return out;
  };
  file('game_top', 480, 96, topBar(480, 96, 751));
  file('game_top_small', 240, 64, topBar(240, 64, 753));
};
