// The app in headless Chromium, driven as a person would (mouse clicks, a finger on a phone, typed
// text into the page), and checked through the app's own state (Module.dump(), the headless dump).
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const http = require("http");
const path = require("path");
const {ROOT, start, openApp, dump, waitForScene, nodes, byImage, byText, tapAt, tapNode, tapField} = require("./support.js");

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
  // The policy pages come from the page's own server here (the packaged address is not reachable).
  const policyBase = env.url.replace(/\/$/, "");
  const {page, context} = await openApp(env, {settings: {policyBase}});
  await waitForScene(page, "MenuSence");
  await pause(page, 0.3);
  // The privacy policy opens in a new tab of the browser.
  const opened = context.waitForEvent("page");
  await tapNode(page, byText(await dump(page), "隐私政策"));
  const tab = await opened;
  await tab.waitForLoadState();
  assert.equal(tab.url(), policyBase + "/html/yszc/yszc_tallowmere_v10.html");
  assert.deepEqual((await dump(page)).urls, [tab.url()]);
  await tab.close();
  await agreeAndOpenHub(page);
  await tapAt(page, 50, 34); // the dictionary entry
  let d = await waitForScene(page, "Game100SearchSence");

  await tapField(page, 40, 69); // the search box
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

// The puzzle's characters of level 1, as the strings dictionary holds them ("game55_N").
function levelOneIdioms() {
  const xml = require("fs").readFileSync(path.join(ROOT, "build", "assets", "strings.plist"), "utf8");
  const chars = {};
  for (const m of xml.matchAll(/<key>game55_(\d+)<\/key>\s*<string>([^<]*)<\/string>/g))
    chars[Number(m[1])] = m[2];
  return [0, 1, 2].map((k) => [1, 2, 3, 4].map((i) => chars[4 * k + i]));
}

// The visible tile labels of the round (tags 1 to 12), by position.
const tiles = (d) => nodes(d).filter((n) => n.kind === "Label" && n.tag >= 1 && n.visible !== false && n.text);

// Hub, level selection, level 1.
async function openLevelOne(page, {touch = false} = {}) {
  await page.mouse.move(0, 0);
  const from = await (await page.locator("#canvas").boundingBox());
  // The hub's list up, to show the puzzle entry (a drag, as a finger would).
  const at = (x, y) => ({x: from.x + from.width * x / 100, y: from.y + from.height * (1 - y / 100)});
  if (touch) {
    const cdp = await page.context().newCDPSession(page);
    const point = (p) => [{x: p.x, y: p.y}];
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: point(at(50, 30))});
    for (let i = 1; i <= 10; ++i)
      await cdp.send("Input.dispatchTouchEvent", {type: "touchMove", touchPoints: point(at(50, 30 + 4 * i))}),
      await pause(page, 0.04);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
  } else {
    const a = at(50, 30), b = at(50, 70);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    for (let i = 1; i <= 10; ++i)
      await page.mouse.move(a.x, a.y + (b.y - a.y) * i / 10), await pause(page, 0.04);
    await page.mouse.up();
  }
  await pause(page, 1.5);
  await tapAt(page, 50, 27, {touch}); // the puzzle
  await waitForScene(page, "Game55GateSence");
  await tapAt(page, 12, 80, {touch}); // level 1
  return waitForScene(page, "GameSence55");
}

// Taps the four tiles of `idiom` in reading order; returns the dumps after each tap.
async function tapIdiom(page, idiom, {touch = false} = {}) {
  const after = [];
  const used = new Set();
  const d = await dump(page);
  for (const ch of idiom) {
    const tile = tiles(d).find((n) => n.text === ch && !used.has(n.tag));
    assert.ok(tile, `a tile shows ${ch}`);
    used.add(tile.tag);
    await tapNode(page, tile, {touch});
    await pause(page, 0.15);
    after.push(await dump(page));
  }
  return after;
}

test("a puzzle round on a phone: taps on the tiles fill the slots", async () => {
  const {page, context} = await openApp(env, {viewport: {width: 390, height: 844}, touch: true});
  await agreeAndOpenHub(page, {touch: true});
  const before = await openLevelOne(page, {touch: true});
  const [first] = levelOneIdioms();
  const tileImage = (d, tag) => nodes(d).find((n) => n.kind === "Sprite" && n.tag === tag).image;
  assert.ok(tiles(before).every((t) => tileImage(before, t.tag) === "game55_select_font_bg.png"), "no slot is filled");
  const steps = await tapIdiom(page, first, {touch: true});
  steps.forEach((d, i) => {
    // The tapped tile takes slot i + 1 (its background shows the slot's number).
    const tile = tiles(before).filter((t) => t.text === first[i])[0];
    assert.equal(tileImage(d, tile.tag), `game55_select_font_bg${i + 1}.png`, `${first[i]} fills slot ${i + 1}`);
    const filled = tiles(d).filter((t) => tileImage(d, t.tag) !== "game55_select_font_bg.png").length;
    assert.equal(filled, i + 1, `${i + 1} slots filled`);
  });
  await context.close();
});

// "mm:ss" (or "mm:ss/mm:ss") labels of the player, in seconds.
function playerTime(d) {
  const label = nodes(d).find((n) => n.kind === "Label" && n.visible !== false && /^\d+:\d\d/.test(n.text || ""));
  assert.ok(label, "the player shows its time");
  const [m, s] = label.text.split(/[:/]/).map(Number);
  return m * 60 + s;
}

test("a story plays: its time label follows the wall clock, and pause stops it", async () => {
  const {page, context} = await openApp(env);
  await agreeAndOpenHub(page);
  await tapAt(page, 50, 63); // the stories entry
  await waitForScene(page, "Game629SearchSence");
  await pause(page, 0.3);
  await tapAt(page, 50, 36); // a story of the list
  let d = await waitForScene(page, "Game629DetailSence");
  // The recording is fetched when first played, then plays.
  await page.waitForFunction(() => {
    const p = (Module.dump().audio.recordings || [])[0];
    return p && p.state === "playing" && p.position > 0;
  }, null, {timeout: 10000, polling: 100});
  d = await dump(page);
  const start = playerTime(d);
  const startedAt = Date.now();
  await pause(page, 3);
  d = await dump(page);
  const elapsed = (Date.now() - startedAt) / 1000;
  const moved = playerTime(d) - start;
  assert.ok(Math.abs(moved - elapsed) <= 1.2, `the label moved ${moved} s in ${elapsed.toFixed(1)} s of wall time`);

  const pauseButton = nodes(d).find((n) => n.image === "game629_detail_btn_pause.png" && n.visible !== false) ||
    nodes(d).find((n) => n.image === "game629_detail_btn_play.png" && n.visible !== false);
  await tapNode(page, pauseButton);
  await pause(page, 0.3);
  const held = playerTime(await dump(page));
  await pause(page, 2);
  d = await dump(page);
  assert.equal(playerTime(d), held, "paused: the label stands still");
  assert.equal(d.audio.recordings[0].state, "paused");
  await context.close();
});

// A feedback server on 127.0.0.1 that answers the page's origin (CORS) and keeps what it got.
function formServer() {
  const got = [];
  const server = http.createServer((req, res) => {
    const cors = {"Access-Control-Allow-Origin": "*", "Access-Control-Allow-Methods": "POST, OPTIONS",
      "Access-Control-Allow-Headers": "Content-Type"};
    if (req.method === "OPTIONS") {
      res.writeHead(204, cors).end();
      return;
    }
    const chunks = [];
    req.on("data", (c) => chunks.push(c));
    req.on("end", () => {
      got.push({method: req.method, path: req.url, type: req.headers["content-type"],
        body: Buffer.concat(chunks).toString("utf8")});
      res.writeHead(200, {...cors, "Content-Type": "application/json"}).end('{"code":0}');
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({server, got,
    base: `http://127.0.0.1:${server.address().port}`})));
}

test("the feedback form posts to a local server, which gets the text intact", async () => {
  const forms = await formServer();
  const {page, context} = await openApp(env, {settings: {serverBase: forms.base}});
  await waitForScene(page, "MenuSence");
  await pause(page, 0.3);
  await tapAt(page, 68, 22); // agree
  await pause(page, 0.5);
  await tapAt(page, 91, 52); // feedback
  await waitForScene(page, "CommentSence");
  await tapField(page, 50, 55); // the text field
  await page.keyboard.insertText("成语 a&b=c+d%20 100%");
  await page.keyboard.press("Enter");
  await page.keyboard.insertText("第二行：画蛇添足");
  await tapAt(page, 30, 37); // send
  for (let i = 0; i < 50 && forms.got.length === 0; ++i)
    await pause(page, 0.1);
  assert.equal(forms.got.length, 1, "one request reached the server");
  const [request] = forms.got;
  assert.equal(request.method, "POST");
  assert.equal(request.path, "/app/addComment.php");
  assert.match(request.type, /^application\/x-www-form-urlencoded/);
  const fields = new URLSearchParams(request.body);
  assert.equal(fields.get("comment"), "成语 a&b=c+d%20 100%\n第二行：画蛇添足");
  const d = await dump(page);
  assert.equal(fields.get("userid"), String(d.keys.user_id));
  assert.deepEqual(d.http.map((r) => [r.method, r.url, r.body]),
    [["POST", forms.base + "/app/addComment.php", request.body]], "the dump says what the server got");
  await context.close();
  forms.server.close();
});

test("a reload keeps the consent, the search word and the puzzle progress", async () => {
  const {page, context} = await openApp(env);
  await agreeAndOpenHub(page);
  await tapAt(page, 50, 34); // the dictionary
  await waitForScene(page, "Game100SearchSence");
  await tapField(page, 40, 69);
  for (let i = 0; i < 10; ++i)
    await page.keyboard.press("Backspace");
  await page.keyboard.insertText("一");
  await tapAt(page, 78, 69); // search
  await pause(page, 0.3);
  await page.keyboard.press("Escape");
  await waitForScene(page, "GateSence");
  await openLevelOne(page);
  for (const idiom of levelOneIdioms()) {
    await tapIdiom(page, idiom);
    // The explanation panel, then on to the next idiom.
    const panel = await page.waitForFunction(() => {
      const walk = (n) => n.image === "game55_msg_cybg.png" && n.visible ? n : (n.children || []).map(walk).find(Boolean);
      return walk(Module.dump().nodes) || null;
    }, null, {timeout: 8000, polling: 100});
    const box = await panel.jsonValue();
    await pause(page, 0.3);
    await tapNode(page, box);
    await pause(page, 0.3);
  }
  await page.waitForFunction(() => Module.dump().keys.finishGateId_game55 === 1, null, {timeout: 10000});
  const points = (await dump(page)).keys.point_game55;

  await reload(page);
  const d = await waitForScene(page, "MenuSence");
  await pause(page, 0.3);
  const again = await dump(page);
  assert.ok(!byImage(again, "yszc_btn_ok.png"), "no consent dialog after a reload");
  assert.equal(again.keys.game100_userInputWord, "一");
  assert.equal(again.keys.finishGateId_game55, 1);
  assert.equal(again.keys.point_game55, points);
  assert.ok(d);
  await context.close();
});

test("text entry in the browser: an IME's composition shows as it is composed, pastes arrive as text", async () => {
  const {page, context} = await openApp(env);
  await agreeAndOpenHub(page);
  await tapAt(page, 50, 34); // the dictionary
  await waitForScene(page, "Game100SearchSence");
  await tapField(page, 40, 69); // the search box
  for (let i = 0; i < 10; ++i)
    await page.keyboard.press("Backspace");
  const field = async () => nodes(await dump(page)).find((n) => n.kind === "EditBox").text;
  // Composition as an IME gives it: the reading first, then the chosen characters.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.imeSetComposition", {text: "yi", selectionStart: 2, selectionEnd: 2});
  await pause(page, 0.2);
  const composing = await dump(page);
  assert.ok(nodes(composing).some((n) => n.kind === "Label" && /yi/.test(n.text || "")), "the reading shows while composing");
  await cdp.send("Input.insertText", {text: "一"});
  await pause(page, 0.2);
  assert.equal(await field(), "一");
  // A paste (Ctrl+V, or the context menu) hands the clipboard's text to the field.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "丝不苟");
    document.getElementById("wick-text").dispatchEvent(new ClipboardEvent("paste", {clipboardData: data, bubbles: true}));
  });
  await pause(page, 0.2);
  assert.equal(await field(), "一丝不苟");
  await context.close();
});

test("a feedback server that is not there and a recording that cannot be fetched leave the app running", async () => {
  // A closed port on this machine: the browser's fetch fails at once.
  const closed = await new Promise((resolve) => {
    const s = http.createServer().listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(`http://127.0.0.1:${port}`));
    });
  });
  const {page, context} = await openApp(env, {settings: {serverBase: closed}});
  await page.route("**/assets/chengyu/**", (route) => route.fulfill({status: 404, body: "not found"}));
  await waitForScene(page, "MenuSence");
  await pause(page, 0.3);
  await tapAt(page, 68, 22); // agree
  await pause(page, 0.5);
  await tapAt(page, 91, 52); // feedback
  await waitForScene(page, "CommentSence");
  await tapField(page, 50, 55);
  await page.keyboard.insertText("服务器不在");
  await tapAt(page, 30, 37); // send
  await pause(page, 1);
  let d = await dump(page);
  assert.equal(d.http.length, 1, "the request was sent");
  assert.equal(d.http[0].url, closed + "/app/addComment.php");
  await page.keyboard.press("Escape");
  await waitForScene(page, "MenuSence");

  await tapAt(page, 50, 23); // start
  await waitForScene(page, "GateSence");
  await tapAt(page, 50, 63); // the stories
  await waitForScene(page, "Game629SearchSence");
  await pause(page, 0.3);
  await tapAt(page, 50, 36);
  await waitForScene(page, "Game629DetailSence");
  await pause(page, 2);
  d = await dump(page);
  assert.equal(d.scene, "Game629DetailSence", "the player stays");
  assert.ok(!(d.audio.recordings || []).some((r) => r.state === "playing"), "nothing plays");
  assert.ok(page.logs.some((l) => /cannot fetch the recording/.test(l)), "said once in the log");
  await page.keyboard.press("Escape");
  await waitForScene(page, "Game629SearchSence");
  assert.deepEqual(page.logs.filter((l) => /pageerror|Aborted/.test(l)), []);
  await context.close();
});
