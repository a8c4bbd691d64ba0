#!/usr/bin/env bash
# The search's signature: the bench's node total at a fixed depth must equal the figure recorded here. A change
# that does not mean to alter the search keeps it; one that does records the new figures below, and its commit
# message says so.
#   scripts/bench-check.sh [DEPTH] [BENCH]   (default depth 9, a few seconds; default tool build/orlem-bench)
#   scripts/bench-check.sh --engine DEPTH ENGINE [ARGUMENTS...]
# The second form runs "ENGINE [ARGUMENTS...] bench DEPTH" (a Windows engine as "scripts/wine-test orlem.exe") and
# reads its output as engine-testing frameworks do: the lines from the last one up, letters in any case,
# punctuation read as blanks; the node total is the first "N nodes" or "nodes N" met, the speed the first
# "N nps" or "nps N", and the speed must be above 0.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

engine_form=""
if [ "${1:-}" = "--engine" ]; then
    engine_form=1
    shift
    [ "$#" -ge 2 ] || { echo "usage: bench-check.sh --engine DEPTH ENGINE [ARGUMENTS...]" >&2; exit 2; }
fi

# The recorded node totals, by depth. Commit messages quote the depth-10 figure as "Bench: N".
declare -A signature=(
    [9]=5437733
    [10]=16057817
)

depth="${1:-9}"
expected="${signature[$depth]:-}"
if [ -z "$expected" ]; then
    echo "no signature recorded for depth $depth (recorded: ${!signature[*]})" >&2
    exit 2
fi

if [ -n "$engine_form" ]; then
    shift
    read -r nodes speed < <("$@" bench "$depth" | awk '
        { lines[NR] = $0 }
        # The digits of the first match of pattern in text, or "" when none.
        function number(text, pattern,    found) {
            if (!match(text, pattern)) return ""
            found = substr(text, RSTART, RLENGTH)
            gsub(/[^0-9]/, "", found)
            return found
        }
        END {
            for (i = NR; i >= 1 && (nodes == "" || speed == ""); i--) {
                line = tolower(lines[i])
                gsub(/[^a-z0-9]/, " ", line)
                if (nodes == "") nodes = number(line, "[0-9]+ +nodes|nodes +[0-9]+")
                if (speed == "") speed = number(line, "[0-9]+ +nps|nps +[0-9]+")
            }
            print (nodes == "" ? "none" : nodes), (speed == "" ? "none" : speed)
        }')
    if ! [ "$speed" -gt 0 ] 2>/dev/null; then
        echo "bench of $*: no speed above 0 in its last lines (read: $speed)" >&2
        exit 1
    fi
else
    nodes="$("${2:-$root/build/orlem-bench}" "$depth" | sed -n 's/^Nodes: //p')"
fi
if [ "$nodes" != "$expected" ]; then
    echo "bench signature changed at depth $depth: Nodes: ${nodes:-none}, recorded $expected" >&2
    exit 1
fi
echo "bench signature at depth $depth: Nodes: $nodes${speed:+, speed $speed nps}"
