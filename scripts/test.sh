#!/usr/bin/env bash
# Installs what the tests need, builds Tastoro with warnings as errors and
# runs every test; then builds it again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test once more, the random model
# test with 100,000 events. The end-to-end tests start their own Xvfb or sway.
#   scripts/test.sh            both builds
#   scripts/test.sh --quick    the plain build only
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"

jobs=$(nproc)
# CI has minutes to keep to: it leaves out the benchmarks, which run on
# demand (bench/run.sh builds them in Release), and the debug information,
# which only a debugger reads (the same optimisation, so the same warnings).
extra=()
if [ "${CI:-}" = true ]; then
  extra=(-DTASTORO_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
fi
bash "$here/scripts/build.sh" "$here/build" -DTASTORO_WERROR=ON "${extra[@]}"
ctest --test-dir "$here/build" --output-on-failure --timeout 300 -j "$jobs"

[ "${1:-}" = "--quick" ] && exit 0

# Under CI the sanitizer build is made at -O1, the level AddressSanitizer is
# meant for: it compiles faster, and the plain build above has already
# checked the warnings of full optimisation.
asan_extra=("${extra[@]}")
if [ "${CI:-}" = true ]; then
  asan_extra+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG")
fi
bash "$here/scripts/build.sh" "$here/build-asan" -DTASTORO_WERROR=ON -DTASTORO_SANITIZE=ON \
    -DTASTORO_BUILD_BENCH=OFF "${asan_extra[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TASTORO_MODEL_EVENTS=100000
ctest --test-dir "$here/build-asan" --output-on-failure --timeout 600 -j "$jobs"
