#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, only when missing.
# Usage: tools/install_deps.sh [desktop]
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config nlohmann-json3-dev libsqlite3-dev sqlite3
          libgtest-dev libgmock-dev libbenchmark-dev python3)
if [ "${1:-}" = desktop ]; then
  packages+=(libsdl2-dev libstb-dev libgles-dev libegl-dev libgl1-mesa-dri
             fonts-dejavu-core xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
