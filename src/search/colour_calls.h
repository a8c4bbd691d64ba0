// The named colour routines of other subsystems, reachable from code written once for both colours.
#pragma once

#include "board/board.h"
#include "hash/table.h"
#include "makemove/colour_moves.h"
#include "search/input_poll.h"
#include "search/window.h"

// Picks the named routine for the colour at compile time: if constexpr drops the other branch, so
// no call tests the colour at run time. The caller treats NO_RESULT as no usable entry.
template <Colour Us> int32_t Hash_Probe(uint64_t key, uint8_t ply, uint8_t depth, int32_t alpha, int32_t beta) {
    if constexpr (Us == WHITE) return Hash_Probe_White(key, ply, depth, alpha, beta);
    else return Hash_Probe_Black(key, ply, depth, alpha, beta);
}
// A node at the horizon returns this call's score; pv_node tells the named routine whether the
// node lies on the principal variation.
template <Colour Us> int32_t Leaf_Poll(Board* b, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    if constexpr (Us == WHITE) return Leaf_Poll_White(b, alpha, beta, ply, pv_node);
    else return Leaf_Poll_Black(b, alpha, beta, ply, pv_node);
}

#include "search/search.h"

// The named routines take the bounds as two scores, so the window is unpacked here; Search_Node
// packs them back into a Window on entry.
template <Colour Us>
int32_t Search(Board* b, Window w, uint8_t depth, uint8_t ply, int32_t last_move_kind, uint8_t pv_node,
               uint8_t in_check, uint8_t no_null) {
    if constexpr (Us == WHITE)
        return Search_White(b, w.alpha, w.beta, depth, ply, last_move_kind, pv_node, in_check, no_null);
    else
        return Search_Black(b, w.alpha, w.beta, depth, ply, last_move_kind, pv_node, in_check, no_null);
}
template <Colour Us> int32_t Quiescence(Board* b, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node) {
    if constexpr (Us == WHITE) return Quiescence_White(b, alpha, beta, ply, pv_node);
    else return Quiescence_Black(b, alpha, beta, ply, pv_node);
}
// The caller's stand-pat score is passed on, so the child does not score its position again.
template <Colour Us>
int32_t Quiescence_From(Board* b, Window w, uint8_t ply, uint8_t pv_node, int32_t stand_pat) {
    if constexpr (Us == WHITE) return Quiescence_From_White(b, w.alpha, w.beta, ply, pv_node, stand_pat);
    else return Quiescence_From_Black(b, w.alpha, w.beta, ply, pv_node, stand_pat);
}
// The named routines decide whether the null move applies; NO_RESULT tells the caller to search
// the moves.
template <Colour Us>
int32_t Null_Move(Board* b, Window w, uint8_t depth, uint8_t ply, int32_t last_move_kind, uint8_t pv_node,
                  uint8_t in_check, uint8_t no_null, uint64_t node_key) {
    if constexpr (Us == WHITE)
        return Null_Move_White(b, w.alpha, w.beta, depth, ply, last_move_kind, pv_node, in_check, no_null, node_key);
    else
        return Null_Move_Black(b, w.alpha, w.beta, depth, ply, last_move_kind, pv_node, in_check, no_null, node_key);
}
