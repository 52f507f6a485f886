#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, only when missing.
# Usage: tools/install_deps.sh [desktop] [web]
#   desktop  the SDL2 window, GL ES 3.0 and what its tests draw in (a virtual display)
#   web      emscripten for the browser build, Chromium and Node for its test, and the test's
#            one npm package (tests/web/package-lock.json) when it is missing
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libsqlite3-dev sqlite3
          libgtest-dev libgmock-dev libbenchmark-dev python3)
web=false
for kind in "$@"; do
  case "$kind" in
    desktop) packages+=(libsdl2-dev libstb-dev libgles-dev libegl-dev libgl1-mesa-dri
                        fonts-dejavu-core xvfb xauth) ;;
    web) web=true
         packages+=(emscripten libstb-dev fonts-dejavu-core chromium)
         # Node comes with emscripten; npm with some Node packagings and not with Debian's.
         command -v npm >/dev/null || packages+=(npm) ;;
    *) echo "install: unknown kind \"$kind\" (desktop, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "install: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "install: need root or sudo to install ${missing[*]}" >&2; exit 1; }
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's DevTools client, at the version its lock file names.
if $web && [ ! -f tests/web/node_modules/ws/package.json ]; then
  echo "install: npm packages of tests/web"
  npm ci --prefix tests/web --no-audit --no-fund --silent
fi
