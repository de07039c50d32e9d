// Every screen in Chromium against the same screen drawn by the desktop program headless: one
// tour script (screens.txt) runs in both, the desktop on its virtual clock, the browser with real
// clicks, keys and time. The frames must match within a small tolerance; the screens that move by
// themselves (the menu's fireworks, the player's disc, the puzzle's shuffled tiles) get a larger
// one. Both sets are kept in build-web/shots/ (desktop/, chromium/) to look at side by side.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const os = require("os");
const {execFileSync} = require("child_process");
const {ROOT, SHOTS, start, openApp, dump, waitForScene, tapAt, pagePoint, canvasShot} = require("./support.js");

const SCRIPT = path.join(__dirname, "screens.txt");
// Share of 2 x 2 blocks allowed to differ (any channel's mean by more than PIXEL_DELTA).
const PIXEL_DELTA = 40;
// WebGL samples scaled images and glyphs more smoothly than the software renderer, so edges
// differ everywhere a little; what is drawn is checked exactly through the dumps below.
const TOLERANCE = {default: 0.06, "02_menu": 0.12, "14_puzzle_round": 0.08};

// What a screen shows, from its dump: the visible images, and the texts that do not follow the
// clock or the install (times, counts of seconds, the user id). Fireworks come and go.
function shown(d) {
  const images = new Set(), texts = new Set();
  const walk = (n, visible) => {
    visible = visible && n.visible !== false;
    if (visible && n.image && !/^(firework|bigboom|fog_|eff4_|title_)/.test(n.image))
      images.add(n.image);
    if (visible && n.text && !/\d/.test(n.text))
      texts.add(n.text);
    (n.children || []).forEach((c) => walk(c, visible));
  };
  walk(d.nodes, true);
  return {scene: d.scene, images: [...images].sort(), texts: [...texts].sort()};
}

function commands() {
  return fs.readFileSync(SCRIPT, "utf8").split("\n").map((l) => l.replace(/\s+#.*$/, "").trim())
    .filter((l) => l && !l.startsWith("#")).map((l) => {
      const [name, ...rest] = l.split(/\s+/);
      return {name, args: rest, text: l.slice(name.length + 1)};
    });
}

// Typing waits, as a person does, until the tapped field has the keyboard.
const hasField = (page) => page.waitForFunction(() => document.activeElement && document.activeElement.id === "wick-text",
  null, {timeout: 3000, polling: 20});

// The script in the browser, as a person would do it.
async function runInBrowser(page, out) {
  const shots = [];
  for (const c of commands()) {
    const n = c.args.map(Number);
    switch (c.name) {
    case "wait": await page.waitForTimeout(n[0] * 1000); break;
    case "tap": await tapAt(page, n[0], n[1]); break;
    case "back": await page.keyboard.press("Escape"); break;
    case "type": await hasField(page); await page.keyboard.insertText(c.text); break;
    case "erase":
      await hasField(page);
      for (let i = 0; i < n[0]; ++i)
        await page.keyboard.press("Backspace");
      break;
    case "drag": {
      const a = await pagePoint(page, n[0], n[1]), b = await pagePoint(page, n[2], n[3]);
      const steps = 10;
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      for (let i = 1; i <= steps; ++i) {
        await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
        await page.waitForTimeout((n[4] || 0.3) * 1000 / steps);
      }
      await page.mouse.up();
      break;
    }
    case "shot":
      fs.writeFileSync(path.join(out, c.args[0] + ".png"), await canvasShot(page));
      shots.push(c.args[0]);
      break;
    case "dump": fs.writeFileSync(path.join(out, c.args[0] + ".json"), JSON.stringify(await dump(page))); break;
    default: throw new Error(`screens.txt: ${c.name} is not run in the browser`);
    }
  }
  return shots;
}

test("every screen in Chromium matches the desktop's headless frame", async () => {
  const desktop = path.join(SHOTS, "desktop"), chromium = path.join(SHOTS, "chromium");
  for (const d of [desktop, chromium]) {
    fs.rmSync(d, {recursive: true, force: true});
    fs.mkdirSync(d, {recursive: true});
  }
  const writable = fs.mkdtempSync(path.join(os.tmpdir(), "fablewick-screens-"));
  execFileSync(path.join(ROOT, "build", "fablewick"), ["--headless", "--assets", path.join(ROOT, "build", "assets"),
    "--writable", writable, "--script", SCRIPT, "--screenshots", desktop], {stdio: "ignore"});
  fs.rmSync(writable, {recursive: true, force: true});

  const env = await start();
  try {
    const {page} = await openApp(env);
    await waitForScene(page, "MenuSence");
    const shots = await runInBrowser(page, chromium);
    assert.ok(shots.length >= 14);

    // Compared in a page of its own: both frames drawn on a 2D canvas and read back.
    const cmp = await env.browser.newPage();
    const failures = [];
    for (const name of shots) {
      const [a, b] = [desktop, chromium].map((d) => fs.readFileSync(path.join(d, name + ".png")).toString("base64"));
      const r = await cmp.evaluate(async ([a, b, delta]) => {
        const load = (data) => new Promise((resolve, reject) => {
          const img = new Image();
          img.onload = () => resolve(img);
          img.onerror = reject;
          img.src = "data:image/png;base64," + data;
        });
        const [ia, ib] = await Promise.all([load(a), load(b)]);
        if (ia.width !== ib.width || ia.height !== ib.height)
          return {size: [ia.width, ia.height, ib.width, ib.height]};
        const pixels = (img) => {
          const c = document.createElement("canvas");
          c.width = img.width;
          c.height = img.height;
          const g = c.getContext("2d");
          g.drawImage(img, 0, 0);
          return g.getImageData(0, 0, c.width, c.height).data;
        };
        // Compared over 2 x 2 blocks: a scaled image's or a glyph's edge pixels may differ between
        // WebGL's sampling and the software renderer's; a missing, moved or wrong element spans
        // many blocks.
        const pa = pixels(ia), pb = pixels(ib), w = ia.width, h = ia.height;
        const block = (p, x, y, c) => (p[(y * w + x) * 4 + c] + p[(y * w + x + 1) * 4 + c] +
          p[((y + 1) * w + x) * 4 + c] + p[((y + 1) * w + x + 1) * 4 + c]) / 4;
        let differ = 0, blocks = 0;
        for (let y = 0; y + 1 < h; y += 2)
          for (let x = 0; x + 1 < w; x += 2, ++blocks)
            for (let c = 0; c < 3; ++c)
              if (Math.abs(block(pa, x, y, c) - block(pb, x, y, c)) > delta) {
                ++differ;
                break;
              }
        return {share: differ / blocks};
      }, [a, b, PIXEL_DELTA]);
      const read = (d) => JSON.parse(fs.readFileSync(path.join(d, name + ".json"), "utf8"));
      assert.deepEqual(shown(read(chromium)), shown(read(desktop)), `${name}: the same screen as on the desktop`);
      const allowed = TOLERANCE[name] ?? TOLERANCE.default;
      console.log(`${name}: ${r.size ? "size " + r.size : (100 * r.share).toFixed(2) + " % differ"} (allowed ${100 * allowed} %)`);
      if (r.size || r.share > allowed)
        failures.push(name);
    }
    assert.deepEqual(failures, [], "screens that differ from the desktop's");
  } finally {
    await env.close();
  }
});
