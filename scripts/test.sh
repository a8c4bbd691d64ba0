#!/usr/bin/env bash
# Builds a Release tree and an AddressSanitizer + UndefinedBehaviorSanitizer tree and runs every test in both,
# after installing what the tests need when it is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${ORLEM_JOBS:-2}"
timeout="${ORLEM_TEST_TIMEOUT:-900}"  # seconds per test

"$root/scripts/install-deps" build test </dev/null

run_tree() {
    local dir="$1"
    shift
    cmake -S "$root" -B "$dir" "$@"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure --timeout "$timeout" -j "$jobs"
}

run_tree "${ORLEM_BUILD_DIR:-$root/build}" -DCMAKE_BUILD_TYPE=Release
run_tree "${ORLEM_ASAN_BUILD_DIR:-$root/build-asan}" -DCMAKE_BUILD_TYPE=Debug -DORLEM_SANITIZE=ON
# The WebAssembly engine and its page, where emscripten is installed (CI installs it, with Chromium).
if command -v emcmake >/dev/null 2>&1; then
    "$root/scripts/test-web.sh" "${ORLEM_BUILD_DIR:-$root/build}" "${ORLEM_WEB_BUILD_DIR:-$root/build-web}"
    echo "All tests passed in the Release, sanitizer and WebAssembly builds."
else
    echo "All tests passed in the Release and sanitizer builds (emscripten is not installed: no WebAssembly build)."
fi
