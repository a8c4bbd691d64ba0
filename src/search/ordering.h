// Move ordering: capture scores, killer moves and the hash move.
#pragma once

#include <cstdint>

#include "movegen/move.h"
#include "search/control.h"

// Per iteration: cleared by Begin_Iteration; indexed by ply.
extern Move killer_1[MAX_PLY + 1];
extern Move killer_2[MAX_PLY + 1];

void Sort_Captures(Move_List* list);
void Killers_To_Front(Move_List* list, uint8_t start, uint8_t ply);
void Hash_Move_To_Front(Move_List* list, Move hash_move);
void Place_Killers_And_Hash(Move_List* list, uint8_t start, Move first_killer, Move second_killer, bool has_hash,
                            Move hash_move);
void Killer_Update(const Move_List* list, uint8_t index, uint8_t ply);
