// The fixed replies, written the same whether the command loop answers or the input poll during a search.
#include "outside/replies.h"

#include <cstdio>
#include <cstdlib>

#include "hash/table.h"

void Reply_Ready() {
    std::fputs("readyok\n\n", stdout);
    std::fflush(stdout);
}

void Quit_Engine() {
    if (hash_table != nullptr) Hash_Release();
    std::fflush(stdout);
    std::exit(1);
}
