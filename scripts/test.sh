#!/usr/bin/env bash
# Installs what the tests need, builds Tastoro with warnings as errors and
# runs every test. The end-to-end tests start their own Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh" "$here/build" -DTASTORO_WERROR=ON
ctest --test-dir "$here/build" --output-on-failure --timeout 300 -j "$(nproc)"
