#!/usr/bin/env bash
# Shared set-up of ./run.sh and ./test.sh: installs what is missing (apt-get when root, otherwise
# prints the exact command), installs the content compiler's npm packages, builds the program and
# builds the content into build/assets. Safe to run again: every step skips what is up to date.
set -euo pipefail
cd "$(dirname "$0")/.."

DEBIAN_PACKAGES=(
  cmake g++ make pkg-config libgtest-dev libbenchmark-dev clang-format-14 clang-tidy-14 clang
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev libpng-dev zlib1g-dev libplist-dev libcurl4-openssl-dev libcpp-httplib-dev
  openjdk-17-jdk-headless
  fonts-noto-cjk espeak-ng lame sox libsox-fmt-mp3 librsvg2-bin imagemagick
  xvfb xauth xdotool xclip evilwm
  nodejs npm
)

step() { printf '\n== %s\n' "$*"; }

missing=()
for p in "${DEBIAN_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    # node and npm may come from elsewhere than Debian; a working command is enough.
    if [[ "$p" == nodejs && -x "$(command -v node || true)" ]]; then continue; fi
    if [[ "$p" == npm && -x "$(command -v npm || true)" ]]; then continue; fi
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  step "Installing ${#missing[@]} missing packages: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Please install them first:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

# The content compiler's packages (better-sqlite3 among them) need Node 20 or later.
if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)'; then
  echo "The content compiler needs Node.js 20 or later; this machine has $(node --version)." >&2
  echo "Install a newer Node.js (for example with npm: npm install -g node@20) and run this again." >&2
  exit 1
fi

step "Content compiler packages"
if [[ ! -d tools/content/node_modules || tools/content/package-lock.json -nt tools/content/node_modules/.package-lock.json ]]; then
  (cd tools/content && npm ci --no-audit --no-fund)
else
  echo "up to date"
fi

JOBS=$(nproc 2>/dev/null || echo 2)
step "Building the program (build/)"
cmake --preset default >/dev/null
cmake --build --preset default -j"$JOBS"

step "Building the content (build/assets/)"
node tools/content/build.js --out build/assets
