#!/usr/bin/env bash
# The level 1 replay of tests/app/state_hash_test.cpp in both toolchains: natively through
# build/release/signrunner, and compiled by emscripten under Node (build/web/node, from
# app/web/replay_main.cpp). The two state hashes must agree: the browser build computes the
# same game to the bit. Prints "1 passed, 0 failed" or what differs.
set -euo pipefail
cd "$(dirname "$0")/../.."
script=tests/app/level_one_replay.txt
seconds=22
gems=120
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

build/release/signrunner store set GAmount "$gems" --store "$tmp/progress.db" >/dev/null
build/release/signrunner --headless --trace --store "$tmp/progress.db" --input "$script" --seconds "$seconds" \
  --log "$tmp/native.log" --summary "$tmp/native.json"
# Node's fetch would take the .wasm file's path for an address.
node --no-experimental-fetch build/web/node/signrunner_replay.js assets "$script" "$seconds" "$gems" > "$tmp/web.json"

node -e '
const [native, web] = process.argv.slice(1).map((f) => JSON.parse(require("fs").readFileSync(f, "utf8")));
const same = native.stateHash === web.stateHash;
console.log(`state hash: native ${native.stateHash}, browser toolchain ${web.stateHash}`);
if (!same) {
  for (const key of Object.keys(native))
    if (JSON.stringify(native[key]) !== JSON.stringify(web[key]))
      console.log(`  ${key}: native ${JSON.stringify(native[key])}, browser toolchain ${JSON.stringify(web[key])}`);
}
console.log(same ? "1 passed, 0 failed" : "0 passed, 1 failed");
process.exit(same ? 0 : 1);
' "$tmp/native.json" "$tmp/web.json"
