#!/usr/bin/env bash
# Builds the browser bundle with Debian's emscripten into build/web; build/web/site/ is then a
# self-contained folder (index.html, signrunner.js, .wasm and .data) that any static host can
# serve. Installs emscripten first when it is missing (tools/install_deps.sh web).
# Usage: tools/build_web.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh web >&2
jobs=${1:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8  # the machine is shared
# Debian's emscripten finds the JavaScript modules of its optimiser (acorn) only there.
export NODE_PATH=/usr/share/nodejs
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
emcmake cmake -S platform/web -B build/web -G Ninja "${launcher[@]}" >/dev/null
cmake --build build/web --parallel "$jobs" >&2
echo build/web/site
