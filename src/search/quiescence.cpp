// Quiescence search: captures and promotions only, with stand pat and narrowed victims.
#include "eval/eval.h"
#include "movegen/generate.h"
#include "search/colour_calls.h"
#include "search/limits.h"
#include "search/ordering.h"
#include "search/pv.h"
#include "search/search.h"
#include "search/state.h"

namespace {

// How far the stand pat may lie short of the bound before a capture of a pawn, of a knight or bishop, or of a
// rook can no longer bring it back; the pawn margin is also what the stand pat is raised by once narrowed.
constexpr int32_t PAWN_GAIN_MARGIN = 160;
constexpr int32_t MINOR_GAIN_MARGIN = 500;
constexpr int32_t ROOK_GAIN_MARGIN = 700;

// Far below the bound, captures of cheap pieces cannot bring the score back: drop them as victims.
template <Colour Us>
void Narrow_Targets(Board* b, int32_t near_bound, int32_t* stand_pat) {
    using Mover = Side_Window<Us>;
    constexpr Colour Them = Opposite(Us);
    uint64_t& targets = Occupancy<Them>(*b);
    const uint64_t* victims = Pieces<Them>(*b);
    targets &= ~victims[PAWN];
    if (Mover::Better(near_bound - Mover::dir * MINOR_GAIN_MARGIN, *stand_pat)) {
        targets &= ~(victims[KNIGHT] | victims[BISHOP]);
        if (Mover::Better(near_bound - Mover::dir * ROOK_GAIN_MARGIN, *stand_pat)) targets &= ~victims[ROOK];
    }
    *stand_pat += Mover::dir * PAWN_GAIN_MARGIN;
}

// A node from its stand pat on: entered, and its static score worked out. Written for principal-variation nodes
// and for the others apart, so that the many others carry no line keeping.
template <Colour Us, bool Pv>
int32_t Quiescence_Body(Board* b, int32_t alpha, int32_t beta, uint8_t ply, int32_t stand_pat) {
    // Two scores rather than a packed pair, as for the alpha-beta nodes.
    Window w{alpha, beta};
    using Mover = Side_Window<Us>;
    constexpr Colour Them = Opposite(Us);
    int32_t& near_bound = Mover::Near(w);

    // 1. Stand pat on the static score.
    bool raised = false;
    if (Mover::Better(stand_pat, near_bound)) {
        if (Mover::Reaches(stand_pat, Mover::Far(w))) return stand_pat;
        near_bound = stand_pat;
        raised = true;
    }
    // The per-ply tables end here: a line this long stands pat.
    if (ply >= MAX_PLY) {
        if (Pv && raised) PV_From_Line(ply, stand_pat);
        return stand_pat;
    }

    // 2-4. Generate against the (possibly narrowed) victims, then make the opponent whole again.
    uint64_t& targets = Occupancy<Them>(*b);
    b->saved_targets = targets;
    if (Mover::Better(near_bound - Mover::dir * PAWN_GAIN_MARGIN, stand_pat)) Narrow_Targets<Us>(b, near_bound, &stand_pat);
    Move_List list;
    Generate_Captures<Us>(&list, b);
    targets = b->saved_targets;

    // 5-6. Try each capture with the full current window, best score first: each is sorted into place only
    // when its turn comes.
    int32_t best = stand_pat;
    PV_Record line;
    for (uint8_t i = 0; i < list.capture_count; ++i) {
        Settle_Capture(&list, i);
        Undo_Record undo;
        Make_Capture_Or_Move<Us>(b, &undo, &list, i);
        if constexpr (Pv) current_line.move[ply] = list.move[i];
        if (Move_Captured(list.move[i]) == KING) {
            // The opponent's last move left its king en prise.
            const int32_t s = Side_Window<Them>::Mated(ply);
            Unmake_Capture_Or_Move<Us>(b, &undo, &list, i);
            if constexpr (Pv) PV_From_Line(ply, s);
            return s;
        }
        const int32_t s = Quiescence<Them>(b, w.alpha, w.beta, ply + 1, Pv);
        Unmake_Capture_Or_Move<Us>(b, &undo, &list, i);
        if (!Mover::Better(s, best)) continue;
        if (!Mover::Better(s, near_bound)) {
            best = s;
            continue;
        }
        if (Mover::Reaches(s, Mover::Far(w))) return s;
        near_bound = s;
        if constexpr (Pv) PV_Save(&line);
        raised = true;
        best = s;
    }

    // 7. Report the line that raised the bound, if any.
    if (!raised) return best;
    if constexpr (Pv) {
        if (best == stand_pat) PV_From_Line(ply, stand_pat); else PV_Restore(&line);
    }
    return best;
}

// The body in the form for the node's kind.
template <Colour Us>
int32_t Quiescence_From_Stand_Pat(Board* b, Window w, uint8_t ply, uint8_t pv_node, int32_t stand_pat) {
    if (pv_node) return Quiescence_Body<Us, true>(b, w.alpha, w.beta, ply, stand_pat);
    return Quiescence_Body<Us, false>(b, w.alpha, w.beta, ply, stand_pat);
}

// A whole node: entered first, so that a stopped search does not evaluate.
template <Colour Us>
int32_t Quiescence_Node(Board* b, Window w, uint8_t ply, uint8_t pv_node) {
    if (!Enter_Quiescence()) return 0;
    return Quiescence_From_Stand_Pat<Us>(b, w, ply, pv_node, Static_Score(b));
}

}  // namespace

int32_t Quiescence_From_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node,
                              int32_t stand_pat) {
    return Quiescence_From_Stand_Pat<WHITE>(bitboard, {alpha, beta}, ply, pv_node, stand_pat);
}

int32_t Quiescence_From_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node,
                              int32_t stand_pat) {
    return Quiescence_From_Stand_Pat<BLACK>(bitboard, {alpha, beta}, ply, pv_node, stand_pat);
}

int32_t Quiescence_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return Quiescence_Node<WHITE>(bitboard, {alpha, beta}, ply, pv_node);
}

int32_t Quiescence_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    return Quiescence_Node<BLACK>(bitboard, {alpha, beta}, ply, pv_node);
}
