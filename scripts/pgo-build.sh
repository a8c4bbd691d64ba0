#!/usr/bin/env bash
# Profile-guided Release build: compiles the programs with instrumentation, trains them on the bench, then
# compiles again from the recorded profile. The result is a normal build tree (engine, tools, tests).
#   scripts/pgo-build.sh [BUILD_DIR] [EXTRA CMAKE ARGS...]   (default build-pgo; e.g. -DORLEM_NATIVE=ON)
# GCC only: clang writes its profile in another format that needs llvm-profdata.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$root/build-pgo}"
[ $# -gt 0 ] && shift
jobs="${ORLEM_JOBS:-2}"
training_depth="${ORLEM_PGO_DEPTH:-8}"  # the bench at this depth visits every kind of node in a few seconds
profile="$dir/pgo-profile"

rm -rf "$profile"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DORLEM_PGO=GENERATE -DORLEM_PGO_DIR="$profile" "$@"
cmake --build "$dir" -j "$jobs" --target orlem-bench orlem-perft
"$dir/orlem-bench" "$training_depth" | tail -n 6
"$dir/orlem-perft" 5 startpos

cmake -S "$root" -B "$dir" -DORLEM_PGO=USE "$@"
cmake --build "$dir" -j "$jobs"
echo "profile-guided build in $dir"
