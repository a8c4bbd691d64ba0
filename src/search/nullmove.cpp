// Null-move pruning: if passing still keeps the score beyond the far bound, the node is cut off.
#include "hash/table.h"
#include "makemove/zobrist.h"
#include "search/colour_calls.h"
#include "search/repetition.h"
#include "search/search.h"
#include "search/state.h"

namespace {

// The reply to a pass is searched to a horizon this many plies nearer; the node's own horizon must lie beyond it.
constexpr uint8_t NULL_MOVE_REDUCTION = 4;
// Fewer plies than this before the horizon, passing is not tried.
constexpr int NULL_MOVE_MIN_REMAINING = 2;
// From this many plies before the horizon on, a cut-off is confirmed by a search of the node itself to a
// horizon VERIFY_REDUCTION plies nearer.
constexpr int VERIFY_MIN_REMAINING = 6;
constexpr uint8_t VERIFY_REDUCTION = 5;

// The side to move passes: the side flips, the en-passant chance is gone, castling rights stay.
struct Null_Undo {
    uint8_t taking_passage_yes;
    uint8_t taking_passage_x;
    uint8_t taking_passage_y;
};

uint8_t Flip_Side(uint8_t colour_move) { return colour_move == 0 ? 1 : 0; }

Null_Undo Make_Null_Move(Board* b, uint64_t node_key) {
    const Null_Undo undo{b->taking_passage_yes, b->taking_passage_x, b->taking_passage_y};
    b->hash_key = Key_Without_State(node_key, *b);
    b->colour_move = Flip_Side(b->colour_move);
    b->taking_passage_yes = b->taking_passage_x = b->taking_passage_y = 0;
    return undo;
}

void Unmake_Null_Move(Board* b, const Null_Undo& undo, uint64_t node_key) {
    b->taking_passage_yes = undo.taking_passage_yes;
    b->taking_passage_x = undo.taking_passage_x;
    b->taking_passage_y = undo.taking_passage_y;
    b->colour_move = Flip_Side(b->colour_move);
    b->hash_key = node_key;
}

template <Colour Us>
int32_t Null_Move_Test(Board* b, Window w, uint8_t depth, uint8_t ply, int32_t last_move_kind, uint8_t pv_node,
                       uint8_t in_check, uint8_t no_null, uint64_t node_key) {
    using Mover = Side_Window<Us>;
    constexpr Colour Them = Opposite(Us);

    // 1. Not after a plain capture, not in check, not on the principal variation, not too near the horizon.
    const int remaining = depth - ply;
    if (search_control.null_move_on != 1 || no_null || depth <= NULL_MOVE_REDUCTION ||
        remaining < NULL_MOVE_MIN_REMAINING || pv_node || last_move_kind == KIND_CAPTURE || in_check)
        return NO_RESULT;

    // 2-5. Pass, let the opponent search shallower with the null window at the far bound, and take it back.
    const Null_Undo undo = Make_Null_Move(b, node_key);
    Hash_Prefetch(b->hash_key);
    search_keys[ply + 1] = b->hash_key;  // the child's repetition test looks at its own position
    const uint64_t nodes = search_control.nodes;
    const int32_t s = Search<Them>(b, Mover::Null_Window(Mover::Near(w)), depth - NULL_MOVE_REDUCTION, ply + 1,
                                   last_move_kind, 0, 0, 1);
    search_control.nodes = nodes;
    Unmake_Null_Move(b, undo, node_key);

    // 6-8. Far from the horizon a cut-off must be confirmed by a shallower search of the node itself.
    if (!Mover::Reaches(s, Mover::Far(w))) return NO_RESULT;
    if (remaining < VERIFY_MIN_REMAINING) return Mover::Far(w);
    const int32_t v = Search<Us>(b, Mover::Verify_Window(Mover::Far(w)), depth - VERIFY_REDUCTION, ply,
                                 last_move_kind, 0, 0, 1);
    return Mover::Reaches(v, Mover::Far(w)) ? Mover::Far(w) : NO_RESULT;
}

}  // namespace

int32_t Null_Move_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply,
                        int32_t last_move_kind, uint8_t pv_node, uint8_t in_check, uint8_t no_null, uint64_t node_key) {
    return Null_Move_Test<WHITE>(bitboard, {alpha, beta}, depth, ply, last_move_kind, pv_node, in_check, no_null,
                                 node_key);
}

int32_t Null_Move_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply,
                        int32_t last_move_kind, uint8_t pv_node, uint8_t in_check, uint8_t no_null, uint64_t node_key) {
    return Null_Move_Test<BLACK>(bitboard, {alpha, beta}, depth, ply, last_move_kind, pv_node, in_check, no_null,
                                 node_key);
}
