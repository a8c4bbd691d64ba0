// State shared by the driver, the root search, the search core and the input poll during one search.
#pragma once

#include <cstdint>

#include "text/text.h"

inline constexpr int32_t INFINITE_SCORE = 9999999;
inline constexpr int32_t MATE_SCORE = 1000000;

// Per-ply tables hold plies 0..100.
inline constexpr int MAX_PLY = 100;

// Lifetimes: "per go" fields are reset by Begin_Search, "per iteration" ones by Begin_Iteration.
struct Search_Control {
    uint16_t poll_count;           // per go: horizon nodes since the last look at the input
    uint8_t stop;                  // per go: raised by "stop", the limits or the end of input
    uint64_t nodes;                // per iteration: nodes below the root
    char input_line[LINE_BUFFER];  // per poll: the line read during a search
    uint8_t null_move_on;          // per iteration: null move allowed
    double time_limit;             // per go: seconds from the "go" to the hard stop; not above 0 means none
};

extern Search_Control search_control;
extern uint64_t root_nodes;       // per iteration: legal root moves searched
extern int32_t iteration_start;   // per iteration: clock reading when it began
extern uint8_t best_from;         // per iteration: the squares of the root's best move so far
extern uint8_t best_to;

// Milliseconds of wall time since the process started.
int32_t Clock_Milliseconds();
