#!/usr/bin/env node
// Serves the browser build (a folder of static files) on 127.0.0.1, as any static host would:
// the right content types, and a file's gzip copy (FILE.gz, made by scripts/build-web.sh) where the
// browser accepts gzip, so the program and the asset packages travel compressed.
//   node web/serve.js [--root DIR] [--port N]     (port 0: any free port; the address is printed)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".mp3": "audio/mpeg", ".png": "image/png", ".json": "application/json",
};

function serve(root, port, host = "127.0.0.1") {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith("/"))
      name += "index.html";
    const file = path.join(root, path.normalize(name));
    // Nothing outside the folder, whatever the address says.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
        return;
      }
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "X-Fablewick-Size": String(stat.size),
      };
      let body = file;
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz")) {
        body = file + ".gz";
        headers["Content-Encoding"] = "gzip";
        headers["Vary"] = "Accept-Encoding";
      }
      headers["Content-Length"] = String(fs.statSync(body).size);
      res.writeHead(200, headers);
      if (req.method === "HEAD")
        res.end();
      else
        fs.createReadStream(body).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = option("--root", path.join(__dirname, "..", "build-web", "site"));
  serve(root, Number(option("--port", "8480"))).then((server) => {
    const {port} = server.address();
    console.log(`Serving ${root} at http://127.0.0.1:${port}/ (Ctrl+C ends)`);
  }, (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
