'use strict';
// Story files of content/stories: "<d_file>.txt", UTF-8, a header of
// "key: value" lines, a line "---", then the story body. The header gives
// the title (the idiom), our sample sentence, the idiom's meaning as the
// player shows it, and its source where the origin is known.

const fs = require('fs');
const path = require('path');
const { checkSource } = require('./authored');

const FILE_NAME = /^[a-z0-9_]+\.txt$/;

// Parses one story file. Throws with the file name and line on bad input.
function parseStory(file, text) {
  const where = path.basename(file);
  if (text.charCodeAt(0) === 0xfeff) text = text.slice(1);
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  const header = {};
  let i = 0;
  for (; i < lines.length; i++) {
    const line = lines[i];
    if (line.trim() === '---') break;
    if (!line.trim()) continue;
    const m = line.match(/^([a-z_]+):\s*(.*)$/);
    if (!m) throw new Error(`${where}:${i + 1}: expected "key: value" or "---"`);
    header[m[1]] = m[2].trim();
  }
  if (i >= lines.length) throw new Error(`${where}: no "---" line between the header and the story`);
  const body = lines
    .slice(i + 1)
    .map((l) => l.trim())
    .filter((l) => l)
    .join('\n');
  if (!header.title) throw new Error(`${where}: no title`);
  if (!body) throw new Error(`${where}: empty story`);
  checkSource(header.source, where);
  return { file: path.basename(file, '.txt'), title: header.title, sample: header.sample || '', meaning: header.meaning || '', source: header.source || '', body };
}

// All stories, sorted by file name in byte order (the ids follow it).
function loadStories(dir) {
  if (!fs.existsSync(dir)) return [];
  const names = fs.readdirSync(dir).filter((n) => n.endsWith('.txt'));
  const bad = names.filter((n) => !FILE_NAME.test(n));
  if (bad.length) throw new Error(`stories: file names must be lower-case letters, digits and "_": ${bad.join(', ')}`);
  names.sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b)));
  return names.map((n) => parseStory(path.join(dir, n), fs.readFileSync(path.join(dir, n), 'utf8')));
}

module.exports = { parseStory, loadStories };
