#!/usr/bin/env node
// What a browser user gets from build-web/site/ served on 127.0.0.1, in headless Chromium (its
// software WebGL): the bytes fetched before the menu shows, the time from navigation to the
// menu's first drawn frame (each of `RUNS` fresh visits: median), and the dictionary list
// scrolled by mouse drags: the time of the app's turns that drew a frame and the interval between
// drawn frames. Run after scripts/build-web.sh:  node bench/web/load_and_scroll.js
"use strict";
const path = require("path");
const {start, openApp, waitForScene, tapAt, pagePoint} = require(path.join(__dirname, "..", "..", "web", "tests", "support.js"));

const RUNS = Number(process.env.RUNS || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const pct = (v, p) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(v.length * p))];

(async () => {
  const env = await start();
  const loads = [], bytes = [];
  for (let run = 0; run < RUNS; ++run) {
    const context = await env.browser.newContext({viewport: {width: 480, height: 800}});
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    let received = 0, counting = true;
    cdp.on("Network.loadingFinished", (e) => { if (counting) received += e.encodedDataLength; });
    await page.goto(env.url);
    // The menu is shown once the menu scene runs and a frame of it has been drawn.
    await page.waitForFunction(() => {
      const d = window.Module && Module.dump && Module.dump();
      if (!d || d.scene !== "MenuSence" || d.transition)
        return false;
      if (!window.__menuAt)
        window.__menuAt = {t: performance.now(), frames: (Module.wickFrameTimes || []).length};
      return (Module.wickFrameTimes || []).length > window.__menuAt.frames;
    }, null, {polling: "raf", timeout: 20000});
    loads.push(await page.evaluate(() => performance.now()));
    counting = false;
    bytes.push(received);
    await context.close();
  }

  const {page, context} = await openApp(env);
  await waitForScene(page, "MenuSence");
  await page.waitForTimeout(300);
  await tapAt(page, 68, 22);
  await page.waitForTimeout(1200);
  await tapAt(page, 50, 23);
  await waitForScene(page, "GateSence");
  await tapAt(page, 50, 34);
  await waitForScene(page, "Game100SearchSence");
  await page.waitForTimeout(500);
  await page.evaluate(() => { Module.wickFrameTimes = []; window.__drawn = []; });
  // Drawn frames' times, as the page sees them.
  await page.evaluate(() => {
    let seen = 0;
    const tick = () => {
      const n = (Module.wickFrameTimes || []).length;
      if (n > seen)
        window.__drawn.push(performance.now());
      seen = n;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  for (let i = 0; i < 6; ++i) {
    const a = await pagePoint(page, 50, 30), b = await pagePoint(page, 50, 60);
    const [from, to] = i % 2 ? [b, a] : [a, b];
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let s = 1; s <= 30; ++s) {
      await page.mouse.move(from.x, from.y + (to.y - from.y) * s / 30);
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
    await page.waitForTimeout(400);
  }
  const turns = await page.evaluate(() => Module.wickFrameTimes);
  const drawn = await page.evaluate(() => window.__drawn);
  const gaps = drawn.slice(1).map((t, i) => t - drawn[i]).filter((g) => g < 200);
  await context.close();
  await env.close();

  const mb = (b) => (b / 1e6).toFixed(2);
  console.log(`fetched before the menu: ${mb(median(bytes))} MB (as sent; ${bytes.map(mb).join(", ")})`);
  console.log(`navigation to the menu's first frame: median ${median(loads).toFixed(0)} ms (${loads.map((t) => t.toFixed(0)).join(", ")})`);
  console.log(`dictionary scroll, turns that drew (${turns.length}): median ${median(turns).toFixed(2)} ms, ` +
    `95th ${pct(turns, 0.95).toFixed(2)} ms; interval between drawn frames: median ${median(gaps).toFixed(1)} ms, ` +
    `95th ${pct(gaps, 0.95).toFixed(1)} ms`);
})().catch((e) => { console.error(e); process.exit(1); });
