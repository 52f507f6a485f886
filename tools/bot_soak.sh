#!/usr/bin/env bash
# The autoplayer's soak run: LEVELS levels in a row (default 100) in one headless process on
# a fresh store, normally the sanitizer build, with the resident memory sampled as levels end.
# It prints the memory once level 10 has ended and once the last has, the growth between the
# two, and fails on a run that did not end cleanly, on any level not won, or on growth of 10 %
# or more.
#
#   tools/bot_soak.sh [BUILD_DIR] [LEVELS]     (default build/asan, 100)
#
# It takes several minutes under the sanitizers, so it is not part of ./test. The memory is
# VmRSS of /proc; under ASan the quarantine of freed memory is kept small (16 MB), so that it
# fills within the first levels and what grows later is the game's own.
set -euo pipefail

build=${1:-build/asan}
levels=${2:-100}
here=$(cd "$(dirname "$0")/.." && pwd)
program="$build/signrunner"
[[ -x $program ]] || { echo "bot_soak: $program is not built" >&2; exit 2; }
(( levels >= 10 )) || { echo "bot_soak: LEVELS must be at least 10 (got $levels)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:quarantine_size_mb=16}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SIGNRUNNER_ASSETS=${SIGNRUNNER_ASSETS:-$here/assets}

# Two levels beyond the last sampled one, so the sample is taken while the game still runs.
start=$(date +%s.%N)
"$program" --headless --bot --store "$work/progress.db" --levels $((levels + 2)) \
  --log "$work/play.log" --summary "$work/summary.json" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
ended() { grep -cE '^[0-9.]+ headless: level [0-9]+ (won|failed)$' "$work/play.log" 2>/dev/null || true; }
at10="" atLast=""
while kill -0 "$pid" 2>/dev/null; do
  n=$(ended)
  if [[ -z $at10 && $n -ge 10 ]]; then at10=$(rss); echo "bot_soak: level 10 ended: ${at10} kB resident"; fi
  if [[ -z $atLast && $n -ge $levels ]]; then atLast=$(rss); echo "bot_soak: level $levels ended: ${atLast} kB resident"; fi
  sleep 0.05
done
status=0
wait "$pid" || status=$?
wall=$(echo "$(date +%s.%N) - $start" | bc)
if (( status != 0 )); then
  echo "bot_soak: the run ended with status $status" >&2
  tail -n 30 "$work/err.txt" >&2
  exit 1
fi
python3 - "$work/summary.json" "$levels" "${at10:-0}" "${atLast:-0}" "$wall" <<'PY'
import json, sys
summary = json.load(open(sys.argv[1]))
levels, at10, at_last, wall = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
won, failed = summary["levelsWon"], summary["levelsFailed"]
growth = (at_last - at10) / at10 * 100 if at10 else float("nan")
print(f"bot_soak: {won} won, {failed} failed of {won + failed} levels; {summary['gameTime']:.0f} s of game time "
      f"in {wall:.0f} s ({summary['gameTime'] / wall:.1f} game seconds a second); "
      f"memory {at10} kB at level 10, {at_last} kB at level {levels}: {growth:+.1f} %")
ok = failed == 0 and at10 > 0 and at_last > 0 and growth < 10
sys.exit(0 if ok else 1)
PY
