#!/usr/bin/env bash
# Set-up of the browser build: installs what is missing (apt-get when root, otherwise prints the
# exact command), then builds the C libraries the app links for WebAssembly from Debian's source
# packages, once, into build-web/deps/ (SDL2, SDL2_image with its stb decoder, FreeType, SDL2_ttf,
# SDL2_mixer with its bundled MP3 decoder, libplist, SQLite's amalgamation). Each library is built
# again only when its source version or its build recipe here changes. Emscripten's own ports are
# not used: they would download.
#   scripts/setup-web.sh            the toolchain and the libraries
# Sourcing scripts/web-env.sh afterwards gives the environment emcc needs.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=$ROOT/build-web/deps
PREFIX=$DEPS/prefix
JOBS=$(nproc 2>/dev/null || echo 2)
# Bumped whenever a recipe below changes, so that a cache built by the old recipe is rebuilt.
RECIPE=5

step() { printf '\n== %s\n' "$*"; }

DEBIAN_PACKAGES=(emscripten chromium dpkg-dev tcl make cmake fonttools)
missing=()
for p in "${DEBIAN_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# apt-get source needs a deb-src line; it is added for the mirror already configured for binaries.
have_deb_src() { grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; }
need_sources=0
for name in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype libplist sqlite3; do
  compgen -G "$DEPS/src/${name}_*.dsc" >/dev/null || need_sources=1
done

if ((${#missing[@]})) || { ((need_sources)) && ! have_deb_src; }; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "The browser build needs, first:" >&2
    ((${#missing[@]})) && echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    have_deb_src || echo "  a deb-src line for your Debian mirror in /etc/apt/sources.list.d/, then sudo apt-get update" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ((need_sources)) && ! have_deb_src; then
    step "Adding source packages for the configured Debian mirror"
    src=/etc/apt/sources.list.d/debian.sources
    if [[ -f $src ]]; then
      # The first stanza (the main archive) again, as deb-src.
      awk 'BEGIN{RS=""; ORS="\n\n"} NR==1 {sub(/Types: *deb/, "Types: deb-src"); print}' "$src" \
        >/etc/apt/sources.list.d/fablewick-deb-src.sources
    else
      grep -hE '^deb ' /etc/apt/sources.list | head -1 | sed 's/^deb /deb-src /' \
        >/etc/apt/sources.list.d/fablewick-deb-src.list
    fi
  fi
  step "Installing ${#missing[@]} missing packages: ${missing[*]:-}"
  for attempt in 1 2 3 4 5 6; do
    # Another apt-get may hold the lock for a while: wait and try again.
    if apt-get update -qq && { ((${#missing[@]} == 0)) || apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
      break
    fi
    ((attempt == 6)) && exit 1
    sleep 20
  done
fi

source scripts/web-env.sh

step "Source packages (build-web/deps/src/)"
mkdir -p "$DEPS/src"
cd "$DEPS/src"
for name in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype libplist sqlite3; do
  if ! compgen -G "${name}_*.dsc" >/dev/null; then
    apt-get source --download-only "$name" 2>&1 | grep -vE '^(W: Download is performed unsandboxed|Reading|NOTICE|Please use|git clone|Need to get)' || true
  fi
done
echo "downloaded"
cd "$ROOT"

# srcdir PACKAGE: the folder its newest downloaded version unpacks into (unpacked by `unpack`).
srcdir() {
  local dsc
  dsc=$(ls "$DEPS/src/$1"_*.dsc | sort -V | tail -1)
  awk -v dir="$DEPS/src" '/^Source:/{s=$2} /^Version:/{v=$2} END{sub(/-[^-]*$/, "", v); sub(/^[0-9]+:/, "", v); print dir "/" s "-" v}' "$dsc"
}
unpack() { # DIR: unpacks the source package the folder is named after
  local dir=$1 dsc
  [[ -d $dir ]] && return
  dsc=$(ls "$DEPS/src/$(basename "$dir" | sed -E 's/-[0-9][^-]*$//')"_*.dsc | sort -V | tail -1)
  dpkg-source -x --skip-patches "$dsc" "$dir" >/dev/null 2>&1 || { echo "cannot unpack $dsc" >&2; exit 1; }
}
# built NAME DIR: true when NAME was built from DIR by this recipe.
built() { [[ -f $DEPS/stamps/$1 && "$(cat "$DEPS/stamps/$1")" == "$(basename "$2") $RECIPE" ]]; }
# stamp NAME DIR: NAME is built and installed; its unpacked source and build tree are not needed.
stamp() {
  mkdir -p "$DEPS/stamps"
  echo "$(basename "$2") $RECIPE" >"$DEPS/stamps/$1"
  rm -rf "$2" "$DEPS/build/$1"
}

CMAKE_COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX"
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2")

cmake_dep() { # NAME SOURCEDIR cmake-args...
  local name=$1 dir=$2
  shift 2
  if built "$name" "$dir"; then
    echo "$name: up to date"
    return
  fi
  echo "$name: building from $(basename "$dir")"
  unpack "$dir"
  rm -rf "$DEPS/build/$name"
  emcmake cmake -S "$dir" -B "$DEPS/build/$name" -G "Unix Makefiles" "${CMAKE_COMMON[@]}" "$@" >"$DEPS/build-$name.log" 2>&1 ||
    { tail -30 "$DEPS/build-$name.log"; exit 1; }
  emmake make -C "$DEPS/build/$name" -j"$JOBS" install >>"$DEPS/build-$name.log" 2>&1 ||
    { tail -30 "$DEPS/build-$name.log"; exit 1; }
  stamp "$name" "$dir"
}

step "Libraries for WebAssembly (build-web/deps/prefix/)"
mkdir -p "$PREFIX/lib" "$PREFIX/include"

# Video, events, audio and timers are what the app uses; no threads (the page has one).
cmake_dep sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_LOADSO=OFF

cmake_dep freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_dep sdl2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" -DFreetype_DIR="$PREFIX/lib/cmake/freetype" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a"

cmake_dep sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_BMP=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

cmake_dep sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OGG=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$PREFIX/lib/cmake/SDL2"

# libplist and SQLite are plain C with no platform code: their sources are compiled as they are.
plist_dir=$(srcdir libplist)
if built libplist "$plist_dir"; then
  echo "libplist: up to date"
else
  echo "libplist: building from $(basename "$plist_dir")"
  unpack "$plist_dir"
  out=$DEPS/build/libplist
  rm -rf "$out" && mkdir -p "$out" "$PREFIX/include/plist"
  for f in "$plist_dir"/src/{plist,xplist,bplist,base64,bytearray,hashtable,ptrarray,time64}.c \
    "$plist_dir"/libcnary/{node,node_list}.c; do
    emcc -O2 -DHAVE_MEMMEM -DHAVE_STRPTIME -DHAVE_TIMEGM -DHAVE_GMTIME_R -DHAVE_LOCALTIME_R -DHAVE_TM_TM_GMTOFF -DHAVE_TM_TM_ZONE \
      -I"$plist_dir/include" -I"$plist_dir/src" -I"$plist_dir/libcnary/include" \
      -c "$f" -o "$out/$(basename "${f%.c}").o" &
  done
  wait
  emar rcs "$PREFIX/lib/libplist-2.0.a" "$out"/*.o
  cp "$plist_dir"/include/plist/plist.h "$PREFIX/include/plist/"
  stamp libplist "$plist_dir"
fi

sqlite_dir=$(srcdir sqlite3)
if built sqlite3 "$sqlite_dir"; then
  echo "sqlite3: up to date"
else
  echo "sqlite3: building the amalgamation from $(basename "$sqlite_dir")"
  unpack "$sqlite_dir"
  out=$DEPS/build/sqlite3
  rm -rf "$out" && mkdir -p "$out"
  (cd "$out" && "$sqlite_dir/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1) ||
    { tail -20 "$out"/*.log; exit 1; }
  # One thread, no extensions loaded at run time, no write-ahead log (its shared-memory index
  # needs a memory map shared between processes): what the browser has. The key-value store
  # asks for the log and keeps the rollback journal instead.
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$PREFIX/include/"
  stamp sqlite3 "$sqlite_dir"
fi

echo "libraries ready in ${PREFIX#"$ROOT"/}"
