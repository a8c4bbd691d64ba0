#!/usr/bin/env bash
# The WebAssembly engine and its page: builds the web tree with emscripten, runs its tests under Node (with the
# native tree's end-to-end tests driving it), then the page's tests in headless Chromium.
#   scripts/test-web.sh [NATIVE_BUILD_DIR (default build)] [WEB_BUILD_DIR (default build-web)]
# The native tree must be built first (scripts/test.sh does both).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="$(cd "${1:-$root/build}" && pwd)"
web="${2:-$root/build-web}"
jobs="${ORLEM_JOBS:-2}"
timeout="${ORLEM_TEST_TIMEOUT:-900}"  # seconds per test

emcmake cmake -S "$root" -B "$web" -DCMAKE_BUILD_TYPE=Release -DORLEM_E2E_TESTS="$native/test_e2e"
cmake --build "$web" -j "$jobs"
ctest --test-dir "$web" --output-on-failure --timeout "$timeout" -j "$jobs"

npm --prefix "$root/web" ci --no-audit --no-fund
ORLEM_WEB_BUILD="$(cd "$web" && pwd)" npm --prefix "$root/web" test
