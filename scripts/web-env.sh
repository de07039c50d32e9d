# Sourced by the browser build's scripts: the environment Debian's emscripten needs.
# Its compiler's JavaScript tools find their modules (acorn among them) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The libraries built by scripts/setup-web.sh.
WEB_DEPS_PREFIX="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build-web/deps/prefix"
export WEB_DEPS_PREFIX
