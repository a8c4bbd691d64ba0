// Move ordering: capture scores, killer moves and the hash move.
#pragma once

#include <cstdint>

#include "movegen/move.h"

// One pass of the capture sort: every capture after position i is compared with the one standing at i, and
// the two change places when the later one scores more. After the passes for 0 to i-1, the pass for i puts at
// i what the whole sort puts there, so a node that stops early need not sort the rest.
inline void Settle_Capture(Move_List* list, int i) {
    Move held_move = list->move[i];
    int32_t held_score = list->score[i];
    for (int j = i + 1; j < list->capture_count; ++j) {
        const Move m = list->move[j];
        const int32_t s = list->score[j];
        const bool swap = held_score < s;
        list->move[j] = swap ? held_move : m;
        list->score[j] = swap ? held_score : s;
        held_move = swap ? m : held_move;
        held_score = swap ? s : held_score;
    }
    list->move[i] = held_move;
    list->score[i] = held_score;
}

// All the passes: the captures by score, best first; equal scores keep no particular order.
void Sort_Captures(Move_List* list);
void Hash_Move_To_Front(Move_List* list, Move hash_move);
void Place_Killers_And_Hash(Move_List* list, uint8_t start, Move first_killer, Move second_killer, bool has_hash,
                            Move hash_move);
void Killer_Update(const Move_List* list, uint8_t index, uint8_t ply);
