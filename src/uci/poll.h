// The input poll and clock check at the horizon of the search.
#pragma once

#include <cstdint>

#include "board/board.h"

int32_t Leaf_Poll_White(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);
int32_t Leaf_Poll_Black(Board* bitboard, int32_t alpha, int32_t beta, uint8_t ply, uint8_t pv_node);

// A search without a limit of its own ("go infinite", a bare "go") that ended by itself, at a mate or at its
// deepest iteration, holds its answer until "stop" (or the end of input) arrives: analysing GUIs drop an analysis
// whose bestmove comes early. Meanwhile input is handled as during the search. Returns at once for other searches.
void Wait_For_Stop();
