// The search below the root: alpha-beta, quiescence and the null-move test, one routine per colour.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/eval.h"
#include "search/limits.h"
#include "search/state.h"

int32_t Search_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_kind,
                     uint8_t pv_node, uint8_t in_check, uint8_t no_null);
int32_t Search_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply, int32_t last_move_kind,
                     uint8_t pv_node, uint8_t in_check, uint8_t no_null);

int32_t Quiescence_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);
int32_t Quiescence_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);

// A quiescence node in two parts, so that a parent can take a child at the horizon through the first itself.
// Entering counts the position and watches the limits, the clock and the node budget included, so that no
// capture sequence outlasts them; false once the search has been stopped, and the node then returns 0. The
// rest starts from the node's static score, its stand pat. Every horizon child and quiescence node enters, so
// entering is inline.
inline bool Enter_Quiescence() {
    ++positions_visited;
    Count_Toward_Limits();
    return search_control.stop != 1;
}
inline int32_t Static_Score(const Board* b) { return b->value_white_material - b->value_black_material + Evaluate(b); }
int32_t Quiescence_From_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node,
                              int32_t stand_pat);
int32_t Quiescence_From_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node,
                              int32_t stand_pat);

int32_t Null_Move_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply,
                        int32_t last_move_kind, uint8_t pv_node, uint8_t in_check, uint8_t no_null, uint64_t node_key);
int32_t Null_Move_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t depth, uint8_t ply,
                        int32_t last_move_kind, uint8_t pv_node, uint8_t in_check, uint8_t no_null, uint64_t node_key);
