// Shared helpers of the browser tests: the built site served on 127.0.0.1, Debian's chromium
// driven by playwright-core, and the app's state read the way the headless dumps give it.
"use strict";
const {chromium} = require("playwright-core");
const {execFileSync} = require("child_process");
const path = require("path");
const fs = require("fs");
const {serve} = require("../serve.js");

const ROOT = path.resolve(__dirname, "..", "..");
const SITE = process.env.FABLEWICK_WEB_SITE || path.join(ROOT, "build-web", "site");
const SHOTS = path.join(ROOT, "build-web", "shots");

// The chromium on PATH (or FABLEWICK_CHROMIUM): Playwright's own browser download is not used.
function chromiumPath() {
  if (process.env.FABLEWICK_CHROMIUM)
    return process.env.FABLEWICK_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set FABLEWICK_CHROMIUM)");
}

// Without these flags chromium reaches for hosts a closed network refuses.
const CHROMIUM_FLAGS = ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--autoplay-policy=no-user-gesture-required"];

async function start() {
  if (!fs.existsSync(path.join(SITE, "index.html")))
    throw new Error(`no site in ${SITE}: run scripts/build-web.sh first`);
  const server = await serve(SITE, 0);
  const browser = await chromium.launch({executablePath: chromiumPath(), args: CHROMIUM_FLAGS});
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url, browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A page of the app; `settings` become the page's fablewickSettings (e.g. a serverBase).
async function openApp(env, {context, viewport = {width: 480, height: 800}, settings, touch = false} = {}) {
  context = context || await env.browser.newContext({viewport, hasTouch: touch, isMobile: touch, deviceScaleFactor: 1});
  const page = await context.newPage();
  page.logs = [];
  page.on("console", (m) => page.logs.push(m.text()));
  page.on("pageerror", (e) => page.logs.push("pageerror: " + e.message));
  if (settings)
    await page.addInitScript((s) => { window.fablewickSettings = s; }, settings);
  await page.goto(env.url);
  return {page, context};
}

const dump = (page) => page.evaluate(() => window.Module && Module.dump ? Module.dump() : null);

async function waitForScene(page, scene, timeout = 15000) {
  await page.waitForFunction((s) => {
    const d = window.Module && Module.dump && Module.dump();
    return d && d.scene === s && !d.transition;
  }, scene, {timeout, polling: 50});
  return dump(page);
}

// Every node of a dump, depth first.
function nodes(d) {
  const out = [];
  const walk = (n) => { out.push(n); (n.children || []).forEach(walk); };
  if (d && d.nodes)
    walk(d.nodes);
  return out;
}
const visible = (n) => n.visible !== false;
const find = (d, pred) => nodes(d).find((n) => visible(n) && pred(n));
const byImage = (d, image) => find(d, (n) => n.image === image);
const byText = (d, text) => find(d, (n) => n.text === text);

// Page pixels of a point in window percent (x from the left, y from the bottom).
async function pagePoint(page, xPercent, yPercent) {
  const r = await page.locator("#canvas").boundingBox();
  return {x: r.x + r.width * xPercent / 100, y: r.y + r.height * (1 - yPercent / 100)};
}
const centre = (n) => [n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2];

// A click where a person would click: the mouse, or a finger on a touch page.
async function tapAt(page, xPercent, yPercent, {touch = false} = {}) {
  const p = await pagePoint(page, xPercent, yPercent);
  if (touch)
    await page.touchscreen.tap(p.x, p.y);
  else
    await page.mouse.click(p.x, p.y);
}
async function tapNode(page, node, options) {
  if (!node)
    throw new Error("no such node on screen");
  const [x, y] = centre(node);
  await tapAt(page, x, y, options);
}

// Taps a text field and waits until the page's text element has the keyboard (the app takes the
// tap at its next frame; keys sent before that would go to the canvas, where Backspace is back).
async function tapField(page, xPercent, yPercent, options) {
  await tapAt(page, xPercent, yPercent, options);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === "wick-text", null,
    {timeout: 3000, polling: 20});
}

// The canvas as the page shows it, as PNG bytes.
const canvasShot = (page) => page.locator("#canvas").screenshot({animations: "allow"});

module.exports = {ROOT, SITE, SHOTS, start, openApp, dump, waitForScene, nodes, find, byImage, byText, tapAt, tapNode,
  tapField, pagePoint, canvasShot};
