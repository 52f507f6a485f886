#!/usr/bin/env bash
# Builds the scene and template loader's fuzz target with clang's libFuzzer (ASan + UBSan)
# in build/fuzz and runs it for SECONDS (default 300) on the checked-in corpus, with the
# shipped scenes and templates as seeds and the dictionary of scene keys. New inputs are
# merged into tests/fuzz/corpus/scene_loader/ (kept small: inputs under 3 KB that add coverage);
# a failing input is kept in tests/fuzz/crashes/scene_loader/, which ./test replays.
#
#   tools/fuzz.sh [SECONDS] [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=${2:-1}
clang=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$clang" ]; then
  echo "fuzz: no clang++ (apt-get install clang); the corpus replay in ./test runs without it" >&2
  exit 1
fi
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
  -DSIGNRUNNER_FUZZ=ON -DSIGNRUNNER_SANITIZE=ON -DSIGNRUNNER_DESKTOP=OFF -DSIGNRUNNER_BENCH=OFF >/dev/null
cmake --build build/fuzz --target scene_loader_fuzz --parallel "$jobs"

corpus=tests/fuzz/corpus/scene_loader
crashes=tests/fuzz/crashes/scene_loader
found=build/fuzz/scene_loader_found
mkdir -p "$corpus" "$crashes" "$found"
export SIGNRUNNER_ASSETS="$PWD/assets"
# Several jobs run in the background, each with its log in build/fuzz/fuzz-N.log.
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  build/fuzz/scene_loader_fuzz "$found" "$corpus" assets/scenes assets/templates \
  -dict=tests/fuzz/scene_loader.dict -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
  -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" "${parallel[@]}" || status=$?
mv -f fuzz-*.log build/fuzz/ 2>/dev/null || true
# Only small inputs that add coverage join the checked-in corpus, so it stays a few hundred
# kilobytes and its replay in ./test a fraction of a second.
small=build/fuzz/scene_loader_small
rm -rf "$small" && mkdir -p "$small"
find "$found" -type f -size -3k -exec cp {} "$small"/ \;
build/fuzz/scene_loader_fuzz -merge=1 "$corpus" "$small" >/dev/null 2>&1 || true
exit "${status:-0}"
