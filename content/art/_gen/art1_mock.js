'use strict';
// Screen mock-up for judging sizes and overlaps: composites rendered PNGs at
// layout positions (percent, y from the bottom) and scales onto a 480 x 800
// canvas with ImageMagick. Usage: node art1_mock.js SCREEN PNGDIR OUT.png
const { execFileSync } = require('child_process');
const path = require('path');
const FONT = '/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc';

// [image, x %, y %, scale x, scale y, anchor x, anchor y] or ['#text', x %, y %, px, 'words', anchor x, colour]
const S = {
  loading: [['menubg', 50, 50, 1, 1], ['#text', 50, 55, 15, '正在加载…', 0.5, 'white'], ['#text', 50, 48, 15, '42%', 0.5, 'white']],
  loadingdark: [['menubg', 50, 50, 1, 1], ['#text', 50, 55, 15, '正在加载…'], ['#text', 50, 48, 15, '42%']],
  menu: [['menubg', 50, 50, 1, 1], ['btn_exit', 10, 7, 1, 1], ['btn_start1', 50, 23, 0.8, 0.8], ['sunshine', 50, 73, 0.6, 0.6],
    ['title_1', 14, 80, 0.55, 0.55], ['title_2', 38, 80, 0.55, 0.55], ['title_3', 62, 80, 0.55, 0.55], ['title_4', 86, 80, 0.55, 0.55],
    ['title_5', 38, 65, 0.605, 0.605], ['title_6', 62, 65, 0.55, 0.55],
    ['comment_showbtn', 91, 52, 0.3, 0.3], ['del_account', 91, 46, 0.3, 0.3], ['comment_update', 91, 40, 0.3, 0.3],
    ['yszc_showbtn1', 9, 52, 0.33, 0.33], ['yszc_showbtn2', 9, 46, 0.3, 0.3], ['firework3', 30, 55, 0.8, 0.8], ['firework5', 75, 85, 0.8, 0.8]],
  consent1: [['@menu'], ['yszc_blackbg', 50, 50, 1, 1], ['yszc_bg', 50, 40, 0.75, 0.4], ['#text', 50, 55, 30, '用户协议与隐私政策'],
    ['#text', 51, 45, 19, '欢迎使用本应用。我们非常重视您的个人信息'], ['#text', 25, 31, 19, '点击查看'], ['#text', 44, 31, 19, '《隐私政策》', 0.5, 'blue'],
    ['yszc_btn_cancel', 32, 22, 0.5, 0.5], ['yszc_btn_ok', 68, 22, 0.5, 0.5]],
  consent2: [['@menu'], ['yszc_blackbg', 50, 50, 1, 1], ['yszc_bg', 50, 40, 0.75, 0.25], ['#text', 50, 48, 30, '温馨提示'],
    ['#text', 51, 40, 19, '若不同意，将无法继续使用本应用。'], ['yszc_btn_second_exit', 32, 31, 0.5, 0.5], ['yszc_btn_second_ok', 68, 31, 0.5, 0.5]],
  hub: [['gatebg', 50, 50, 1, 1], ['btn_fallback', 10, 7, 1, 1], ['gatebg_1', 50, 63.125, 0.7, 0.7], ['gatebg_2', 50, 33.75, 0.7, 0.7]],
  dsearch: [['game100_search_bg', 50, 50, 1, 1], ['btn_fallback4', 10, 5, 0.85, 0.85], ['game100_search_title', 50, 86.5, 0.6, 0.6],
    ['game100_search_radion_off', 20, 76, 0.9, 0.9, 1], ['#text', 22, 76, 20, '包含', 0], ['game100_search_radion_on', 48, 76, 0.9, 0.9, 1], ['#text', 50, 76, 20, '开头', 0],
    ['game100_search_radion_off', 72, 76, 0.9, 0.9, 1], ['#text', 74, 76, 20, '结尾', 0],
    ['game100_search_editbox', 40, 69, 0.7, 0.7], ['#text', 18, 69, 20, '一', 0], ['game100_search_btn', 78, 69, 0.75, 0.75],
    ['game100_search_line', 49.6, 62.2, 0.65, 0.8], ['game100_search_line', 49.6, 11.8, 0.65, 0.8],
    ['game100_search_list_itembg', 50.9, 57.938, 1, 1], ['#text', 13, 57.938, 20, '一心一意', 0],
    ['game100_search_list_itembg', 50.9, 50.438, 1, 1], ['#text', 13, 50.438, 20, '一石二鸟', 0],
    ['game100_search_list_itembg_light', 50.9, 42.938, 1, 1], ['#text', 13, 42.938, 20, '一鸣惊人', 0],
    ['game100_search_list_itembg', 50.9, 35.438, 1, 1], ['#text', 13, 35.438, 20, '一丝不苟', 0],
    ['game100_search_list_itembg', 50.9, 27.938, 1, 1], ['#text', 13, 27.938, 20, '一帆风顺', 0],
    ['game100_search_list_itembg', 50.9, 20.438, 1, 1], ['#text', 13, 20.438, 20, '一举两得', 0],
    ['game100_search_list_itembg', 50.9, 12.938, 1, 1], ['#text', 13, 12.938, 20, '一叶知秋', 0],
    ['#text', 51, 9, 17, '共 318 个']],
  ddetail: [['game100_detail_bg', 50, 50, 1, 1], ['btn_fallback4', 10, 4.5, 0.85, 0.85], ['#text', 50, 80, 50, '一心一意', 0.5, 'rgb(197,127,58)'],
    ['game100_detail_tip_py', 15, 70, 0.4, 0.4, 0], ['#text', 15, 66, 17, 'yī xīn yī yì', 0],
    ['game100_detail_tip_jieshi', 15, 60, 0.4, 0.4, 0], ['game100_detail_scrollviewbg', 50.5, 52, 0.75, 0.35], ['#text', 14, 54.5, 18, '只有一个心眼儿，没有别的考虑。', 0],
    ['game100_detail_tip_chuchu', 15, 43, 0.4, 0.4, 0], ['game100_detail_scrollviewbg', 50.5, 35, 0.75, 0.35], ['#text', 14, 37.5, 18, '《三国志·魏书·杜恕传》', 0],
    ['game100_detail_tip_juli', 15, 26, 0.4, 0.4, 0], ['game100_detail_scrollviewbg', 50.5, 18, 0.75, 0.35], ['#text', 14, 20.5, 18, '他一心一意地读书。', 0]],
  ssearch: [['game629_search_bg', 50, 50, 1, 1], ['game629_search_topzhangshi', 50, 85, 1, 0.42], ['game629_search_editbox', 32, 84, 0.7, 0.7], ['#text', 10, 84, 20, '全部', 0, 'grey'],
    ['game629_search_btn', 79, 84, 0.5, 0.6],
    ['game629_search_listitembg', 50, 75.312, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 75.312, 0.45, 0.45], ['#text', 19.17, 75.312, 25, '愚公移山', 0],
    ['game629_search_listitembg', 50, 65.562, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 65.562, 0.45, 0.45], ['#text', 19.17, 65.562, 25, '亡羊补牢', 0],
    ['game629_search_listitembg', 50, 55.812, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 55.812, 0.45, 0.45], ['#text', 19.17, 55.812, 25, '守株待兔', 0],
    ['game629_search_listitembg_light', 50, 46.062, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 46.062, 0.45, 0.45], ['#text', 19.17, 46.062, 25, '画蛇添足', 0],
    ['game629_search_listitembg', 50, 36.312, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 36.312, 0.45, 0.45], ['#text', 19.17, 36.312, 25, '掩耳盗铃', 0],
    ['game629_search_listitembg', 50, 26.562, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 26.562, 0.45, 0.45], ['#text', 19.17, 26.562, 25, '自相矛盾', 0],
    ['game629_search_listitembg', 50, 16.812, 0.925, 0.7], ['game629_search_listitem_icon', 11.15, 16.812, 0.45, 0.45], ['#text', 19.17, 16.812, 25, '叶公好龙', 0],
    ['game629_search_smallbg', 50, 5, 0.8, 0.3], ['btn_fallback4', 10, 5, 1, 1], ['#text', 54, 5, 25, '共 120 个', 0.5, 'white']],
  splayer: [['game629_detail_bg', 50, 50, 1, 1], ['btn_fallback4', 9, 71, 1, 1], ['#text', 49, 57.5, 50, '愚公移山'],
    ['#text', 14, 49, 22, '拼音：', 0], ['#text', 14, 45, 20, 'yú gōng yí shān', 0], ['#text', 14, 39, 22, '解释：', 0], ['#text', 14, 34.6, 20, '比喻做事有毅力，不怕困难。', 0],
    ['game629_detail_btn_bg', 50, 10, 0.88, 0.45], ['game629_sliderTrack', 66, 14, 1, 1], ['game629_sliderProgress', 53.4, 14, 0.4, 1], ['game629_sliderThumb', 55, 14, 1, 1], ['#text', 80, 16.5, 15, '01:05 / 12:40'],
    ['game629_detail_btn_pause', 60, 7, 0.8, 0.8], ['game629_detail_btn_prev', 44, 7, 0.8, 0.8], ['game629_detail_btn_next', 76, 7, 0.8, 0.8], ['game629_detail_btn_set', 90, 7, 0.125, 0.125],
    ['game629_detail_cd', 20, 10, 0.4, 0.4]],
  playset: [['game629_playset_bg', 50, 50, 1, 1], ['game629_playset_title', 50, 70, 0.5, 0.5], ['game629_playset_btn_cancel', 27, 10, 0.75, 0.75], ['game629_playset_btn_ok', 73, 10, 0.75, 0.75],
    ['game629_playset_radio_on', 28, 54, 0.95, 0.95, 1], ['#text', 31, 54, 30, '单曲播放', 0], ['game629_playset_radio_off', 28, 44, 0.95, 0.95, 1], ['#text', 31, 44, 30, '单曲循环', 0],
    ['game629_playset_radio_off', 28, 34, 0.95, 0.95, 1], ['#text', 31, 34, 30, '列表循环', 0]],
  comment: [['comment_bg', 50, 50, 1, 1], ['#text', 1, 3, 18, 'ID:1766497200', 0], ['comment_title', 50, 73, 0.5, 0.5], ['comment_editbox_bg', 50, 55, 0.8, 0.8], ['#text', 17, 64, 15, '请输入…', 0, 'grey'],
    ['comment_btn_commit', 30, 37, 0.75, 0.75], ['comment_btn_cancel', 70, 37, 0.75, 0.75]],
  commentsent: [['@comment'], ['resultbg', 50, 50, 1, 1], ['comment_dialog_bg', 50, 50, 0.9, 0.9], ['comment_btn_back', 50, 40, 0.9, 0.9]],
  update: [['comment_update_bg', 50, 50, 1, 1], ['comment_update_title', 50, 73, 0.5, 0.5], ['#text', 12, 61, 22, '如需更新账号信息，请在下面', 0], ['#text', 12, 57.5, 22, '填写您要更新的内容。', 0],
    ['comment_editbox_bg', 50, 43.5, 0.7, 0.7], ['comment_update_btn_ok', 30, 10, 0.75, 0.75], ['comment_btn_cancel', 70, 10, 0.75, 0.75]],
  del: [['del_account_bg', 50, 50, 1, 1], ['del_account_title', 50, 70, 0.5, 0.5], ['#text', 12, 59, 25, '注销账号后，您的所有记录', 0], ['#text', 12, 55, 25, '将被删除且无法恢复。', 0],
    ['del_account_btn_ok', 30, 13, 0.75, 0.75], ['comment_btn_back', 70, 13, 0.75, 0.75]],
  delsent: [['@del'], ['resultbg', 50, 50, 1, 1], ['del_account_dialog_bg', 50, 50, 0.9, 0.9], ['comment_btn_back', 50, 40, 0.9, 0.9]],
  updsent: [['@update'], ['resultbg', 50, 50, 1, 1], ['comment_update_dialog_bg', 50, 50, 0.9, 0.9], ['comment_btn_back', 50, 40, 0.9, 0.9]],
};

function build(name, dir) {
  const args = ['-size', '480x800', 'xc:white'];
  const add = (list) => {
    for (const e of list) {
      if (e[0] === '@' + e[0].slice(1) && e[0][0] === '@') { add(S[e[0].slice(1)]); continue; }
      if (e[0] === '#text') {
        const [, x, y, px, words, ax = 0.5, col = 'black'] = e;
        const w = [...words].length * px * 0.95;
        args.push('-font', FONT, '-pointsize', String(px), '-fill', col, '-annotate', `+${Math.round(x * 4.8 - w * ax)}+${Math.round(800 - y * 8 + px * 0.36)}`, words);
        continue;
      }
      const [img, x, y, sx, sy, ax = 0.5, ay = 0.5] = e;
      const file = path.join(dir, img + '.png');
      const dim = execFileSync('identify', ['-format', '%w %h', file]).toString().split(' ').map(Number);
      const w = Math.max(1, Math.round(dim[0] * sx)), h = Math.max(1, Math.round(dim[1] * sy));
      const left = Math.round(x * 4.8 - w * ax), top = Math.round(800 - y * 8 - h * (1 - ay));
      args.push('(', file, '-resize', `${w}x${h}!`, ')', '-geometry', `${left >= 0 ? '+' : ''}${left}${top >= 0 ? '+' : ''}${top}`, '-composite');
    }
  };
  add(S[name]);
  return args;
}

if (require.main === module) {
  const [screen, dir, outFile] = process.argv.slice(2);
  execFileSync('convert', [...build(screen, dir), outFile]);
}
module.exports = { S, build };
