#!/usr/bin/env bash
# Start-up (process start to shown window) and peak memory of Tastoro against
# a minimal Qt Widgets window, under Xvfb, runs interleaved; prints medians
# and ratios. Given a second build, against that build's Tastoro instead
# (an earlier version, say). The clock stops once the windows have been
# asked to map, before either has painted; with TASTORO_STARTUP_UNTIL=painted
# in the environment, once each has first painted.
#   bench/startup.sh BUILD_DIR [RUNS] [OTHER_BUILD_DIR]
set -euo pipefail
build=${1:?build directory}
runs=${2:-15}
probe="$build/bench/startup_probe"
floor="$build/bench/minimal_window"
against=minimal
until=() clock_stops=shown
if [ "${TASTORO_STARTUP_UNTIL:-}" = painted ]; then until=(--painted) clock_stops=painted; fi
if [ -n "${3:-}" ]; then
    floor="$3/bench/startup_probe"
    against=other
fi

display=${TASTORO_BENCH_DISPLAY:-99}  # the first free from here
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
xvfb=$!
rss=$(mktemp)
trap 'kill $xvfb 2>/dev/null; rm -f "$rss"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 XDG_RUNTIME_DIR=$(mktemp -d)

measure() {  # prints "milliseconds kilobytes" of one run
    local start end
    start=$(date +%s%N)
    /usr/bin/time -o "$rss" -f '%M' "$1" "${until[@]}" >/dev/null 2>&1
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000000 )) $(tail -n 1 "$rss")"
}

"$probe" "${until[@]}"; "$floor" "${until[@]}"  # warm the caches
declare -a pt pm ft fm
for ((i = 0; i < runs; i++)); do
    read -r t m < <(measure "$probe"); pt+=("$t"); pm+=("$m")
    read -r t m < <(measure "$floor"); ft+=("$t"); fm+=("$m")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
P_T=$(median "${pt[@]}"); F_T=$(median "${ft[@]}")
P_M=$(median "${pm[@]}"); F_M=$(median "${fm[@]}")
echo "runs: $runs, interleaved, until $clock_stops"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf "start-up  tastoro %6s ms   $against %6s ms   ratio %s\n" "$P_T" "$F_T" "$(ratio "$P_T" "$F_T")"
printf "peak RSS  tastoro %6s kB   $against %6s kB   ratio %s\n" "$P_M" "$F_M" "$(ratio "$P_M" "$F_M")"
