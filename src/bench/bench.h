// The bench: a fixed set of positions searched to a fixed depth, each from an empty table. Its node total is the
// search's signature; orlem-bench and the engine's "bench" argument both run it.
#pragma once

#include <cstdint>

constexpr int BENCH_DEFAULT_DEPTH = 10;
constexpr int BENCH_MIN_DEPTH = 1;
constexpr int BENCH_MAX_DEPTH = 50;

struct Bench_Totals {
    uint64_t nodes = 0;    // the engine's own node count: the signature
    uint64_t visited = 0;  // every position entered, quiescence positions included
    double seconds = 0;    // the searches' wall time, never zero
};

// Searches every bench position to depth with the search's own lines silenced, and writes one line a position
// and the summary (Depth, Time, Nodes, NPS, Positions visited, Visited per second) to standard output. The table
// has the given size (the Hash option's range); the signature is that of the default size.
Bench_Totals Run_Bench(int depth, uint16_t table_megabytes);

// Nodes per second of the totals.
uint64_t Bench_Speed(const Bench_Totals& totals);
