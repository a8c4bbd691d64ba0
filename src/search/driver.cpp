// Iterative deepening: the whole search of one "go", its limits, its self-tests and its answer.
#include "makemove/perft.h"
#include "makemove/zobrist.h"
#include "search/begin.h"
#include "search/colour_calls.h"
#include "search/control.h"
#include "search/driver.h"
#include "search/input_poll.h"
#include "search/limits.h"
#include "search/outside.h"
#include "search/pv.h"
#include "search/repetition.h"
#include "search/state.h"

namespace {

constexpr uint8_t DEEPEST_ITERATION = 50;

// The result of the last iteration that searched at least one root move to its end.
struct Iteration_Result {
    bool valid;
    int32_t score;
    PV_Record line;
    uint8_t from;
    uint8_t to;
};

void Keep_Result(Iteration_Result* result, int32_t score) {
    result->valid = true;
    result->score = score;
    PV_Save(&result->line);
    result->from = best_from;
    result->to = best_to;
}

void Restore_Result(const Iteration_Result& result) {
    PV_Restore(&result.line);
    best_from = result.from;
    best_to = result.to;
}

void Report_Key_Error(const Board* b, uint64_t key) {
    if (b->hash_key != key) Print_Text("\nERROR HESH Test_Deepening(in Iterative_Deepening) \n");
}

template <Colour Us>
void Deepen(Board* b, const Search_Limits& limits) {
    // 2-5. Begin_Search has counted the material, the key and the search path's keys: kept for the self-tests.
    const int32_t material = b->value_white_material - b->value_black_material;
    const uint64_t key = b->hash_key;

    // 6. The root moves, generated once for every iteration.
    Move_List list;
    Generate_All<Us>(&list, b);

    // 7-8. Iterate until the depth limit, a mate, the soft budget or a stop.
    Iteration_Result last{};
    bool mate = false;
    for (uint8_t d = 1; d <= limits.max_depth && !mate && d <= DEEPEST_ITERATION && search_control.stop == 0; ++d) {
        Begin_Iteration();
        int32_t score = Us == WHITE ? Root_Search_White(&list, b, d) : Root_Search_Black(&list, b, d);
        double elapsed = (Clock_Milliseconds() - iteration_start) / 1000.0;
        if (elapsed < 0.01) elapsed = 0.01;
        const uint64_t nodes = search_control.nodes + root_nodes;
        search_guard.nodes_before += nodes;
        search_guard.first_iteration_done = true;

        // A stopped iteration that finished no root move leaves the last finished result standing.
        if (root_has_result) {
            Keep_Result(&last, score);
        } else if (last.valid) {
            Restore_Result(last);
            score = last.score;
        } else {
            pv.length = 0;
            score = 0;
        }

        if (material != b->value_white_material - b->value_black_material)
            Print_Text("ERROR test_eval != bitboard->eval(in Iterative_Deepening)\n");
        Report_Key_Error(b, key);
        mate = Print_Iteration_Info(static_cast<uint64_t>(nodes / elapsed), d, &pv, score, b->colour_move, nodes);
        if (limits.time_budget != -1 && elapsed > limits.time_budget && d >= 4) break;
    }

    // 9-11. The answer: the line's first move, else the first legal move, else none.
    Report_Key_Error(b, key);
    Hold_Answer_Until_Stop();
    Move_List legal;
    if (Legal_Moves(b, &legal) == 0) {
        Print_Text("bestmove (none)\n");
        return;
    }
    if (!last.valid) {
        Print_Bestmove(legal.move[0]);
        return;
    }
    Print_Bestmove(pv.move[0]);
    if (Move_From(pv.move[0]) != best_from) Print_Text("ERROR from(in Iterative_Deepening)\n");
    if (Move_To(pv.move[0]) != best_to) Print_Text("ERROR to(in Iterative_Deepening)\n");
}

}  // namespace

void Iterative_Deepening(Board* bitboard, const Go_Parameters& go) {
    // 1. Limits.
    const Search_Limits limits = Compute_Limits(go, bitboard->colour_move, game_key_count);
    Begin_Search(bitboard, limits, go.nodes);

    // Without both kings there is no game to search.
    if (!Both_Kings_Present(bitboard)) {
        Print_Text("WARNING ! no king on the board\n");
        Hold_Answer_Until_Stop();
        Print_Text("bestmove (none)\n");
        return;
    }
    if (bitboard->colour_move == 1) Deepen<WHITE>(bitboard, limits); else Deepen<BLACK>(bitboard, limits);
}
