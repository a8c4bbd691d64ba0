// orlem-bench: a fixed set of positions searched to a fixed depth; the node total is the engine's signature.
#include <cstdio>
#include <cstdlib>

#include "bench/bench.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    Set_Up_Streams();  // as the engine writes: lines end in a line feed on every system
    const int depth = argc > 1 ? std::atoi(argv[1]) : BENCH_DEFAULT_DEPTH;
    if (depth < BENCH_MIN_DEPTH || depth > BENCH_MAX_DEPTH) {
        std::fprintf(stderr, "usage: orlem-bench [DEPTH %d..%d, default %d]\n", BENCH_MIN_DEPTH, BENCH_MAX_DEPTH,
                     BENCH_DEFAULT_DEPTH);
        return 2;
    }
    Run_Bench(depth);
    return 0;
}
