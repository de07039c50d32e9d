#!/usr/bin/env bash
# Installs what is missing, builds the program and its content, then runs the app: in a window
# where there is a display, otherwise a headless tour that writes screenshots to build/tour/.
# Flags are passed on to the program (see README.md).
set -euo pipefail
cd "$(dirname "$0")"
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
