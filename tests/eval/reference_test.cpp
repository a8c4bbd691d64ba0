// The optimised evaluation and its term routines against the plain reference, over every position of shallow
// perft trees and along long random games, where pawn structures, king wings and the endgame switch change from
// move to move.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../makemove/support.h"
#include "eval/eval.h"
#include "eval/reference_eval.h"
#include "makemove/colour_moves.h"
#include "movegen/generate.h"

namespace {

constexpr int PERFT_DEPTH = 3;
constexpr int GAMES_PER_POSITION = 12;
constexpr int PLIES_PER_GAME = 160;

// Positions past the opening, where kings, rooks and pawns sit on the squares the terms look at, and
// endgames on either side of the material switch.
const char* const extra_positions[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/R3K2R w KQ - 0 11",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2kr3r/ppp2ppp/2n1bn2/4p3/1bB1P3/2N2N2/PPP2PPP/R1B2RK1 b - - 0 1",
    "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1",
    "8/pp3k2/2p2p2/8/2P1B3/1P4P1/P4K2/8 w - - 0 30",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "3r2k1/5ppp/8/2p5/2P1R3/1P4P1/5P1P/6K1 b - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "r1q3k1/P4ppp/8/8/8/8/p4PPP/R1Q3K1 w - - 0 1",
    // Rooks stacked on one file with gaps between them, both colours: each rook's reach ends at the next.
    "4r1k1/4r3/8/4R3/4p3/4R3/8/4R1K1 w - - 0 1",
};

// The three term routines in their order, added up as a caller of them would; the king squares start on a1.
int32_t Sum_Of_Terms(const Board& b) {
    int32_t accumulator = 0;
    uint8_t white_king = 0;
    uint8_t black_king = 0;
    Eval_Kings(&b, &white_king, &black_king, b.value_white_material, b.value_black_material, &accumulator);
    Eval_Pawns(&accumulator, &b, white_king, black_king, b.value_white_material, b.value_black_material);
    Eval_Pieces(&b, &accumulator);
    return accumulator;
}

// Compares Evaluate and the sum of the term routines with the reference on the board; reports the position on a
// mismatch.
::testing::AssertionResult Same_Evaluation(const Board& b) {
    const int32_t fast = Evaluate(&b);
    const int32_t terms = Sum_Of_Terms(b);
    const int32_t plain = reference_eval::Reference_Evaluate(b);
    if (fast == plain && terms == plain) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Evaluate " << fast << ", terms " << terms << ", reference " << plain
                                         << ", white pawns "
                                         << b.white_piece[PAWN] << ", black pawns " << b.black_piece[PAWN]
                                         << ", kings " << b.white_piece[KING] << ' ' << b.black_piece[KING]
                                         << ", material " << b.value_white_material << ' ' << b.value_black_material;
}

// Every position of the tree below the board, illegal ones included: the evaluation reads any board.
template <Colour Us>
int Walk(Board& b, int depth) {
    const ::testing::AssertionResult same = Same_Evaluation(b);
    EXPECT_TRUE(same);
    if (!same) return 1;
    if (depth == 0) return 0;
    int mismatches = 0;
    Move_List list;
    Generate_All<Us>(&list, &b);
    for (uint8_t i = 0; i < list.move_count && mismatches == 0; ++i) {
        Undo_Record undo;
        Make_Move<Us>(&b, &undo, &list, i);
        mismatches += Walk<Opposite(Us)>(b, depth - 1);
        Unmake_Move<Us>(&b, &undo, &list, i);
    }
    return mismatches;
}

int Walk_From(const std::string& fen, int depth) {
    Board b = Searchable_Board(fen.c_str());
    return b.colour_move == WHITE ? Walk<WHITE>(b, depth) : Walk<BLACK>(b, depth);
}

TEST(EvaluateAgainstReference, EveryPositionOfShallowPerftTrees) {
    for (const Perft_Position& p : Perft_Positions()) EXPECT_EQ(Walk_From(p.fen, PERFT_DEPTH), 0) << p.fen;
    for (const char* fen : extra_positions) EXPECT_EQ(Walk_From(fen, PERFT_DEPTH), 0) << fen;
}

// A small fixed generator, so every run plays the same games.
struct Random {
    uint64_t state;
    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// Plays one legal move chosen at random; false when the side to move has none.
template <Colour Us>
bool Play_Random_Move(Board& b, Random& random) {
    Move_List list;
    Generate_All<Us>(&list, &b);
    for (int tries = list.move_count; tries > 0; --tries) {
        const auto i = static_cast<uint8_t>(random.Next() % list.move_count);
        Undo_Record undo;
        Make_Move<Us>(&b, &undo, &list, i);
        if (!King_Attacked<Us>(&b)) return true;
        Unmake_Move<Us>(&b, &undo, &list, i);
    }
    return false;
}

TEST(EvaluateAgainstReference, AlongRandomGames) {
    Random random{0x9E3779B97F4A7C15ULL};
    std::vector<std::string> starts;
    for (const Perft_Position& p : Perft_Positions()) starts.push_back(p.fen);
    for (const char* fen : extra_positions) starts.emplace_back(fen);
    for (const std::string& fen : starts)
        for (int game = 0; game < GAMES_PER_POSITION; ++game) {
            Board b = Searchable_Board(fen.c_str());
            for (int ply = 0; ply < PLIES_PER_GAME; ++ply) {
                ASSERT_TRUE(Same_Evaluation(b)) << fen << " game " << game << " ply " << ply;
                const bool moved = b.colour_move == WHITE ? Play_Random_Move<WHITE>(b, random)
                                                          : Play_Random_Move<BLACK>(b, random);
                if (!moved) break;
            }
        }
}

}  // namespace
