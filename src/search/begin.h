// The resets of the engine's state, one routine per lifetime: what the process needs before its first search,
// what a new game starts from, everything a "go" starts from, and everything one iteration of the deepening
// starts from. The driver calls them; tests that call search routines directly
// call them too, so that they start where a "go" would.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/limits.h"

// The process: draws the keys and creates the table when no "uci" has done it yet.
void Prepare_Engine();

// A game ("uci", "ucinewgame", the bench before each position): the table forgets every position and its age
// starts again at 0.
void Begin_Game();

// One "go": the table's age advances, the limits and their guard are set, the stop flag and the poll counter
// are cleared, the board's material and key are counted afresh, and the search path holds only the root.
void Begin_Search(Board* bitboard, const Search_Limits& limits, uint64_t node_limit);

// One iteration: no nodes counted, its clock started, no root result yet, no killers, null move allowed.
void Begin_Iteration();
