'use strict';
const test = require('node:test');
const assert = require('node:assert');
const { writePlist, readPlist } = require('../lib/plist');

test('strings plist is sorted, escaped and reads back', () => {
  const dict = { b: '共 <3> & 个', a: '一', game55_10: '兔', game55_9: '守', empty_ok: ' ' };
  const bytes = writePlist(dict);
  assert.ok(bytes.equals(writePlist({ ...dict })), 'same texts, same bytes');
  const text = bytes.toString('utf8');
  assert.match(text, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<plist version="1.0">\n<dict>\n/);
  assert.ok(text.indexOf('<key>a</key>') < text.indexOf('<key>b</key>'));
  assert.ok(text.includes('共 &lt;3&gt; &amp; 个'));
  assert.deepStrictEqual(readPlist(text), dict);
});

test('a text XML cannot hold is refused, not written', () => {
  assert.throws(() => writePlist({ bad: 'a\u0001b' }), /control character/);
  assert.throws(() => writePlist({ n: 5 }), /not text/);
});
