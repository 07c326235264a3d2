#!/usr/bin/env bash
# Start-up (process start to shown window) and peak memory of Tastoro against
# a minimal Qt Widgets window, under Xvfb, runs interleaved; prints medians
# and ratios. Given a second build, against that build's Tastoro instead
# (an earlier version, say). The clock stops once the windows have been
# asked to map, before either has painted; with TASTORO_STARTUP_UNTIL=painted
# in the environment, once each has first painted. Each probe prints the
# moment it stopped the clock; the whole run, closing and exit included, is
# shown beside it.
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

measure() {  # prints "start-up_ms whole_run_ms kilobytes" of one run
    local start stopped end
    start=$(date +%s%N)
    stopped=$(/usr/bin/time -o "$rss" -f '%M' "$1" "${until[@]}" 2>/dev/null | sed -n 's/^stopped //p')
    end=$(date +%s%N)
    [ -n "$stopped" ] || { echo "$1 did not report when it stopped the clock" >&2; exit 1; }
    echo "$(( (stopped - start) / 1000000 )) $(( (end - start) / 1000000 )) $(tail -n 1 "$rss")"
}

"$probe" "${until[@]}" >/dev/null; "$floor" "${until[@]}" >/dev/null  # warm the caches
declare -a pt pw pm ft fw fm
for ((i = 0; i < runs; i++)); do
    read -r t w m < <(measure "$probe") || exit 1; pt+=("$t"); pw+=("$w"); pm+=("$m")
    read -r t w m < <(measure "$floor") || exit 1; ft+=("$t"); fw+=("$w"); fm+=("$m")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
P_T=$(median "${pt[@]}"); F_T=$(median "${ft[@]}")
P_W=$(median "${pw[@]}"); F_W=$(median "${fw[@]}")
P_M=$(median "${pm[@]}"); F_M=$(median "${fm[@]}")
echo "runs: $runs, interleaved, until $clock_stops"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf "start-up  tastoro %6s ms   $against %6s ms   ratio %s\n" "$P_T" "$F_T" "$(ratio "$P_T" "$F_T")"
printf "whole run tastoro %6s ms   $against %6s ms   ratio %s\n" "$P_W" "$F_W" "$(ratio "$P_W" "$F_W")"
printf "peak RSS  tastoro %6s kB   $against %6s kB   ratio %s\n" "$P_M" "$F_M" "$(ratio "$P_M" "$F_M")"
