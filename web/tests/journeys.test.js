// The app in headless Chromium, driven as a person would (mouse clicks, a finger on a phone, typed
// text into the page), and checked through the app's own state (Module.dump(), the headless dump).
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const http = require("http");
const path = require("path");
const {ROOT, start, openApp, dump, waitForScene, nodes, byImage, byText, tapAt, tapNode} = require("./support.js");

const Database = require(path.join(ROOT, "tools", "content", "node_modules", "better-sqlite3"));

let env;
test.before(async () => { env = await start(); });
test.after(async () => { await env.close(); });

const pause = (page, seconds) => page.waitForTimeout(seconds * 1000);
const key = (d, name) => (d.keys || {})[name];

// Consent (agree), then the menu's start button, then the hub: the road every journey begins with.
async function agreeAndOpenHub(page, {touch = false} = {}) {
  let d = await waitForScene(page, "MenuSence");
  await pause(page, 0.3);
  d = await dump(page);
  assert.ok(byImage(d, "yszc_btn_ok.png"), "the consent dialog is shown on a first visit");
  await tapAt(page, 68, 22, {touch}); // agree
  await pause(page, 1.2);
  await tapAt(page, 50, 23, {touch}); // start
  return waitForScene(page, "GateSence");
}

// Loads a fresh page on the same browser profile, as a reload does.
async function reload(page) {
  await page.evaluate(() => Module.wickStorage.settled());
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.dump && Module.dump(), null, {timeout: 15000});
}

test("consent, menu, hub, a dictionary search for 一, its count and first idiom, the detail and back", async () => {
  const {page, context} = await openApp(env);
  await agreeAndOpenHub(page);
  await tapAt(page, 50, 34); // the dictionary entry
  let d = await waitForScene(page, "Game100SearchSence");

  await tapAt(page, 40, 69); // the search box
  await pause(page, 0.1);
  assert.equal(await page.evaluate(() => document.activeElement.id), "wick-text", "the text element has focus");
  for (let i = 0; i < 10; ++i)
    await page.keyboard.press("Backspace");
  await page.keyboard.insertText("一");
  await tapAt(page, 17, 76); // contains
  await tapAt(page, 78, 69); // search
  await pause(page, 0.5);
  d = await dump(page);

  const db = new Database(path.join(ROOT, "build", "assets", "fablewick.db3"), {readonly: true});
  const expected = db.prepare("select count(*) as n from cy where name like ?").get("%一%").n;
  const first = db.prepare("select name from cy where name like ? order by id limit 1").get("%一%");
  db.close();
  assert.ok(expected > 100);
  assert.ok(byText(d, `共 ${expected} 个`), `the count label says 共 ${expected} 个`);
  const names = nodes(d).filter((n) => n.text && /^[\u4e00-\u9fff，]{4,}$/.test(n.text) && n.text.includes("一"));
  assert.ok(names.length > 0, "the list shows idioms with 一");
  assert.ok(byText(d, first.name), `the first idiom ${first.name} is listed`);

  await tapNode(page, byText(d, first.name));
  d = await waitForScene(page, "Game100DetailSence");
  assert.ok(byText(d, first.name), "the detail page names the idiom");
  await page.keyboard.press("Escape"); // the back key
  d = await waitForScene(page, "Game100SearchSence");
  assert.ok(byText(d, `共 ${expected} 个`), "back on the search, with its results");
  assert.deepEqual(page.logs.filter((l) => /pageerror|Aborted/.test(l)), []);
  await context.close();
});
