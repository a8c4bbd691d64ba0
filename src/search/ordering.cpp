// Move ordering: capture scores, killer moves and the hash move.
#include "search/ordering.h"

#include "search/state.h"

namespace {

// Brings the first occurrence of m at or after position p to p, shifting the entries between back by one.
void Bring_To(Move_List* list, Move m, int p) {
    int q = p;
    while (q < list->move_count && list->move[q] != m) ++q;
    if (q >= list->move_count) return;
    const int32_t score = list->score[q];
    for (; q > p; --q) {
        list->move[q] = list->move[q - 1];
        list->score[q] = list->score[q - 1];
    }
    list->move[p] = m;
    list->score[p] = score;
}

}  // namespace

// Every pass in turn.
void Sort_Captures(Move_List* list) {
    for (int i = 0; i + 1 < list->capture_count; ++i) Settle_Capture(list, i);
}

// Puts the table's move first when the list holds it.
void Hash_Move_To_Front(Move_List* list, Move hash_move) { Bring_To(list, hash_move, 0); }

// Puts the given killers at start and start + 1, then the stored move first, as the search orders a node.
void Place_Killers_And_Hash(Move_List* list, uint8_t start, Move first_killer, Move second_killer, bool has_hash,
                            Move hash_move) {
    Bring_To(list, first_killer, start);
    Bring_To(list, second_killer, start + 1);
    if (has_hash) Bring_To(list, hash_move, 0);
}

// Records a cut-off move as the ply's newest killer.
void Killer_Update(const Move_List* list, uint8_t index, uint8_t ply) {
    const Move m = list->move[index];
    if (killer_1[ply] == m) return;
    killer_2[ply] = killer_1[ply];
    killer_1[ply] = m;
}
