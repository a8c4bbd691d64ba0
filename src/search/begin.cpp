// The resets of the search's state, one routine per lifetime.
#include "search/begin.h"

#include <cstring>

#include "hash/table.h"
#include "makemove/zobrist.h"
#include "search/control.h"
#include "search/state.h"

namespace {

// Table ages run from 1 to this and start again at 1; 0 marks a table no search has written since it was cleared.
constexpr uint8_t LAST_HASH_AGE = 251;

}  // namespace

void Prepare_Engine() {
    if (!Zobrist_Keys_Drawn()) Init_Zobrist_Keys();
    if (hash_table == nullptr) {
        Hash_Create();
        Begin_Game();
    }
}

void Begin_Game() {
    Hash_Clear();
    hash_age = 0;
}

void Begin_Search(Board* bitboard, const Search_Limits& limits, uint64_t node_limit) {
    hash_age = hash_age < LAST_HASH_AGE ? hash_age + 1 : 1;
    search_control.time_limit = limits.time_limit;
    search_control.stop = 0;
    search_control.poll_count = 0;
    search_guard = Search_Guard{Clock_Milliseconds(), node_limit, 0, limits.open_ended, false, 0};

    bitboard->value_white_material = static_cast<uint16_t>(White_Material_Sum(bitboard));
    bitboard->value_black_material = static_cast<uint16_t>(Black_Material_Sum(bitboard));
    Compute_Hash_Key(bitboard);
    // Entries the search has not reached hold their own index, so that no two of them match.
    for (int i = 0; i <= MAX_PLY; ++i) search_keys[i] = static_cast<uint64_t>(i);
    search_keys[0] = bitboard->hash_key;
}

void Begin_Iteration() {
    root_nodes = 0;
    search_control.nodes = 0;
    iteration_start = Clock_Milliseconds();
    root_has_result = false;
    std::memset(killer_1, 0, sizeof killer_1);
    std::memset(killer_2, 0, sizeof killer_2);
    search_control.null_move_on = 1;
}
