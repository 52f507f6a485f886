#!/usr/bin/env bash
# Builds the ThreadSanitizer configuration in build/tsan and runs what starts threads of its
# own: the tests of the music made on a thread, of texture pixels painted at their first ask,
# of the window opened on a thread with the audio device beside it, and whole runs of the
# executable (headless level 1, and level 1 in a window under xvfb-run). Each report goes to
# a file of build/tsan/reports/; the script prints them and exits 1 if there is any.
# Not part of ./test: the instrumented build and runs take minutes.
#
#   tools/tsan.sh [JOBS]      (default 4)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-4}
here=$PWD
build=build/tsan

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIGNRUNNER_SANITIZE_THREADS=ON \
  -DSIGNRUNNER_BENCH=OFF -DSIGNRUNNER_DESKTOP=ON >/dev/null
cmake --build "$build" --parallel "$jobs" --target signrunner signrunner_window signrunner_tests

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SIGNRUNNER_TSAN_XVFB:-}" ]] && command -v xvfb-run >/dev/null; then
  SIGNRUNNER_TSAN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

reports=$here/$build/reports
rm -rf "$reports"
mkdir -p "$reports"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Mesa's rasteriser threads are not instrumented: with them the sanitizer cannot see how the
# pixels they write reach the code that reads them. One rasteriser (the calling thread) keeps
# every report about code it can see. No report is suppressed.
export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 SIGNRUNNER_ASSETS=$here/assets
export TSAN_OPTIONS="log_path=$reports/report second_deadlock_stack=1 history_size=4"

# The tests that start or cross threads; EngineTest cases are picked by the desktop files that hold them.
desktop_cases=$(grep -ho '^TEST_F(EngineTest, \w*' tests/platform/desktop/*.cpp | sed 's/.*, /EngineTest./' | paste -sd: -)
filter="ShippedSounds.*:AudioSources.*:TextureRecipeTest.*:GlSceneTest.*:GlUiTest.*:AudioDeviceTest.*"
filter+=":DeviceAudioOutputTest.*:WindowModule.*:WindowOpening.*:WindowedPlay.*:RecordedRunWindow.*:$desktop_cases"
status=0
echo "== tests: $filter"
"$build/signrunner_tests" --gtest_filter="$filter" --gtest_brief=1 || status=1

echo "== headless level 1, 3 s"
"$build/signrunner" --headless --store "$work/headless.db" --seconds 3 >"$work/headless.log" 2>&1 || status=1
echo "== window, level 1, 3 s, a screenshot"
"$build/signrunner" --store "$work/window.db" --seconds 3 --size 540x960 --screenshot "2.5:$work/shot.png" \
  >"$work/window.log" 2>&1 || status=1
echo "== window, the autoplayer, 6 s"
"$build/signrunner" --store "$work/bot.db" --bot --seconds 6 --size 270x480 >"$work/bot.log" 2>&1 || status=1

shopt -s nullglob
found=("$reports"/report.*)
if ((${#found[@]})); then
  echo "tsan: ${#found[@]} report file(s) in $reports:" >&2
  grep -h -A3 "^WARNING: ThreadSanitizer" "${found[@]}" >&2 || true
  exit 1
fi
((status == 0)) || { echo "tsan: a run or test failed (above); no race reported" >&2; exit 1; }
echo "tsan: no race reported"
