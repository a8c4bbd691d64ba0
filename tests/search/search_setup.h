// Puts the board and the search state where a "go" would leave them, so search routines can be called directly.
#pragma once

#include <string>

#include "board/board.h"
#include "hash/table.h"
#include "makemove/zobrist.h"
#include "search/begin.h"
#include "search/control.h"
#include "search/limits.h"
#include "search/repetition.h"
#include "search/state.h"

inline void Prepare_Search(Board* b, const std::string& fen) {
    Prepare_Engine();
    Begin_Game();
    Clear_Board(b);
    Set_Fen(b, ("fen " + fen).c_str());
    Compute_Hash_Key(b);
    // The game so far is the position alone.
    for (int i = 0; i < GAME_KEYS; ++i) game_keys[i] = static_cast<uint64_t>(i);
    game_keys[0] = b->hash_key;
    game_key_count = 0;
    // No clock, no node budget, no stop: a search to a fixed depth.
    constexpr Search_Limits fixed_depth{MAX_PLY, -1, 0, false};
    Begin_Search(b, fixed_depth, 0);
    Begin_Iteration();
}

// A node at the given ply: its key stands in the search path where the repetition test looks for it.
inline void Place_At_Ply(const Board* b, int ply) { search_keys[ply] = b->hash_key; }
