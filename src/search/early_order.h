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
#include "search/state.h"

// What the list holds so far: the stored move alone, then the early moves, then everything.
enum class Order_Stage : uint8_t { Hash, Early, Full };

// The quiet moves that can be tried early: the two killers and the stored move.
inline constexpr int EARLY_QUIET_MOST = 3;

struct Early_Order {
    Move killer_1;
    Move killer_2;
    Move hash_move;
    bool has_hash;
    bool hash_quiet;  // the stored move is one the quiet generator emits
    Order_Stage stage;
    uint8_t start;        // where the killers go: after the best capture, if there is one
    uint8_t quiet_tried;  // how many of the early moves are quiet ones
    Move quiet[EARLY_QUIET_MOST];  // those moves
};

namespace early_order {

// Whether m stands in the list at or after position from.
inline bool Listed_From(const Move_List& list, Move m, int from) {
    for (int i = from; i < list.move_count; ++i)
        if (list.move[i] == m) return true;
    return false;
}

// More moves than a side can have: a generous count per piece, of quiet moves alone or of all moves. A list
// that might pass its capacity is ordered in full, since the moves beyond it are dropped.
template <Colour Us>
int Move_Bound(const Board& b, int pawn_most) {
    constexpr int KING_STEPS_AND_CASTLES = 10;
    constexpr int QUEEN_MOST = 27, ROOK_MOST = 14, BISHOP_MOST = 13, KNIGHT_MOST = 8;
    const uint64_t* own = Pieces<Us>(b);
    return KING_STEPS_AND_CASTLES + QUEEN_MOST * Pop_Count(own[QUEEN]) + ROOK_MOST * Pop_Count(own[ROOK]) +
           BISHOP_MOST * Pop_Count(own[BISHOP]) + KNIGHT_MOST * Pop_Count(own[KNIGHT]) +
           pawn_most * Pop_Count(own[PAWN]);
}
// A pawn has at most two pushes; with captures, four promotions on each of three squares.
inline constexpr int PAWN_QUIET_MOST = 2;
inline constexpr int PAWN_MOVES_MOST = 12;

// The whole list as the search orders it: captures by value, the quiet moves after them, the killers moved to
// their places and the stored move first.
template <Colour Us>
void Order_In_Full(Move_List* list, const Board* b, const Early_Order& e) {
    Generate_Captures<Us>(list, b);
    Sort_Captures(list);
    const uint8_t start = list->capture_count > 0 && list->score[0] >= 0 ? 1 : 0;
    Generate_Quiet<Us>(list, b);
    Place_Killers_And_Hash(list, start, e.killer_1, e.killer_2, e.has_hash, e.hash_move);
}

// The list begins as the full list ordered from scratch does, or (whole) is that list.
template <Colour Us>
bool Agrees_With_Full_Order(const Move_List& list, const Board* b, const Early_Order& e, bool whole) {
    Move_List full;
    Order_In_Full<Us>(&full, b, e);
    if (whole && (full.move_count != list.move_count || full.capture_count != list.capture_count)) return false;
    if (list.move_count > full.move_count) return false;
    for (int i = 0; i < list.move_count; ++i)
        if (full.move[i] != list.move[i]) return false;
    return true;
}

}  // namespace early_order

// Generates and sorts the captures, and puts in the list after them the killers and the stored move that the
// quiet generator would emit; ordered, these are how the full list will begin. When that cannot be told
// without the quiet moves, the full list is ordered at once.
template <Colour Us>
void Plan_Early_Order(Move_List* list, const Board* b, Early_Order* e) {
    using namespace early_order;
    Generate_Captures<Us>(list, b);
    Sort_Captures(list);
    const int c = list->capture_count;
    e->start = c > 0 && list->score[0] >= 0 ? 1 : 0;

    // A quiet killer always reaches its place; a quiet second killer only when the place before it is
    // settled without the quiet moves, else it might stay behind a quiet move of unknown place.
    const bool quiet_1 = Generates_Quiet<Us>(b, e->killer_1);
    const bool quiet_2 = e->killer_2 != e->killer_1 && Generates_Quiet<Us>(b, e->killer_2);
    const bool first_placed = quiet_1 || Listed_From(*list, e->killer_1, e->start);
    const bool quiet_hash = e->hash_quiet && e->hash_move != e->killer_1 && e->hash_move != e->killer_2;
    int n = 0;
    if (quiet_1) e->quiet[n++] = e->killer_1;
    if (quiet_2) e->quiet[n++] = e->killer_2;
    if (quiet_hash) e->quiet[n++] = e->hash_move;
    // The quiet moves follow the early ones until those are taken out again: there must be room for all.
    if ((quiet_2 && c < e->start + 1 && !first_placed) ||
        (n > 0 && c + n + Move_Bound<Us>(*b, PAWN_QUIET_MOST) > MOVE_LIST_CAPACITY)) {
        Generate_Quiet<Us>(list, b);
        Place_Killers_And_Hash(list, e->start, e->killer_1, e->killer_2, e->has_hash, e->hash_move);
        e->stage = Order_Stage::Full;
        return;
    }
    for (int i = 0; i < n; ++i) list->move[c + i] = e->quiet[i];
    list->move_count = static_cast<uint8_t>(c + n);
    Place_Killers_And_Hash(list, e->start, e->killer_1, e->killer_2, e->has_hash, e->hash_move);
    e->quiet_tried = static_cast<uint8_t>(n);
    e->stage = Order_Stage::Early;
    assert(early_order::Agrees_With_Full_Order<Us>(*list, b, *e, false));
}

// Once the early moves are all tried: the quiet moves follow them, in the order generated, without the ones
// already tried. Every other entry of the full list stood among the early moves, so this is the full list.
template <Colour Us>
void Complete_Order(Move_List* list, const Board* b, Early_Order* e) {
    const int first_quiet = list->move_count;
    Generate_Quiet<Us>(list, b);
    // Each tried move is one the generator emits, so it stands once among the new moves: find it and close the gap.
    int n = list->move_count;
    for (int j = 0; j < e->quiet_tried; ++j) {
        int q = first_quiet;
        while (q < n && list->move[q] != e->quiet[j]) ++q;
        if (q == n) continue;
        --n;
        for (; q < n; ++q) list->move[q] = list->move[q + 1];
    }
    list->move_count = static_cast<uint8_t>(n);
    e->stage = Order_Stage::Full;
    assert(early_order::Agrees_With_Full_Order<Us>(*list, b, *e, true));
}

// Starts a node's list. The killers and the stored move are read here once: the searches below may change
// what the table holds for this position. A stored quiet move comes first whatever the other moves are, so
// it is tried before anything is generated.
template <Colour Us>
void Begin_Order(Move_List* list, const Board* b, uint64_t key, uint8_t ply, Early_Order* e) {
    e->killer_1 = killer_1[ply];
    e->killer_2 = killer_2[ply];
    e->has_hash = Hash_Move(key, &e->hash_move);
    e->hash_quiet = e->has_hash && Generates_Quiet<Us>(b, e->hash_move);
    if (e->hash_quiet && early_order::Move_Bound<Us>(*b, early_order::PAWN_MOVES_MOST) <= MOVE_LIST_CAPACITY) {
        list->move[0] = e->hash_move;
        list->capture_count = 0;
        list->move_count = 1;
        e->stage = Order_Stage::Hash;
        assert(early_order::Agrees_With_Full_Order<Us>(*list, b, *e, false));
        return;
    }
    Plan_Early_Order<Us>(list, b, e);
}

// Whether the list has a move at position i, ordering more of it as needed. Earlier positions keep their moves.
// Forced inline: it is the test of every move loop, and the compiler, weighing the search node's size, may
// otherwise make it a call.
template <Colour Us>
[[gnu::always_inline]] inline bool Has_Move_At(Move_List* list, const Board* b, Early_Order* e, int i) {
    while (i >= list->move_count) {
        if (e->stage == Order_Stage::Hash) Plan_Early_Order<Us>(list, b, e);
        else if (e->stage == Order_Stage::Early) Complete_Order<Us>(list, b, e);
        else return false;
    }
    return true;
}
