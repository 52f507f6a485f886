#!/usr/bin/env bash
# Whole-process start figures, measured the same way each time: the engine alone to the first
# headless frame of an empty scene, the game to its first headless frame (boot, then level 1),
# and the game to its first frame shown in a window under software GL. The three run in turn,
# A B C A B C ..., so a machine that drifts in speed drifts for all of them. Each figure has
# two times, in milliseconds from just before the launch:
#   first frame  to the moment the process itself marks its first frame done (headless) or
#                shown (a window, right after the swap), read from the line it writes where
#                SIGNRUNNER_FIRST_FRAME_MARK says ("-" for a build that writes no mark);
#   exit         to the process's exit after that frame (its teardown included);
# and the peak resident memory. Each is the median, minimum and maximum of the runs. Each
# figure has one warm-up run first, so each is a start after an earlier one, as a player's
# is: the window's store has its font atlas kept beside it and the GL driver's own shader
# cache is filled.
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

# One run: first-frame and exit milliseconds and peak kilobytes, appended to the figure's file.
run_once() {
  local index=$1 start end mark
  rm -f "$work/mark"
  start=$EPOCHREALTIME
  # shellcheck disable=SC2086  # the command is split into words on purpose
  SIGNRUNNER_FIRST_FRAME_MARK=$work/mark /usr/bin/time -f "%M" -o "$work/peak" ${commands[$index]} >"$work/out" 2>&1 || {
    echo "start_figures: '${commands[$index]}' failed:" >&2
    tail -5 "$work/out" >&2
    exit 1
  }
  end=$EPOCHREALTIME
  mark=$(head -1 "$work/mark" 2>/dev/null || true)
  echo "$start $end ${mark:--} $(tail -1 "$work/peak")" |
    awk '{printf "%s %.3f %.1f\n", ($3 == "-") ? "-" : sprintf("%.3f", ($3 - $1) * 1000), ($2 - $1) * 1000, $4 / 1024}' \
      >>"$work/figure$index"
}

for ((i = 0; i < ${#commands[@]}; ++i)); do run_once "$i"; : >"$work/figure$i"; done  # warm-up
for ((r = 0; r < runs; ++r)); do
  for ((i = 0; i < ${#commands[@]}; ++i)); do run_once "$i"; done
done

# Median, minimum and maximum of column $1 of a figure's file; "-" when the build wrote no marks.
stats() {
  cut -d' ' -f"$1" "$2" | grep -v '^-$' | sort -n |
    awk '{v[NR] = $1} END {
      if (NR == 0) { print "- - -"; exit }
      printf "%s %s %s\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }'
}
printf "%-42s %29s %29s %16s\n" "" "first frame ms" "exit ms" "peak MiB"
printf "%-42s %9s %9s %9s %9s %9s %9s %8s %7s\n" "figure ($runs runs each, interleaved)" \
  median min max median min max median max
for ((i = 0; i < ${#commands[@]}; ++i)); do
  file=$work/figure$i
  read -r frame_median frame_min frame_max <<<"$(stats 1 "$file")"
  read -r exit_median exit_min exit_max <<<"$(stats 2 "$file")"
  read -r peak_median _ peak_max <<<"$(stats 3 "$file")"
  printf "%-42s %9s %9s %9s %9s %9s %9s %8s %7s\n" "${names[$i]}" "$frame_median" "$frame_min" "$frame_max" \
    "$exit_median" "$exit_min" "$exit_max" "$peak_median" "$peak_max"
done
[[ -n "${DISPLAY:-}" ]] || echo "(no display and no xvfb-run: the window figure was left out)"
