// A line of moves from the root, as the search keeps its principal variation and the front end reports it.
#pragma once

#include <cstdint>

#include "movegen/move.h"

// Plies 0..MAX_PLY: the deepest node a line can reach, and the size of every per-ply table of the search.
inline constexpr int MAX_PLY = 100;

struct PV_Record {
    Move move[MAX_PLY + 1];
    int32_t score_move;  // the score the line was found with
    uint8_t length;      // moves from the root
};
