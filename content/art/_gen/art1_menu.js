'use strict';
// Loading screen, main menu and the consent dialogs.
module.exports = function ({ file, L, P }) {
  const { C, f, text, textShadowed, roundRectPts, jitter, inkRing, brushStroke, smoothClosed, linGrad, radGrad, rng } = L;

  // Menu background: sky wash above; a calm jade massif behind the loading
  // caption and percentage (55 % and 48 % up), mid-toned so that light or
  // dark lettering reads on it; hills below behind the start and exit buttons.
  file('menubg', 480, 800, () => {
    const base = P.paperBase(480, 800, 11);
    const sky = linGrad([[0, C.sky, 0.55], [0.55, C.sky, 0.12], [1, C.sky, 0]]);
    const mid = P.hills(0, 480, 615, 800, 40, 8, { fill: C.jade, opacity: 0.5, peaks: 1.6 });
    const near = P.hills(0, 480, 700, 800, 30, 21, { fill: C.jadeDark, opacity: 0.8, line: 4, peaks: 1.2 });
    const massif = () => {
      const g = linGrad([[0, C.jadeLight], [0.1, C.jade], [0.7, C.jade], [1, C.jadeDark]]);
      const side = linGrad([[0, C.paper, 0.5], [0.3, C.paper, 0], [0.7, C.paper, 0], [1, C.paper, 0.5]], { x1: 0, y1: 0, x2: 1, y2: 0 });
      const ridge = L.resample([[-4, 470], [36, 440], [80, 400], [118, 376], [146, 382], [176, 348], [210, 310], [244, 292], [270, 300], [296, 318], [322, 344], [352, 352], [386, 366], [420, 398], [452, 430], [484, 452]], 6);
      const wob = L.wobble(17, 2.5);
      const pts = ridge.map((p, i) => [p[0], p[1] + wob(i / ridge.length)]);
      const shape = `${L.smoothOpen(pts)} L484,800 L-4,800 Z`;
      // texture strokes on the flanks, clear of the lettering in the middle
      let cun = '';
      [[70, 430, 40], [104, 452, 30], [60, 480, 36], [392, 410, 34], [420, 446, 30], [372, 470, 40], [150, 412, 22], [340, 392, 24]].forEach(([x, y, l], i) => {
        cun += brushStroke(L.resample([[x, y], [x + l * 0.45, y - l * 0.5]], 4), 3.5, 420 + i, { color: C.jadeDark, opacity: 0.55, taper: 0.4 });
      });
      let mist = '';
      [[30, 488, 150], [250, 494, 200], [110, 516, 250]].forEach(([x, y, w], i) => {
        mist += brushStroke(L.resample([[x, y], [x + w, y - 3]], 10), 7, 400 + i, { color: C.paper, opacity: 0.45, taper: 0.4 });
      });
      return { defs: [g.def, side.def], body: `<path d="${shape}" fill="${g.url}" fill-opacity="0.92"/><path d="${shape}" fill="${side.url}"/>` +
        cun + brushStroke(pts, 4, 18, { color: C.ink, opacity: 0.55, taper: 0.12 }) + mist };
    };
    return [base,
      { defs: [sky.def], body: `<rect width="480" height="430" fill="${sky.url}"/>` },
      P.cloud(70, 92, 46, 4, { opacity: 0.95 }),
      P.cloud(418, 54, 38, 9, { opacity: 0.95 }),
      P.cloud(440, 300, 30, 13, { opacity: 0.8 }),
      massif(),
      mid,
      // a small pavilion on the right-hand hill
      `<g transform="translate(392,594)" opacity="0.85">` +
        `<path d="M-26,0 Q0,-8 26,0 L30,-4 Q0,-16 -30,-4 Z" fill="${C.ink2}"/>` +
        `<path d="M-20,-1 L-20,22 M20,-1 L20,22 M-6,-1 L-6,22 M6,-1 L6,22" stroke="${C.ink2}" stroke-width="3"/>` +
        `<path d="M-18,-14 Q0,-30 18,-14 Q0,-20 -18,-14 Z" fill="${C.red}"/><path d="M0,-26 L0,-33" stroke="${C.ink2}" stroke-width="2.5"/>` +
        `<rect x="-28" y="20" width="56" height="5" rx="2" fill="${C.ink2}"/></g>`,
      near,
      P.birds(46, 262, 3, 7),
      P.screenFrame(480, 800, 31)];
  });

  // Rotating sun behind the title: rays fade outwards so the title stays readable.
  file('sunshine', 600, 600, () => {
    const ray = radGrad([[0.2, C.goldLight, 0.75], [1, C.gold, 0]], { r: 0.5 });
    const disc = radGrad([[0, '#F8DC8A'], [0.7, C.goldLight], [1, C.gold]], { r: 0.5 });
    let rays = '';
    const n = 20;
    for (let i = 0; i < n; i++) {
      const a = (i / n) * Math.PI * 2;
      const long = i % 2 === 0;
      const r0 = 88, r1 = long ? 298 : 230, half = long ? 0.085 : 0.065;
      const p = (rr, aa) => `${f(300 + rr * Math.cos(aa))},${f(300 + rr * Math.sin(aa))}`;
      rays += `M${p(r0, a - half)} L${p(r1, a - half * 0.25)} L${p(r1, a + half * 0.25)} L${p(r0, a + half)} Z `;
    }
    const ring = jitter(L.ellipsePts(300, 300, 92, 92, 120), 3, 1.2);
    let dots = '';
    for (let i = 0; i < 20; i++) {
      const a = ((i + 0.5) / 20) * Math.PI * 2;
      dots += `<circle cx="${f(300 + 122 * Math.cos(a))}" cy="${f(300 + 122 * Math.sin(a))}" r="5" fill="${C.goldLight}" fill-opacity="0.8"/>`;
    }
    return [{ defs: [ray.def, disc.def], body: `<path d="${rays}" fill="${ray.url}"/>` }, dots,
      `<circle cx="300" cy="300" r="92" fill="${disc.url}"/>`,
      `<circle cx="272" cy="270" r="34" fill="#FFFFFF" fill-opacity="0.22"/>`,
      inkRing(ring, 4, 7, { color: C.goldDark, opacity: 0.8 })];
  });

  // Title characters, each on its own seal tile, slightly tilted by hand.
  const title = ['成', '语', '故', '事', '乐', '园'];
  const tilt = [-4, 3, -2, 4, -3, 3];
  title.forEach((ch, i) => file(`title_${i + 1}`, 160, 160, () => {
    const tone = i < 4 ? 'red' : 'jade';
    const b = P.roundBody(14, 12, 132, 138, 30, { tone, sw: 6, seed: 40 + i, shadow: 6 });
    const inner = jitter(roundRectPts(26, 23, 108, 108, 20), 50 + i, 0.6);
    return [{ defs: b.defs, body: `<g transform="rotate(${tilt[i]},80,80)">` + b.body +
      inkRing(inner, 2.5, 60 + i, { color: C.paper, opacity: 0.7 }) +
      textShadowed(80, 77, ch, { size: 92, fill: C.paper }) + '</g>' }];
  }));

  // Firework burst in six moments: core flash, rays shooting out, sparks, fading embers.
  const burst = [
    { ri: 0, ro: 26, core: 16, w: 7, op: 1 },
    { ri: 8, ro: 52, core: 12, w: 7, op: 1 },
    { ri: 28, ro: 80, core: 7, w: 6, op: 1 },
    { ri: 54, ro: 86, core: 0, w: 4.5, op: 0.9, sparks: 1 },
    { ri: 76, ro: 88, core: 0, w: 3, op: 0.7, sparks: 1, drop: 3 },
    { ri: 0, ro: 0, core: 0, w: 0, op: 0.45, sparks: 1, drop: 7 },
  ];
  burst.forEach((b, k) => file(`firework${k + 1}`, 200, 200, () => {
    let body = `<g opacity="${b.op}">`;
    const n = 12;
    for (let i = 0; i < n; i++) {
      const a = (i / n) * Math.PI * 2 + 0.1;
      const col = i % 2 ? C.red : C.gold;
      if (b.ro > b.ri + 2) {
        body += brushStroke(L.resample([[100 + b.ri * Math.cos(a), 100 + b.ri * Math.sin(a)], [100 + b.ro * Math.cos(a), 100 + b.ro * Math.sin(a)]], 4), b.w, 100 + i, { color: col, taper: 0.45 });
        const a2 = a + Math.PI / n;
        const r1 = b.ri * 0.8, r2 = b.ro * 0.72;
        if (r2 > r1 + 2) body += brushStroke(L.resample([[100 + r1 * Math.cos(a2), 100 + r1 * Math.sin(a2)], [100 + r2 * Math.cos(a2), 100 + r2 * Math.sin(a2)]], 4), b.w * 0.6, 200 + i, { color: C.goldLight, taper: 0.45 });
      }
      if (b.sparks) {
        const rr = Math.max(b.ro, 86), dy = b.drop || 0;
        body += `<circle cx="${f(100 + rr * Math.cos(a))}" cy="${f(100 + rr * Math.sin(a) + dy)}" r="${k === 5 ? 3 : 4}" fill="${col}"/>`;
        const a2 = a + Math.PI / n;
        body += `<circle cx="${f(100 + rr * 0.78 * Math.cos(a2))}" cy="${f(100 + rr * 0.78 * Math.sin(a2) + dy * 1.4)}" r="2.5" fill="${C.goldLight}"/>`;
      }
    }
    if (b.core) body += `<circle cx="100" cy="100" r="${b.core + 5}" fill="${C.goldLight}" fill-opacity="0.6"/><circle cx="100" cy="100" r="${b.core}" fill="#FFF6DA"/>`;
    return [body + '</g>'];
  }));

  // Menu buttons.
  const btn = (name, w, h, label, opts) => file(name, w, h, () => [P.button(w, h, label, opts)]);
  btn('btn_exit', 88, 50, '退出', { tone: 'paper', icon: 'exit', sw: 3.5, seed: 3 });
  btn('btn_start1', 260, 100, '开始', { tone: 'red', icon: 'play', size: 50, sw: 5, seed: 5 });
  btn('btn_start', 260, 100, '开始', { tone: 'gold', icon: 'play', size: 50, sw: 5, seed: 6 });
  // Side buttons are shown at 0.3: outline and lettering are drawn thick to stay crisp.
  btn('comment_showbtn', 260, 130, '反馈', { tone: 'jade', size: 56, sw: 11, seed: 7 });
  btn('del_account', 260, 130, '注销账号', { tone: 'red', size: 50, sw: 11, seed: 8 });
  btn('comment_update', 260, 130, '更新账号', { tone: 'gold', size: 50, sw: 11, seed: 9 });
  btn('yszc_showbtn1', 260, 130, '隐私政策', { tone: 'sky', size: 50, sw: 11, seed: 10 });
  btn('yszc_showbtn2', 260, 130, '用户协议', { tone: 'sky', size: 50, sw: 11, seed: 11 });

  // Consent dialogs.
  file('yszc_blackbg', 480, 800, () => [`<rect width="480" height="800" fill="${C.ink}" fill-opacity="0.6"/>`]);

  // The panel is shown at 0.75 across and 0.4 up (0.25 in the second dialog):
  // it is drawn in on-screen proportions and stretched back, so the frame
  // keeps an even line width where it is seen.
  file('yszc_bg', 600, 900, () => {
    const sx = 600 / 450, sy = 900 / 360;
    const g = linGrad([[0, '#FBF4E4'], [1, C.paper2]]);
    const pts = jitter(roundRectPts(4, 4, 442, 350, 22, 5), 71, 0.6);
    const inner = jitter(roundRectPts(13, 12, 424, 334, 14, 5), 72, 0.4);
    return [{ defs: [g.def], body: `<g transform="scale(${f(sx)},${f(sy)})">` +
      `<path d="${smoothClosed(pts.map(p => [p[0], p[1] + 2]))}" fill="${C.ink}" fill-opacity="0.2"/>` +
      `<path d="${smoothClosed(pts)}" fill="${g.url}"/>` +
      inkRing(inner, 1.4, 73, { color: C.gold, opacity: 0.9 }) +
      P.cornerFrets(450, 356, 20, 16, { sw: 2 }) +
      inkRing(pts, 4, 74) + '</g>' }];
  });

  btn('yszc_btn_cancel', 280, 100, '不同意', { tone: 'paper', size: 44, sw: 6, seed: 12 });
  btn('yszc_btn_ok', 280, 100, '同意', { tone: 'red', size: 46, sw: 6, seed: 13 });
  btn('yszc_btn_second_exit', 280, 100, '退出应用', { tone: 'paper', size: 42, sw: 6, seed: 14 });
  btn('yszc_btn_second_ok', 280, 100, '同意并继续', { tone: 'red', size: 40, sw: 6, seed: 15 });
  btn('yszc_btn_back', 280, 100, '返回', { tone: 'jade', icon: 'back', size: 44, sw: 6, seed: 16 });
};
