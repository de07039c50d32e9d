#!/usr/bin/env bash
# Installs what is missing, builds the program and its content, then runs the app: in a window
# where there is a display, otherwise a headless tour that writes screenshots to build/tour/.
# Flags are passed on to the program (see README.md).
#   ./run.sh --web [--port N]   builds the browser version into build-web/ and serves it on
#                               http://127.0.0.1:8480/ (or port N) until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == --web ]]; then
  shift
  port=8480
  if [[ "${1:-}" == --port && -n "${2:-}" ]]; then port=$2; fi
  scripts/setup.sh # the packages and the content the browser build is made from
  scripts/build-web.sh
  echo
  exec node web/serve.js --root build-web/site --port "$port"
fi
scripts/setup.sh

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  exec build/fablewick --assets build/assets "$@"
fi
mkdir -p build/tour
echo
echo "== No display: running the headless tour (screenshots in build/tour/)"
build/fablewick --headless --assets build/assets --writable build/tour/writable \
  --script scripts/tour.txt --screenshots build/tour "$@"
ls build/tour/*.png 2>/dev/null | sed 's/^/  /'
