#!/usr/bin/env bash
# Builds the browser version into build-web/site/, a folder any static web server can host:
#   index.html                 the page (web/index.html)
#   fablewick.js, .wasm        the program (emscripten; CMake build tree in build-web/cmake/)
#   fablewick-menu.data, .js   what the menu needs before it shows: database, texts, settings, font,
#                              the start-up images and the menu's sounds
#   fablewick-features.data,.js  the three features' images and sounds, fetched once the app runs
#   assets/chengyu/*.mp3       the recordings, each fetched when a story first plays it
# and a .gz copy of each larger file for servers that send precompressed files (web/serve.js does).
# Installs and builds what it needs first (scripts/setup-web.sh), and the content (build/assets/,
# whose tools scripts/setup.sh installs).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
step() { printf '\n== %s\n' "$*"; }

scripts/setup-web.sh
source scripts/web-env.sh

step "Content (build/assets/)"
if [[ ! -d tools/content/node_modules || tools/content/package-lock.json -nt tools/content/node_modules/.package-lock.json ]]; then
  (cd tools/content && npm ci --no-audit --no-fund)
fi
node tools/content/build.js --out build/assets

step "The program for WebAssembly (build-web/cmake/)"
emcmake cmake -S . -B build-web/cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
emmake make -C build-web/cmake -j"$JOBS" fablewick 2>&1 | grep -vE '^(make|emmake)' | grep -E 'error|warning|Linking' || true
[[ -f build-web/cmake/fablewick.wasm ]] || { echo "the program did not build" >&2; exit 1; }

step "The page and its packages (build-web/site/)"
ASSETS=build/assets
STAGE=build-web/stage
SITE=build-web/site
rm -rf "$STAGE" && mkdir -p "$STAGE/menu" "$STAGE/features" "$SITE/assets/chengyu"
for f in "$ASSETS"/*; do
  name=$(basename "$f")
  case "$name" in
    chengyu) ;;
    # The features' own files (puzzle 55, dictionary 100, stories 629): not needed for the menu.
    game55_* | game100_* | game629_*) cp -l "$f" "$STAGE/features/" 2>/dev/null || cp "$f" "$STAGE/features/" ;;
    *) cp -rl "$f" "$STAGE/menu/" 2>/dev/null || cp -r "$f" "$STAGE/menu/" ;;
  esac
done
PACKAGER=(python3 "$(dirname "$(readlink -f "$(command -v emcc)")")/tools/file_packager.py")
[[ -f ${PACKAGER[1]} ]] || PACKAGER=(python3 /usr/share/emscripten/tools/file_packager.py)
for pkg in menu features; do
  (cd "$STAGE" && "${PACKAGER[@]}" "fablewick-$pkg.data" --preload "$pkg@/assets" \
    --js-output="fablewick-$pkg.js" --no-node 2>&1 | grep -v "^Remember to build the main file" || true)
  mv "$STAGE/fablewick-$pkg.data" "$STAGE/fablewick-$pkg.js" "$SITE/"
done
cp -r "$ASSETS/chengyu/." "$SITE/assets/chengyu/"
rm -rf "$STAGE"
cp web/index.html build-web/cmake/fablewick.js build-web/cmake/fablewick.wasm "$SITE/"
for f in "$SITE"/*.wasm "$SITE"/*.data "$SITE"/*.js "$SITE"/*.html; do
  gzip -9 -k -f -n "$f"
done

menu=0
for f in index.html fablewick.js fablewick.wasm fablewick-menu.js fablewick-menu.data; do
  s=$(stat -c %s "$SITE/$f.gz" 2>/dev/null || stat -c %s "$SITE/$f")
  menu=$((menu + s))
done
printf 'before the menu: %.1f MB as sent compressed; the folder: %s\n' "$(echo "$menu / 1000000" | bc -l)" "$(du -sh "$SITE" | cut -f1)"
