#!/usr/bin/env bash
# Whole-process start figures, measured the same way each time: the engine alone to the first
# headless frame of an empty scene, the game to its first headless frame (boot, then level 1),
# and the game to its first frame shown in a window under software GL. The three run in turn,
# A B C A B C ..., so a machine that drifts in speed drifts for all of them; each figure is
# the median of the runs (wall milliseconds from the start of the process to its exit after
# that frame, and the peak resident memory). Each figure has one warm-up run first, so each is
# a start after an earlier one, as a player's is: the window's store has its font atlas kept
# beside it and the GL driver's own shader cache is filled.
#
#   bench/start_figures.sh [BUILD_DIR] [RUNS]     (default build/release, 9 runs)
#
# The window figure needs a display: without one the script runs itself under xvfb-run.
set -euo pipefail

build=${1:-build/release}
runs=${2:-9}
here=$(cd "$(dirname "$0")/.." && pwd)

if [[ -z "${DISPLAY:-}" && -z "${SIGNRUNNER_START_FIGURES_XVFB:-}" ]] && command -v xvfb-run >/dev/null; then
  SIGNRUNNER_START_FIGURES_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
for program in "$build/first_frame_probe" "$build/signrunner"; do
  [[ -x $program ]] || { echo "start_figures: $program is not built" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1

names=("engine, empty scene, first headless frame" "game, level 1, first headless frame")
commands=("$build/first_frame_probe"
          "$build/signrunner --headless --store $work/headless.db --seconds 0.016")
if [[ -n "${DISPLAY:-}" ]]; then
  [[ -f $build/signrunner_window.so ]] || { echo "start_figures: $build/signrunner_window.so is not built" >&2; exit 2; }
  names+=("game, level 1, first window frame")
  commands+=("$build/signrunner --store $work/window.db --seconds 0.016 --size 540x960")
fi

# One run: wall milliseconds and peak kilobytes, appended to the figure's file.
run_once() {
  local index=$1 start end
  start=$EPOCHREALTIME
  # shellcheck disable=SC2086  # the command is split into words on purpose
  /usr/bin/time -f "%M" -o "$work/peak" ${commands[$index]} >"$work/out" 2>&1 || {
    echo "start_figures: '${commands[$index]}' failed:" >&2
    tail -5 "$work/out" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  echo "$start $end $(tail -1 "$work/peak")" |
    awk '{printf "%.3f %.1f\n", ($2 - $1) * 1000, $3 / 1024}' >>"$work/figure$index"
}

for ((i = 0; i < ${#commands[@]}; ++i)); do run_once "$i"; : >"$work/figure$i"; done  # warm-up
for ((r = 0; r < runs; ++r)); do
  for ((i = 0; i < ${#commands[@]}; ++i)); do run_once "$i"; done
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf "%-44s %12s %12s %12s %14s\n" "figure ($runs runs each, interleaved)" "median ms" "min ms" "max ms" "median peak MiB"
for ((i = 0; i < ${#commands[@]}; ++i)); do
  file=$work/figure$i
  printf "%-44s %12s %12s %12s %14s\n" "${names[$i]}" "$(cut -d' ' -f1 "$file" | median)" \
    "$(cut -d' ' -f1 "$file" | sort -n | head -1)" "$(cut -d' ' -f1 "$file" | sort -n | tail -1)" \
    "$(cut -d' ' -f2 "$file" | median)"
done
[[ -n "${DISPLAY:-}" ]] || echo "(no display and no xvfb-run: the window figure was left out)"
