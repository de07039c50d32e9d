#!/usr/bin/env bash
# The browser build's tests: builds build-web/site/ (scripts/build-web.sh), installs the pinned
# playwright-core (web/package-lock.json; it drives the chromium on PATH and downloads no browser)
# and runs the end-to-end tests of web/tests/ in headless Chromium. The screen comparison needs the
# desktop program (build/fablewick), which scripts/setup.sh builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
if [[ ! -d web/node_modules || web/package-lock.json -nt web/node_modules/.package-lock.json ]]; then
  (cd web && npm ci --no-audit --no-fund)
fi
printf '\n== Browser tests (headless Chromium)\n'
cd web
# A test that hangs (an app that stopped answering) fails after two minutes instead of holding CI.
node --test --test-timeout=120000 tests/
