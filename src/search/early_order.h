// Trying the captures, the killers and the stored move before the quiet moves exist. Most nodes below the root
// end on one of these, and then the quiet moves are never generated nor ordered. The moves are tried in exactly
// the places the full ordering gives them, so the search is the same move for move.
#pragma once

#include <cassert>
#include <cstdint>

#include "board/board.h"
#include "hash/table.h"
#include "makemove/colour_moves.h"
#include "movegen/bits.h"
#include "search/ordering.h"

// Sorted captures beyond this many are ordered with the quiet moves at once.
inline constexpr int EARLY_CAPTURES = 32;

struct Early_Order {
    Move killer_1;
    Move killer_2;
    Move hash_move;
    bool has_hash;
    bool quiet_pending;  // the list holds only the early moves; the quiet moves are still to come
    uint8_t start;       // where the killers go: after the best capture, if there is one
    uint8_t capture_count;
    Move captures[EARLY_CAPTURES];  // the sorted captures, from which the full list is rebuilt
};

namespace early_order {

// Whether m stands in the list at or after position from.
inline bool Listed_From(const Move_List& list, Move m, int from) {
    for (int i = from; i < list.move_count; ++i)
        if (list.move[i] == m) return true;
    return false;
}

// More quiet moves than a side can have: a generous count per piece. A list that might pass its capacity is
// ordered in full, since the moves beyond it are dropped.
template <Colour Us>
int Quiet_Bound(const Board& b) {
    constexpr int KING_STEPS_AND_CASTLES = 10;
    constexpr int QUEEN_MOST = 27, ROOK_MOST = 14, BISHOP_MOST = 13, KNIGHT_MOST = 8, PAWN_MOST = 2;
    const uint64_t* own = Pieces<Us>(b);
    return KING_STEPS_AND_CASTLES + QUEEN_MOST * Pop_Count(own[QUEEN]) + ROOK_MOST * Pop_Count(own[ROOK]) +
           BISHOP_MOST * Pop_Count(own[BISHOP]) + KNIGHT_MOST * Pop_Count(own[KNIGHT]) +
           PAWN_MOST * Pop_Count(own[PAWN]);
}

// The full list: captures, then the quiet moves, then the killers and the stored move to their places.
template <Colour Us>
void Order_In_Full(Move_List* list, const Board* b, const Early_Order& e) {
    Generate_Quiet<Us>(list, b);
    Place_Killers_And_Hash(list, e.start, e.killer_1, e.killer_2, e.has_hash, e.hash_move);
}

}  // namespace early_order

// Generates and sorts the captures; then either orders the whole list at once, or leaves in it the captures
// together with the quiet killers and stored move, ordered as the full list will begin. The killers and the
// stored move are read here once: the searches below may change what the table holds for this position.
template <Colour Us>
void Plan_Early_Order(Move_List* list, const Board* b, uint64_t key, uint8_t ply, Early_Order* e) {
    using namespace early_order;
    Generate_Captures<Us>(list, b);
    Sort_Captures(list);
    const int c = list->capture_count;
    e->start = c > 0 && list->score[0] >= 0 ? 1 : 0;
    e->killer_1 = killer_1[ply];
    e->killer_2 = killer_2[ply];
    e->has_hash = Hash_Move(key, &e->hash_move);
    e->quiet_pending = false;
    e->capture_count = static_cast<uint8_t>(c);

    // A quiet killer always reaches its place; a quiet second killer only when the place before it is
    // settled without the quiet moves, else it might stay behind a quiet move of unknown place.
    const bool quiet_1 = Generates_Quiet<Us>(b, e->killer_1);
    const bool quiet_2 = e->killer_2 != e->killer_1 && Generates_Quiet<Us>(b, e->killer_2);
    const bool first_placed = quiet_1 || Listed_From(*list, e->killer_1, e->start);
    const bool quiet_hash = e->has_hash && e->hash_move != e->killer_1 && e->hash_move != e->killer_2 &&
                            Generates_Quiet<Us>(b, e->hash_move);
    const bool any_quiet = quiet_1 || quiet_2 || quiet_hash;
    if (c > EARLY_CAPTURES || (quiet_2 && c < e->start + 1 && !first_placed) ||
        (any_quiet && c + Quiet_Bound<Us>(*b) > MOVE_LIST_CAPACITY)) {
        Order_In_Full<Us>(list, b, *e);
        return;
    }
    for (int i = 0; i < c; ++i) e->captures[i] = list->move[i];
    int n = c;
    if (quiet_1) list->move[n++] = e->killer_1;
    if (quiet_2) list->move[n++] = e->killer_2;
    if (quiet_hash) list->move[n++] = e->hash_move;
    list->move_count = static_cast<uint8_t>(n);
    Place_Killers_And_Hash(list, e->start, e->killer_1, e->killer_2, e->has_hash, e->hash_move);
    e->quiet_pending = true;
}

namespace early_order {

// The early moves of a list stand first in the full one, in the same places.
inline bool Same_Beginning(const Move* early, int count, const Move_List& full) {
    for (int i = 0; i < count; ++i)
        if (early[i] != full.move[i]) return false;
    return true;
}

}  // namespace early_order

// Once the early moves are all tried: the full list, whose first entries are those same moves.
template <Colour Us>
void Complete_Order(Move_List* list, const Board* b, Early_Order* e) {
    Move early[EARLY_CAPTURES + 3];
    const int tried = list->move_count;
    for (int i = 0; i < tried; ++i) early[i] = list->move[i];
    for (int i = 0; i < e->capture_count; ++i) list->move[i] = e->captures[i];
    list->move_count = e->capture_count;
    early_order::Order_In_Full<Us>(list, b, *e);
    e->quiet_pending = false;
    assert(early_order::Same_Beginning(early, tried, *list));
    (void)early;
}
