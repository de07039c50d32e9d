'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const Database = require('better-sqlite3');
const { writeDatabase, attachStories } = require('../lib/db');

const idioms = () => [
  { name: "一丘之貉", spell: 'yī qiū zhī hé', content: '比喻同类。', derivation: '语出《汉书》。' },
  { name: '守株待兔', spell: 'shǒu zhū dài tù', content: '比喻死守经验。', derivation: null },
  { name: "ab'c", spell: 'a', content: '引号。', derivation: null },
];

test('stories join their idioms; unknown and repeated titles fail', () => {
  const rows = idioms();
  const errors = attachStories(rows, [
    { file: 'a', title: '守株待兔', sample: '例句。' },
    { file: 'b', title: '不存在的', sample: '' },
    { file: 'c', title: '守株待兔', sample: '' },
  ]);
  assert.strictEqual(rows[1].samples, '例句。');
  assert.strictEqual(errors.length, 2);
  assert.match(errors[0], /b\.txt: title "不存在的" is not an idiom/);
  assert.match(errors[1], /c\.txt: .*already told by a\.txt/);
});

test('the database answers the app\'s queries and is reproducible', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'db-'));
  const stories = [{ file: 'shou_zhu_dai_tu', title: '守株待兔', sample: '例句。' }, { file: 'quote', title: "ab'c", sample: '' }];
  const files = ['one.db3', 'two.db3'].map((f) => path.join(dir, f));
  for (const f of files) {
    const rows = idioms();
    attachStories(rows, stories);
    writeDatabase(f, rows, stories);
  }
  assert.ok(fs.readFileSync(files[0]).equals(fs.readFileSync(files[1])), 'same rows, same bytes');
  assert.deepStrictEqual(fs.readdirSync(dir).sort(), ['one.db3', 'two.db3'], 'no temporary file left');
  const db = new Database(files[0], { readonly: true });
  assert.deepStrictEqual(db.prepare('select ID, name from cy where name like ? order by name').all('%兔'), [{ ID: 2, name: '守株待兔' }]);
  assert.deepStrictEqual(db.prepare('select * from cy where ID =1').get(), { ID: 1, name: '一丘之貉', spell: 'yī qiū zhī hé', content: '比喻同类。', derivation: '语出《汉书》。', samples: null });
  assert.strictEqual(db.prepare('select samples from cy where name = ?').get('守株待兔').samples, '例句。');
  assert.deepStrictEqual(db.prepare('select name, content from cy where name = ?').get("ab'c"), { name: "ab'c", content: '引号。' });
  assert.deepStrictEqual(db.prepare('select id, d_title, d_file from t_fablewick where d_title like ? order by d_title').all('%株%'), [{ id: 1, d_title: '守株待兔', d_file: 'shou_zhu_dai_tu' }]);
  assert.deepStrictEqual(db.prepare('select * from t_fablewick where id =2').get(), { id: 2, d_title: "ab'c", d_file: 'quote' });
  const plan = (sql, ...args) => db.prepare(`explain query plan ${sql}`).all(...args).map((r) => r.detail).join(' ');
  assert.match(plan('select * from cy where name = ?', 'x'), /USING INDEX cy_name/);
  assert.match(plan('select ID, name from cy where name like ? order by name', 'x%'), /INDEX cy_name/);
  assert.match(plan('select id, d_title, d_file from t_fablewick order by d_title'), /t_fablewick_title/);
  assert.strictEqual(db.pragma('journal_mode', { simple: true }), 'delete');
  assert.strictEqual(db.pragma('page_size', { simple: true }), 4096);
  db.close();
  fs.rmSync(dir, { recursive: true });
});
