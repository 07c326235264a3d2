#!/usr/bin/env bash
# The import and the copy at scale, timed: two histories of 100,000 trials of
# 60 characters each (none alike), the second imported into the first, then
# the same file again (nothing added); and a copy of a history of 100,000.
# Uses the test driver, which runs the same code as `tastoro --import`:
#   bash bench/import_timing.sh [build]
set -euo pipefail
build=${1:-build}
driver="$build/tests/history/import_driver"
[ -x "$driver" ] || ninja -C "$build" import_driver
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$driver" --make "$work/here" 100000
"$driver" --make "$work/there" 100000 100000
# Seconds the command took; what it printed goes to the standard error.
seconds() {
    local start
    start=$(date +%s%N)
    "$@" >&2 2>/dev/null
    awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.3f\n", ns / 1e9 }'
}
echo "copy of a history of 100,000:     $(seconds "$driver" --copy "$work/there" "$work/copy.sqlite") s"
echo "import of 100,000 into 100,000:   $(seconds "$driver" "$work/here" "$work/there/history.sqlite") s"
echo "the same file again:              $(seconds "$driver" "$work/here" "$work/there/history.sqlite") s"
