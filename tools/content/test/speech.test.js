'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pinyin } = require('pinyin-pro');
const { markedToNumbered, speakable, storyScript } = require('../lib/speech');

test('marked syllables become numbered ones', () => {
  const cases = [['zhāo', 'zhao1'], ['lǜ', 'lü4'], ['shén', 'shen2'], ['hǎo', 'hao3'], ['zi', 'zi5']];
  for (const [m, n] of cases) assert.strictEqual(markedToNumbered(m), n);
});

test('story text becomes numbered pinyin with pauses and spoken tones', () => {
  assert.strictEqual(speakable('“一个”农夫，辛苦地耕地……《书》！', pinyin), 'yi2 ge4 nong2 fu1, xin1 ku3 de5 geng1 di4, shu1!');
});

test('the voice reads the script as Mandarin, not spelled out in English', () => {
  const story = { file: 'x', title: '守株待兔', body: '从前，宋国有个农夫。\n他心想：种地又累又慢。' };
  const file = path.join(os.tmpdir(), `speech-${process.pid}.ssml`);
  fs.writeFileSync(file, storyScript(story, 'shǒu zhū dài tù'));
  const phonemes = execFileSync('espeak-ng', ['-v', 'cmn-latn-pinyin', '-m', '-q', '-x', '-f', file], { encoding: 'utf8' });
  fs.rmSync(file);
  assert.ok(!phonemes.includes('(en)'), phonemes);
  assert.match(phonemes, /s\.'ou21/); // shou3
});
