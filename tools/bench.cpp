// orlem-bench: a fixed set of positions searched to a fixed depth; the node total is the engine's signature.
#include <cstdio>
#include <cstdlib>

#include "bench/bench.h"
#include "hash/table.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    Set_Up_Streams();  // as the engine writes: lines end in a line feed on every system
    const int depth = argc > 1 ? std::atoi(argv[1]) : BENCH_DEFAULT_DEPTH;
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : HASH_DEFAULT_MEGABYTES;
    if (depth < BENCH_MIN_DEPTH || depth > BENCH_MAX_DEPTH || megabytes < HASH_MIN_MEGABYTES ||
        megabytes > HASH_MAX_MEGABYTES) {
        std::fprintf(stderr, "usage: orlem-bench [DEPTH %d..%d, default %d [HASH_MB %u..%u, default %u]]\n",
                     BENCH_MIN_DEPTH, BENCH_MAX_DEPTH, BENCH_DEFAULT_DEPTH, unsigned{HASH_MIN_MEGABYTES},
                     unsigned{HASH_MAX_MEGABYTES}, unsigned{HASH_DEFAULT_MEGABYTES});
        return 2;
    }
    Run_Bench(depth, static_cast<uint16_t>(megabytes));
    return 0;
}
