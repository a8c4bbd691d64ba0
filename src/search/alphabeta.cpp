// The principal-variation alpha-beta search below the root; white maximises, black minimises.
#include <cassert>

#include "eval/eval.h"
#include "hash/table.h"
#include "makemove/legality.h"
#include "makemove/zobrist.h"
#include "search/check_extension.h"
#include "search/colour_calls.h"
#include "search/early_order.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/repetition.h"
#include "search/search.h"
#include "search/state.h"

namespace {

// Margins of the static futility test by remaining depth; it is tried below FUTILITY_DEPTH plies only.
constexpr int FUTILITY_DEPTH = 5;
constexpr int32_t futility_margin[8] = {130, 130, 300, 300, 300, 300, 300, 300};
// Late-move reduction spares the moves up to this many places after the captures (the killers' places among
// them), and nodes with fewer than LMR_MIN_REMAINING plies to the horizon. The stored move, tried before the
// captures are generated, is never reduced: it stands first.
constexpr uint8_t LMR_SPARED_AFTER_CAPTURES = 2;
constexpr int LMR_MIN_REMAINING = 3;

// A quiet position far beyond the far bound near the horizon is not searched.
template <Colour Us>
bool Futile(const Board* b, Window w, int remaining, int32_t* score) {
    using Mover = Side_Window<Us>;
    const int32_t margin = futility_margin[remaining];
    const int32_t material = b->value_white_material - b->value_black_material;
    if (!Mover::Reaches(material - Mover::dir * margin, Mover::Far(w))) return false;
    *score = material + Evaluate(b);
    return Mover::Reaches(*score, Mover::Far(w) + Mover::dir * margin);
}

// A stopped search returns made-up scores: they never reach the table.
void Store(uint64_t key, const Move_List* list, uint8_t index, int32_t score, uint8_t flag, uint8_t depth,
           uint8_t ply) {
    if (search_control.stop == 0) Hash_Store(key, list, index, score, flag, depth, ply);
}

// On a sketched board: the check tests and the static score are those of the move made in full.
template <Colour Us>
bool Sketch_Agrees(Board* b, const Move_List* list, uint8_t i) {
    constexpr Colour Them = Opposite(Us);
    const bool own_check = King_In_Check<Us>(b);
    const bool gives_check = King_In_Check<Them>(b);
    const int32_t score = Static_Score(b);
    Erase_Sketch<Us>(b, list->move[i]);
    Undo_Record undo;
    Make_Move<Us>(b, &undo, list, i);
    const bool agrees = own_check == (King_Attacked<Us>(b) != 0) && gives_check == (King_Attacked<Them>(b) != 0) &&
                        score == Static_Score(b);
    Unmake_Move<Us>(b, &undo, list, i);
    Sketch_Move<Us>(b, list->move[i]);
    return agrees;
}

// A legal child at the horizon, not in check, sketched on the board: the parent takes it into quiescence
// itself, through the steps its own node would take, and makes the move in full only when the child's stand pat
// does not end it at once. Returns the child's score with the sketch erased.
template <Colour Us>
int32_t Horizon_Child(Board* b, Window w, const Move_List* list, uint8_t i, uint8_t ply) {
    using Reply = Side_Window<Opposite(Us)>;
    const Move m = list->move[i];
    bool entered = false;
    if (search_control.stop == 0) {
        Horizon_Poll();
        entered = Enter_Quiescence();
    }
    const int32_t stand_pat = entered ? Static_Score(b) : 0;
    Erase_Sketch<Us>(b, m);
    if (!entered) return 0;
    if (Reply::Better(stand_pat, Reply::Near(w)) && Reply::Reaches(stand_pat, Reply::Far(w))) return stand_pat;
    Undo_Record undo;
    Make_Move<Us>(b, &undo, list, i);
    const int32_t s = Quiescence_From<Opposite(Us)>(b, w, ply + 1, 0, stand_pat);
    Unmake_Move<Us>(b, &undo, list, i);
    return s;
}

// Written for principal-variation nodes and for the others apart, as the quiescence search is.
template <Colour Us, bool Pv>
int32_t Search_Node(Board* b, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_kind,
                    uint8_t in_check, uint8_t no_null) {
    // The bounds come as two scores rather than one packed pair: every call would otherwise pack them.
    Window w{alpha, beta};
    using Mover = Side_Window<Us>;
    constexpr Colour Them = Opposite(Us);
    int32_t& near_bound = Mover::Near(w);

    // 1-2. Entry: the key to restore after each move, and the stop flag.
    const uint64_t key = b->hash_key;
    int32_t best = Mover::worst;
    if (search_control.stop == 1) return 0;

    // 3. Horizon, also where the per-ply tables end.
    if (ply >= depth || ply >= MAX_PLY) return Leaf_Poll<Us>(b, w.alpha, w.beta, ply, Pv);
    ++positions_visited;

    // 4. Repetition of an earlier position with the same side to move.
    if (Is_Repetition(ply)) {
        if constexpr (Pv) PV_From_Line(ply, 0);
        return 0;
    }

    // 5. Table probe and static futility, off the principal variation only.
    const int remaining = depth - ply;
    if constexpr (!Pv) {
        const int32_t stored = Hash_Probe<Us>(key, ply, depth, w.alpha, w.beta);
        if (stored != NO_RESULT) return stored;
        int32_t futile_score;
        if (remaining < FUTILITY_DEPTH && !in_check && Futile<Us>(b, w, remaining, &futile_score)) return futile_score;
    }

    // The stored move will be tried first: its child's bucket starts loading now, while the null move is tried.
    const bool children_probe = ply + 1 < depth;
    const uint64_t child_key_base = Key_Without_State(key, *b);
    if (Move stored_move; children_probe && Hash_Move(key, &stored_move))
        Hash_Prefetch(Key_After_Guess<Us>(child_key_base, stored_move));

    // 6. Null move; the test decides by itself whether it applies.
    const int32_t null_score =
        Null_Move<Us>(b, w, depth, ply, last_move_kind, Pv, in_check, no_null, key);
    if (null_score != NO_RESULT) return null_score;

    // 7. Generate and order: captures by value, the killers, then the stored move first of all. The quiet moves
    // wait until the moves placed before them have failed to cut the node off.
    Move_List list;
    Early_Order early;
    Begin_Order<Us>(&list, b, key, ply, &early);

    // 8. The moves.
    bool any_legal = false;
    bool bound_moved = false;
    uint8_t best_index = 0;
    uint8_t bound_index = 0;
    PV_Record line;
    // The parent tested whether this move gave check, so the king need not be tested again here.
    assert((in_check != 0) == (King_Attacked<Us>(b) != 0));
    const uint64_t exposed = Exposed_Squares<Us>(b, in_check != 0);
    // One ply above the horizon, off the principal variation, a quiet move or plain capture is first only
    // sketched: most of its children are horizon nodes that end on their static score, and then the move is
    // never made in full.
    const bool sketching = !Pv && ply + 1 == depth;
    // Settled at the first sketch: many nodes are cut off before any.
    Check_Squares checks;
    bool checks_settled = false;
    // Children short of the horizon probe the table: each child's bucket is asked for one move ahead, so that it
    // loads while the move before is searched.
    for (int i = 0; Has_Move_At<Us>(&list, b, &early, i); ++i) {
        const Move m = list.move[i];
        if (children_probe && i + 1 < list.move_count)
            Hash_Prefetch(Key_After_Guess<Us>(child_key_base, list.move[i + 1]));
        const int32_t kind = Move_Kind_Of(m);
        Undo_Record undo;
        int32_t s = 0;
        bool made = true;
        if (sketching && (kind == KIND_QUIET || kind == KIND_CAPTURE)) {
            if (!checks_settled) {
                checks = Checking_Squares<Us>(b);
                checks_settled = true;
            }
            Sketch_Move<Us>(b, m);
            assert(Sketch_Agrees<Us>(b, &list, i));
            if (Needs_King_Test(exposed, m) && King_In_Check<Us>(b)) {
                Erase_Sketch<Us>(b, m);
                continue;
            }
            ++search_control.nodes;
            assert(Gives_Check<Us>(checks, b, m) == King_In_Check<Them>(b));
            if (Gives_Check<Us>(checks, b, m)) {
                // A checking move is extended, so its child searches on: the move is made in full.
                Erase_Sketch<Us>(b, m);
                Make_Move<Us>(b, &undo, &list, i);
            } else {
                s = Horizon_Child<Us>(b, Mover::Null_Window(near_bound), &list, i, ply);
                made = false;
            }
        } else {
            Make_Move<Us>(b, &undo, &list, i);
            if (Needs_King_Test(exposed, m) && King_Attacked<Us>(b)) {
                Unmake_Move<Us>(b, &undo, &list, i);
                continue;
            }
            ++search_control.nodes;
        }
        any_legal = true;
        if (made) {
            if constexpr (Pv) current_line.move[ply] = m;
            Update_Hash_Key_For<Us>(b, &list, i, &undo);
            Hash_Prefetch(b->hash_key);
            search_keys[ply + 1] = b->hash_key;

            uint8_t child_depth = depth;
            uint8_t gives_check;
            Check_Extension<Us>(b, depth, &child_depth, &gives_check);
            const Window null_window = Mover::Null_Window(near_bound);
            if constexpr (Pv) {
                if (i == 0) {
                    s = Search<Them>(b, w, child_depth, ply + 1, kind, 1, gives_check, no_null);
                } else {
                    s = Search<Them>(b, null_window, child_depth, ply + 1, kind, 0, gives_check, no_null);
                    if (Mover::Better(s, near_bound))
                        s = Search<Them>(b, w, child_depth, ply + 1, kind, 1, gives_check, no_null);
                }
            } else {
                // Late quiet moves are first tried one ply shallower.
                const bool late = i > list.capture_count + LMR_SPARED_AFTER_CAPTURES;
                if (late && !gives_check && !in_check && child_depth - ply >= LMR_MIN_REMAINING)
                    s = Search<Them>(b, null_window, child_depth - 1, ply + 1, kind, 0, 0, no_null);
                else
                    s = near_bound + Mover::dir;
                if (Mover::Better(s, near_bound))
                    s = Search<Them>(b, null_window, child_depth, ply + 1, kind, 0, gives_check, no_null);
            }
            Unmake_Move<Us>(b, &undo, &list, i);
            b->hash_key = key;
        }

        if (!Mover::Better(s, best)) continue;
        if (!Mover::Better(s, near_bound)) {
            best = s;
            best_index = i;
            continue;
        }
        if (Mover::Reaches(s, Mover::Far(w))) {
            if (kind != KIND_CAPTURE) Killer_Update(&list, i, ply);
            Store(key, &list, i, s, HASH_CUTOFF, depth, ply);
            return s;
        }
        near_bound = s;
        bound_moved = true;
        bound_index = i;
        if constexpr (Pv) PV_Save(&line);
        best = s;
        best_index = i;
    }

    // 9. No legal move: mate or stalemate.
    if (!any_legal) {
        const int32_t s = King_Attacked<Us>(b) ? Mover::Mated(ply) : 0;
        if constexpr (Pv) PV_From_Line(ply, s);
        return s;
    }
    // 10. Some move landed inside the window.
    if (bound_moved) {
        if constexpr (Pv) PV_Restore(&line);
        Store(key, &list, bound_index, near_bound, HASH_EXACT, depth, ply);
        return best;
    }
    // 11. Every move failed low.
    Store(key, &list, best_index, best, HASH_FAILED, depth, ply);
    return best;
}

// The form for the node's kind.
template <Colour Us>
int32_t Search_Node(Board* b, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_kind,
                    uint8_t pv_node, uint8_t in_check, uint8_t no_null) {
    if (pv_node) return Search_Node<Us, true>(b, alpha, beta, depth, ply, last_move_kind, in_check, no_null);
    return Search_Node<Us, false>(b, alpha, beta, depth, ply, last_move_kind, in_check, no_null);
}

}  // namespace

int32_t Search_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_kind,
                     uint8_t pv_node, uint8_t in_check, uint8_t no_null) {
    return Search_Node<WHITE>(bitboard, alpha, beta, depth, ply, last_move_kind, pv_node, in_check, no_null);
}

int32_t Search_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_kind,
                     uint8_t pv_node, uint8_t in_check, uint8_t no_null) {
    return Search_Node<BLACK>(bitboard, alpha, beta, depth, ply, last_move_kind, pv_node, in_check, no_null);
}
