#!/usr/bin/env bash
# The whole performance report: engine, figures per key and pair, word lines,
# keystroke and completion through the real window, start-up and peak memory
# against a minimal Qt window.
#   bash bench/run.sh [BUILD_DIR]   (default: build-bench, a Release build)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTASTORO_BUILD_TESTS=OFF

echo "== machine"
lscpu | sed -n 's/^Model name: *//p'
echo "$(nproc) CPUs, $(awk '/MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo), $(. /etc/os-release; echo "$PRETTY_NAME")"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
echo "== engine"
"$build/bench/trial_bench" --benchmark_min_time=0.2
echo "== figures per key and per pair"
"$build/bench/keystats_bench"
echo "== figures against the period before, 10,000 trials beside the window"
"$build/bench/period_change_bench"
echo "== word lines (146,000 words)"
"$build/bench/word_line_bench" --benchmark_min_time=0.2
echo "== keystroke through the typing box"
"$build/bench/keystroke_bench"
echo "== completion shown in the window"
"$build/bench/completion_bench"
echo "== trial history"
"$build/bench/history_bench" 2>&1 | grep -v '^This plugin does not support'
echo "== export of all trials to CSV, alone"
"$build/bench/export_bench"
echo "== start-up and memory"
unset QT_QPA_PLATFORM
bash "$here/bench/startup.sh" "$build" 15
