'use strict';
// Mock-ups of the puzzle screens for judging sizes and overlaps: rendered
// PNGs composited at their layout positions (percent, y from the bottom)
// and scales on a 480 x 800 canvas with ImageMagick.
// Usage: node art2_mock.js PNGDIR OUTDIR   (PNGDIR holds the rendered art)
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const FONT = '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc';

// [image, x %, y %, scale x, scale y, anchor y] or ['#text', x %, y %, px, words, colour]
function gate(finished, page) {
  const e = [['game55_gatebg', 50, 50, 1, 1], ['btn_fallback', 10, 8, 1, 1]];
  for (let k = 1; k <= 35; k++) {
    const level = (page - 1) * 35 + k;
    const c = (k - 1) % 5, r = Math.floor((k - 1) / 5);
    const x = 12 + 19 * c, y = 80 - 10 * r;
    const open = level <= finished + 1;
    e.push([open ? 'game55_gate_open' : 'game55_gate_close', x, y, 0.9, 0.9]);
    if (open) e.push(['#text', x, y, 27, String(level), 'black']);
  }
  if (page > 1) e.push(['btn_prev', 70, 8, 1, 1]);
  if (page < 2) e.push(['btn_next', 90, 8, 1, 1]);
  e.push([page === 1 ? 'ball_selected' : 'ball', 45, 8, 0.5, 0.5]);
  e.push([page === 2 ? 'ball_selected' : 'ball', 55, 8, 0.5, 0.5]);
  return e;
}

const CHARS = '画蛇添足守株待兔亡羊补牢对牛弹琴井底之蛙掩耳盗铃刻舟求剑狐假虎威杯弓蛇影叶公好龙望梅止渴鹤立鸡群';
function game({ selected = [], hidden = [], extra = [] } = {}) {
  const e = [['game55_gamebg', 50, 50, 1, 1], ['game55_kuang_top', 50, 80, 1, 1], ['game55_clock', 50, 95, 1, 1],
    ['game55_progessbg', 50, 85, 0.75, 0.86], ['game55_progess', 50, 85, 0.75 * 0.6, 0.85],
    ['#text', 24, 76, 25, '12', 'white'], ['#text', 62, 76, 25, '1230', 'white'], ['game55_button_help', 87, 76, 0.4, 0.4]];
  for (let p = 1; p <= 36; p++) {
    if (hidden.includes(p)) continue;
    const c = (p - 1) % 6, r = Math.floor((p - 1) / 6);
    const x = 10 + 16 * c, y = 10 + 10 * r;
    const slot = selected.indexOf(p) + 1;
    e.push([slot ? `game55_select_font_bg${slot}` : 'game55_select_font_bg', x, y, 1, 1]);
    e.push(['#text', x - 0.21, y - 0.125, 32, CHARS[p - 1], 'white']);
  }
  e.push(['btn_fallback', 6, 69, 0.7, 0.7]);
  return e.concat(extra);
}

const SCREENS = {
  gate1: gate(5, 1),
  gate2: gate(40, 2),
  game: game({ selected: [3, 9, 14, 20] }),
  game_msg: game({ selected: [3, 9, 14], extra: [['game55_msg_right_bg', 50, 40, 0.5, 0.5], ['game55_point_add10', 56, 46, 0.25, 0.25, 0]] }),
  game_hint: game({ hidden: [1, 2, 3, 4], extra: [['game55_msg_tishi', 50, 40, 0.9, 0.9], ['#text', 50, 37, 42, '守 株 待 兔', 'white'],
    ['game55_point_rm30', 50, 46, 0.25, 0.25, 0]] }),
  game_info: game({ hidden: [1, 2, 3, 4], extra: [['game55_msg_cybg', 50, 40, 1, 0.9], ['#text', 51, 51, 42, '画蛇添足', 'white'],
    ['#textbox', 52, 28, 23, '画蛇时给蛇添上脚。比喻做了多余的事，非但无益，反而不合适。出自《战国策》。', 'white']] }),
  game_win: game({ hidden: [1, 2, 3, 4, 5, 6], extra: [['resultbg', 50, 50, 1, 1], ['game55_img_win', 50, 45, 1, 1]] }),
  game_lose: game({ extra: [['resultbg', 50, 50, 1, 1], ['game55_img_lose', 50, 45, 1, 1]] }),
};

function build(list, dir, out) {
  const args = ['-size', '480x800', 'xc:white'];
  for (const e of list) {
    if (e[0] === '#text' || e[0] === '#textbox') {
      const [kind, x, y, px, words, col] = e;
      if (kind === '#textbox') {
        // 730 x 600 box at 0.5, aligned top left, centred on the point.
        args.push('(', '-size', '365x300', '-background', 'none', '-fill', col, '-font', FONT, '-pointsize', String(px), `caption:${words}`, ')',
          '-geometry', `+${Math.round(x * 4.8 - 182.5)}+${Math.round(800 - y * 8 - 150)}`, '-composite');
        continue;
      }
      args.push('-font', FONT, '-pointsize', String(px), '-fill', col, '-gravity', 'NorthWest');
      const w = [...words].reduce((s, ch) => s + (/[\x20-\x7e]/.test(ch) ? px * 0.55 : px), 0);
      args.push('-annotate', `+${Math.round(x * 4.8 - w / 2)}+${Math.round(800 - y * 8 - px * 0.62)}`, words);
      continue;
    }
    const [img, x, y, sx, sy, ay = 0.5] = e;
    const file = path.join(dir, img + '.png');
    if (!fs.existsSync(file)) { console.warn(`mock: no ${img}.png, left out`); continue; }
    const [w0, h0] = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ').map(Number);
    const w = Math.max(1, Math.round(w0 * sx)), h = Math.max(1, Math.round(h0 * sy));
    const left = Math.round(x * 4.8 - w / 2), top = Math.round(800 - y * 8 - h * (1 - ay));
    args.push('(', file, '-resize', `${w}x${h}!`, ')', '-geometry', `${left >= 0 ? '+' : ''}${left}${top >= 0 ? '+' : ''}${top}`, '-composite');
  }
  args.push(out);
  execFileSync('convert', args);
}

const [dir, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
for (const [name, list] of Object.entries(SCREENS)) build(list, dir, path.join(outDir, `mock_${name}.png`));
console.log(`mock-ups written to ${outDir}`);
