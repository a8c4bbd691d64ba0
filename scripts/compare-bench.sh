#!/usr/bin/env bash
# Paired speed comparison of this tree against another checkout of the engine (for example a worktree of an
# older commit): builds both the same way (Release, the same CMake arguments), then runs their benches in turn,
# reference first, and prints each pair's ratio (this tree / reference) and the median ratio.
#   scripts/compare-bench.sh REF_DIR [DEPTH] [PAIRS] [EXTRA CMAKE ARGS...]   (default depth 10, 7 pairs)
# Both benches must print the same Nodes: figure, or the comparison stops. Ratios are given for CPU time
# (user + system, what the process itself used) and wall time; on a busy machine the CPU-time ratio is the
# steadier one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ref="$(cd "${1:?usage: compare-bench.sh REF_DIR [DEPTH] [PAIRS] [CMAKE ARGS...]}" && pwd)"
depth="${2:-10}"
pairs="${3:-7}"
shift $(($# < 3 ? $# : 3))
jobs="${ORLEM_JOBS:-2}"

build() {
    local dir="$1"
    shift
    cmake -S "$dir" -B "$dir/build-compare" -DCMAKE_BUILD_TYPE=Release -DORLEM_BENCHMARKS=OFF "$@" >/dev/null
    cmake --build "$dir/build-compare" -j "$jobs" --target orlem-bench >/dev/null
}
build "$ref" "$@"
build "$root" "$@"

# One run: prints "wall cpu nodes".
run() {
    local out times
    TIMEFORMAT='%R %U %S'
    times="$( { time "$1/build-compare/orlem-bench" "$depth" >"$scratch" 2>&1; } 2>&1 )"
    out="$(sed -n 's/^Nodes: //p' "$scratch")"
    echo "$times" | awk -v nodes="$out" '{ printf "%s %.3f %s\n", $1, $2 + $3, nodes }'
}

scratch="$(mktemp)"
trap 'rm -f "$scratch"' EXIT
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

cpu_ratios=()
wall_ratios=()
echo "pair  reference wall/cpu s   this tree wall/cpu s   ratio cpu  ratio wall"
for ((i = 1; i <= pairs; ++i)); do
    read -r ref_wall ref_cpu ref_nodes <<<"$(run "$ref")"
    read -r new_wall new_cpu new_nodes <<<"$(run "$root")"
    if [ "$ref_nodes" != "$new_nodes" ]; then
        echo "the benches searched different trees: Nodes: $ref_nodes (reference) and $new_nodes" >&2
        exit 1
    fi
    cpu_ratios+=("$(awk -v a="$new_cpu" -v b="$ref_cpu" 'BEGIN { printf "%.4f", a / b }')")
    wall_ratios+=("$(awk -v a="$new_wall" -v b="$ref_wall" 'BEGIN { printf "%.4f", a / b }')")
    printf "%4d  %8s %8s      %8s %8s        %s     %s\n" "$i" "$ref_wall" "$ref_cpu" "$new_wall" "$new_cpu" \
        "${cpu_ratios[-1]}" "${wall_ratios[-1]}"
done
echo "Nodes: $ref_nodes at depth $depth in both"
echo "median ratio, CPU time:  $(printf '%s\n' "${cpu_ratios[@]}" | median)"
echo "median ratio, wall time: $(printf '%s\n' "${wall_ratios[@]}" | median)"
