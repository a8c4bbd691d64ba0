// Repetition detection against the game so far and the current search path.
#pragma once

#include <cstdint>

#include "search/control.h"

inline constexpr int GAME_KEYS = 1000;

// Per "position" command: the keys of the positions of the game, the last one the position to search.
extern uint64_t game_keys[GAME_KEYS];
extern uint16_t game_key_count;
// Per go: set by Begin_Search; entry ply holds the key of the node at that ply on the path searched.
extern uint64_t search_keys[MAX_PLY + 1];

bool Is_Repetition(uint8_t ply);
