// Every global of the search, grouped by how long a value lasts, that is, by what resets it. The resets are the
// routines of search/begin.h; a record whose fields last for different spans says so field by field.
#pragma once

#include <cstdint>

#include "movegen/line.h"
#include "movegen/move.h"
#include "text/text.h"

// Positions of the game before the root that the repetition test looks back on.
inline constexpr int GAME_KEYS = 1000;

// The fields of one "go" that the driver, the root search, the search core and the input poll all read. Fields
// live per "go" (reset by Begin_Search), per iteration (reset by Begin_Iteration) or per poll.
struct Search_Control {
    uint16_t poll_count;           // per go: horizon nodes since the last look at the input
    uint8_t stop;                  // per go: raised by "stop", the limits or the end of input
    uint64_t nodes;                // per iteration: nodes below the root
    char input_line[LINE_BUFFER];  // per poll: the line read during a search
    uint8_t null_move_on;          // per iteration: null move allowed
    double time_limit;             // per go: seconds from the "go" to the hard stop; not above 0 means none
};

// Watches the limits that the input poll does not: the clock from the "go" and the node budget.
struct Search_Guard {
    int32_t go_start;          // clock reading when the "go" arrived
    uint64_t node_limit;       // 0: none
    uint64_t nodes_before;     // nodes of the iterations already finished
    bool open_ended;
    bool first_iteration_done; // until then the clock waits for the first root move to be searched
    uint16_t leaf_count;       // horizon and quiescence positions since the last check
};

// Per process: never reset. Every position the search enters, quiescence included: the count other engines
// report as nodes. It only grows, and the bench reads its differences.
extern uint64_t positions_visited;

// Per game: rewritten by every "position" command. The keys of the positions of the game, the last one the
// position to search.
extern uint64_t game_keys[GAME_KEYS];
extern uint16_t game_key_count;

// Per go: set by Begin_Search. Every routine that tests the stop flag reads it from search_control itself, none
// through an argument; search_guard's nodes_before grows with every finished iteration; entry ply of
// search_keys holds the key of the node at that ply on the path searched.
extern Search_Control search_control;
extern Search_Guard search_guard;
extern uint64_t search_keys[MAX_PLY + 1];

// Per iteration: cleared by Begin_Iteration. The legal root moves searched, the clock reading when the
// iteration began, the squares of the root's best move so far, whether at least one legal root move was
// searched to its end (or there was none), and the killers, indexed by ply.
extern uint64_t root_nodes;
extern int32_t iteration_start;
extern uint8_t best_from;
extern uint8_t best_to;
extern bool root_has_result;
extern Move killer_1[MAX_PLY + 1];
extern Move killer_2[MAX_PLY + 1];

// Per ply, never reset: each node on the principal variation writes its own ply's part. pv is the line of the
// last such node that finished; after an iteration, the root's line (the driver puts the last finished
// iteration's line back when a stop cut the next one short). current_line holds the moves of the path being
// searched.
extern PV_Record pv;
extern PV_Record current_line;
