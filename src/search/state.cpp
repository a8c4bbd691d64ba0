// Every global of the search (search/state.h); a global starts at zero.
#include "search/state.h"

uint64_t positions_visited;

uint64_t game_keys[GAME_KEYS];
uint16_t game_key_count;

Search_Control search_control;
Search_Guard search_guard;
uint64_t search_keys[MAX_PLY + 1];

uint64_t root_nodes;
int32_t iteration_start;
uint8_t best_from;
uint8_t best_to;
bool root_has_result;
Move killer_1[MAX_PLY + 1];
Move killer_2[MAX_PLY + 1];

PV_Record pv;
PV_Record current_line;
