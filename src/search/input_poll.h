// The search's looks at its input, through the front end's Poll_Input and Wait_For_Stop (search/outside.h).
#pragma once

#include <cstdint>

#include "board/board.h"

// Horizon nodes: every so many of them the input is looked at ("stop" raises the stop flag, and so does the end
// of input for a search with no limit of its own); then the quiescence search takes the node.
int32_t Leaf_Poll_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);
int32_t Leaf_Poll_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);
// The look at the input alone, for a horizon node whose parent takes it into quiescence itself.
void Horizon_Poll();

// A search without a limit of its own ("go infinite", a bare "go") that ended by itself, at a mate or at its
// deepest iteration, holds its answer until "stop" (or the end of input) arrives: analysing GUIs drop an analysis
// whose bestmove comes early. Meanwhile input is handled as during the search. Returns at once for other searches.
void Hold_Answer_Until_Stop();
