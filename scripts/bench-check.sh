#!/usr/bin/env bash
# The search's signature: the bench's node total at a fixed depth must equal the figure recorded here. A change
# that does not mean to alter the search keeps it; one that does records the new figures below, and its commit
# message says so.
#   scripts/bench-check.sh [DEPTH] [BENCH]   (default depth 9, a few seconds; default tool build/orlem-bench)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The recorded node totals, by depth. Commit messages quote the depth-10 figure as "Bench: N".
declare -A signature=(
    [9]=5437733
    [10]=16057817
)

depth="${1:-9}"
bench="${2:-$root/build/orlem-bench}"
expected="${signature[$depth]:-}"
if [ -z "$expected" ]; then
    echo "no signature recorded for depth $depth (recorded: ${!signature[*]})" >&2
    exit 2
fi

nodes="$("$bench" "$depth" | sed -n 's/^Nodes: //p')"
if [ "$nodes" != "$expected" ]; then
    echo "bench signature changed at depth $depth: Nodes: ${nodes:-none}, recorded $expected" >&2
    exit 1
fi
echo "bench signature at depth $depth: Nodes: $nodes"
