'use strict';
// Feedback, account update and account deletion forms, and their result dialogs.
module.exports = function ({ file, L, P }) {
  const { C, f, text, textShadowed, roundRectPts, jitter, inkRing, brushStroke, smoothClosed, linGrad, radGrad, resample, rng } = L;
  const TAIL = { red: C.redDark, jade: C.jadeDark, gold: C.goldDark };

  // Title banner 480 x 140, shown at 0.5 (240 x 70).
  const banner = (name, word, tone, seed) => file(name, 480, 140, () => {
    const tail = (dir) => {
      const x0 = dir < 0 ? 56 : 424, x1 = dir < 0 ? 6 : 474, xi = dir < 0 ? 28 : 452;
      return `<path d="M${x0},40 L${x1},40 L${xi},74 L${x1},108 L${x0},108 Z" fill="${TAIL[tone]}" stroke="${C.ink}" stroke-width="5" stroke-linejoin="round"/>`;
    };
    const light = P.TONES[tone][2] === C.paper;
    return [tail(-1) + tail(1), P.roundBody(44, 18, 392, 104, 20, { tone, sw: 6, seed, shadow: 6 }),
      inkRing(jitter(roundRectPts(58, 28, 364, 80, 12), seed + 1, 0.4), 2.5, seed + 2, { color: light ? C.goldLight : C.paper, opacity: 0.9 }),
      light ? textShadowed(240, 66, word, { size: 66, fill: C.paper, spacing: 6 }) : text(240, 66, word, { size: 66, fill: C.ink, spacing: 6 })];
  });
  banner('comment_title', '意见反馈', 'jade', 200);
  banner('comment_update_title', '更新账号', 'gold', 203);
  banner('del_account_title', '注销账号', 'red', 206);

  // Form backgrounds: a sheet from `top` to `bottom` behind the title, text
  // and edit box; a small brush-and-inkstone picture in the free corner.
  const formBg = (name, seed, top, bottom, pic) => file(name, 480, 800, () => {
    const g = linGrad([[0, C.sky, 0.5], [1, C.sky, 0]]);
    const sg = linGrad([[0, '#FCF7EA'], [1, '#F6EBD2']]);
    const sheet = jitter(roundRectPts(16, top, 448, bottom - top, 20, 6), seed, 0.8);
    const parts = [P.paperBase(480, 800, seed + 1),
      { defs: [g.def, sg.def], body: `<rect width="480" height="220" fill="${g.url}"/>` },
      P.cloud(76, 74, 38, seed + 2), P.cloud(404, 104, 30, seed + 3, { opacity: 0.9 }),
      P.hills(0, 480, 772, 800, 14, seed + 4, { fill: C.jade, opacity: 0.35, peaks: 1.3 }),
      `<path d="${smoothClosed(sheet.map(p => [p[0] + 2, p[1] + 4]))}" fill="${C.ink}" fill-opacity="0.15"/><path d="${smoothClosed(sheet)}" fill="${sg.url}"/>`,
      inkRing(sheet, 3.5, seed + 5, { color: C.ink2 }),
      inkRing(jitter(roundRectPts(24, top + 8, 432, bottom - top - 16, 14, 6), seed + 6, 0.4), 1.3, seed + 7, { color: C.gold }),
      P.cornerFrets(432, bottom - top - 16, 8, 14, { sw: 2 }).replace(/translate\(([\d.]+),([\d.]+)\)/g, (m, a, b) => `translate(${f(+a + 24)},${f(+b + top + 8)})`)];
    if (pic) {
      // inkstone and a resting brush
      const [x, y] = pic;
      parts.push(`<ellipse cx="${x}" cy="${y + 6}" rx="46" ry="14" fill="${C.ink}" fill-opacity="0.18"/>`,
        `<rect x="${x - 42}" y="${y - 18}" width="84" height="26" rx="10" fill="${C.ink2}" stroke="${C.ink}" stroke-width="3"/>`,
        `<ellipse cx="${x - 8}" cy="${y - 8}" rx="22" ry="6" fill="${C.ink}"/>`,
        brushStroke(resample([[x - 70, y - 30], [x + 40, y - 46]], 6), 7, seed + 8, { color: C.red, taper: 0.04 }),
        `<path d="M${x + 40},${y - 46} Q${x + 62},${y - 52} ${x + 70},${y - 46} Q${x + 62},${y - 40} ${x + 42},${y - 42} Z" fill="${C.ink}"/>`);
    }
    parts.push(P.screenFrame(480, 800, seed + 9));
    return parts;
  });
  // feedback: title 216, edit box 269..451, buttons at 504, ID label at 776
  formBg('comment_bg', 210, 150, 560, [380, 680]);
  // account update: title 216, text 296..496, edit box 372..532, buttons at 720
  formBg('comment_update_bg', 220, 150, 574, null);
  // account deletion: title 240, text from 320, buttons at 696
  formBg('del_account_bg', 230, 170, 650, null);

  // Edit box background, drawn at the box's own 528 x 228; plain centre,
  // decoration only in the corners so a nine-slice stretch stays clean.
  file('comment_editbox_bg', 528, 228, () => {
    const g = linGrad([[0, '#FFFFFF'], [1, '#FDF9EF']]);
    const pts = jitter(roundRectPts(4, 4, 520, 220, 18, 6), 240, 0.4);
    return [{ defs: [g.def], body: `<path d="${smoothClosed(pts)}" fill="${g.url}"/>` +
      `<path d="M22,10 L506,10" stroke="${C.ink2}" stroke-opacity="0.12" stroke-width="4" stroke-linecap="round"/>` },
      P.cornerFrets(528, 228, 12, 16, { sw: 2.5, opacity: 0.8 }),
      inkRing(pts, 3.5, 241, { color: C.ink2, vary: 0.2 })];
  });

  // Buttons 224 x 92, shown at 0.75 (168 x 69) and at 0.9 in the dialogs.
  const btn = (name, label, opts) => file(name, 224, 92, () => [P.button(224, 92, label, Object.assign({ size: 40, sw: 5 }, opts))]);
  btn('comment_btn_commit', '提交', { tone: 'red', icon: 'check', seed: 250 });
  btn('comment_btn_cancel', '取消', { tone: 'paper', icon: 'cross', seed: 251 });
  btn('comment_btn_back', '返回', { tone: 'jade', icon: 'back', seed: 252 });
  btn('comment_update_btn_ok', '确定', { tone: 'gold', icon: 'check', seed: 253 });
  btn('del_account_btn_ok', '确认注销', { tone: 'red', size: 38, seed: 254 });

  // Dimmer behind the result dialogs.
  file('resultbg', 480, 800, () => [`<rect width="480" height="800" fill="${C.ink}" fill-opacity="0.55"/>`]);

  // Result dialogs, 400 x 320 at 0.9: the message sits in the upper part,
  // the back button (drawn by the screen) covers 203..295 of the height.
  const dialog = (name, lines, tone, seed) => file(name, 400, 320, () => {
    const g = linGrad([[0, '#FCF7EA'], [1, C.paper2]]);
    const pts = jitter(roundRectPts(6, 6, 388, 302, 26, 6), seed, 0.6);
    const accent = { jade: C.jade, gold: C.goldDark, red: C.red }[tone];
    const body = [{ defs: [g.def], body: `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 6]))}" fill="${C.ink}" fill-opacity="0.25"/><path d="${smoothClosed(pts)}" fill="${g.url}"/>` },
      inkRing(jitter(roundRectPts(16, 16, 368, 282, 18, 6), seed + 1, 0.4), 1.5, seed + 2, { color: C.gold }),
      P.cornerFrets(400, 314, 24, 14, { sw: 2 }),
      `<path d="M90,52 L150,52 M250,52 L310,52" stroke="${accent}" stroke-width="3" stroke-linecap="round"/>`,
      `<circle cx="84" cy="52" r="4" fill="${accent}"/><circle cx="316" cy="52" r="4" fill="${accent}"/>`,
      text(200, 50, '提示', { size: 34, fill: accent, spacing: 8 })];
    lines.forEach((ln, i) => body.push(text(200, 106 + i * 44, ln, { size: 30, fill: C.ink })));
    body.push(inkRing(pts, 4.5, seed + 3, { vary: 0.22 }));
    return body;
  });
  dialog('comment_dialog_bg', ['反馈已提交，', '感谢您的支持！'], 'jade', 260);
  dialog('comment_update_dialog_bg', ['更新申请已提交，', '我们会尽快处理。'], 'gold', 264);
  dialog('del_account_dialog_bg', ['注销申请已提交，', '我们会尽快处理。'], 'red', 268);
};
