// Board snapshot, the consistency test's messages and the material sums.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/board.h"
#include "board/minor_placement.h"

namespace {

// The key and both material sums get fixed values, so the copy and comparison tests report against
// known fields; 4800 is also the start position's material sum checked below.
Board Start_Board() {
    Board b;
    Clear_Board(&b);
    Set_Fen(&b, START_FEN);
    b.hash_key = 0x0123456789ABCDEFULL;
    b.value_white_material = b.value_black_material = 4800;
    return b;
}

// Test_Board writes one line per differing field, so an empty capture means the boards agree.
std::string Test_Board_Output(const Board& live, const Board& snapshot) {
    testing::internal::CaptureStdout();
    Test_Board(&live, &snapshot);
    return testing::internal::GetCapturedStdout();
}

// saved_targets keeps its 77 through the copy, and changing it to 78 still produces no output, so
// both the copy and the comparison leave this field out.
TEST(Copy_Board, CopiesEverythingButTheScratchWord) {
    const Board live = Start_Board();
    Board snapshot;
    Clear_Board(&snapshot);
    snapshot.saved_targets = 77;
    Copy_Board(&snapshot, &live);
    EXPECT_EQ(snapshot.saved_targets, 77u);
    EXPECT_EQ(Test_Board_Output(live, snapshot), "");
    snapshot.saved_targets = 78;
    EXPECT_EQ(Test_Board_Output(live, snapshot), "");
}

struct Difference_Case {
    const char* name;
    std::function<void(Board&)> change;  // applied to the snapshot
    const char* lines;
};

// The last case shows the order: castling_k comes before the piece sets, which are compared index
// by index with black before white at each index (black 2, white 3, black 3).
TEST(Test_Board, WritesOneLinePerDifferingFieldInFieldOrder) {
    const Difference_Case cases[] = {
        {"key", [](Board& b) { b.hash_key ^= 1; }, "white test_hash_key !=  bitboard->hash_key\n"},
        {"side", [](Board& b) { b.colour_move = 0; }, "white test_colour_move != bitboard->colour_move\n"},
        {"passage x", [](Board& b) { b.taking_passage_x = 3; },
         "white test_taking_passage_x != bitboard->taking_passage_x\n"},
        {"black material", [](Board& b) { b.value_black_material = 4700; },
         "white test_value_black_material != bitboard->value_black_material\n"},
        {"bishops", [](Board& b) { b.white_piece[BISHOP] = 0; },
         "white test_white_piece[n] = bitboard->white_piece[n]3\n"},
        {"name table", [](Board& b) { b.black_name_from_coord[63] = 0; },
         "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]63\n"},
        {"removed knight",
         [](Board& b) {
             // Bit 1 is b1, the white knight's square, so removing it touches three sets and the
             // square table, giving four lines in field order.
             b.all_piece ^= 2;
             b.all_white_piece ^= 2;
             b.white_piece[KNIGHT] ^= 2;
             b.white_name_from_coord[1] = 0;
         },
         "white test_all_piece != bitboard->all_piece\n"
         "white test_all_white_piece != bitboard->all_white_piece\n"
         "white test_white_piece[n] = bitboard->white_piece[n]2\n"
         "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]1\n"},
        {"pieces interleave by index",
         [](Board& b) {
             b.black_piece[BISHOP] = 0;
             b.white_piece[BISHOP] = 0;
             b.black_piece[KNIGHT] = 0;
             b.castling_k = 0;
         },
         "white test_castling_k != bitboard->castling_k\n"
         "white test_black_piece[n] = bitboard->black_piece[n]2\n"
         "white test_white_piece[n] = bitboard->white_piece[n]3\n"
         "white test_black_piece[n] = bitboard->black_piece[n]3\n"},
    };
    // Each case starts from a fresh copy of the live board, so the changes of one case never carry
    // into the next.
    const Board live = Start_Board();
    for (const Difference_Case& c : cases) {
        Board snapshot;
        Copy_Board(&snapshot, &live);
        c.change(snapshot);
        EXPECT_EQ(Test_Board_Output(live, snapshot), c.lines) << c.name;
    }
}

// White's knight from b1 to c3 in the piece sets, occupancy words and square table, as make would move it,
// but without its placement.
constexpr int B1 = 1, C3 = 18;
// XOR with both bits moves the knight, clearing b1 and setting c3, which is empty in the start
// position.
void Move_Knight_B1_C3_Sets(Board& b) {
    const uint64_t both = (1ULL << B1) | (1ULL << C3);
    b.white_piece[KNIGHT] ^= both;
    b.all_white_piece ^= both;
    b.all_piece ^= both;
    b.white_name_from_coord[B1] = NONE;
    b.white_name_from_coord[C3] = KNIGHT;
}

// Board_Inconsistency gives the text of the first broken rule, or null for a consistent board.
TEST(Board_Inconsistency, NamesTheFirstBrokenRule) {
    struct Row {
        const char* name;
        std::function<void(Board&)> change;
        const char* rule;
    };
    const Row rows[] = {
        {"untouched", [](Board&) {}, nullptr},
        {"type 0 set", [](Board& b) { b.black_piece[NONE] = 1ULL << 20; }, "a set of type 0 holds pieces"},
        {"shared square",
         [](Board& b) { b.black_piece[QUEEN] |= 1ULL << 3; },
         "two piece sets share a square"},
        {"same colour shares",
         [](Board& b) { b.white_piece[ROOK] |= 1ULL << 1; },
         "two piece sets share a square"},
        {"white union", [](Board& b) { b.all_white_piece ^= 1ULL << 20; },
         "all_white_piece is not the union of the white sets"},
        {"black union", [](Board& b) { b.all_black_piece &= ~(1ULL << 63); },
         "all_black_piece is not the union of the black sets"},
        {"whole union", [](Board& b) { b.all_piece = 0; }, "all_piece is not the union of both colours"},
        {"white name on empty square", [](Board& b) { b.white_name_from_coord[20] = PAWN; },
         "white_name_from_coord disagrees with the white sets"},
        {"white name of another type", [](Board& b) { b.white_name_from_coord[1] = BISHOP; },
         "white_name_from_coord disagrees with the white sets"},
        {"black name missing", [](Board& b) { b.black_name_from_coord[60] = NONE; },
         "black_name_from_coord disagrees with the black sets"},
        {"black name beyond the king", [](Board& b) { b.black_name_from_coord[60] = KING + 1; },
         "black_name_from_coord disagrees with the black sets"},
        {"piece moved everywhere",
         [](Board& b) {
             // Adjusting minor_placement by the knight table's difference for the two squares
             // makes the moved board consistent again; the next row leaves it out and is caught.
             Move_Knight_B1_C3_Sets(b);
             b.minor_placement = static_cast<int16_t>(b.minor_placement + knight_white[C3] - knight_white[B1]);
         },
         nullptr},
        {"placement left behind", Move_Knight_B1_C3_Sets,
         "minor_placement is not the placement of the minor pieces"},
    };
    for (const Row& r : rows) {
        Board b = Start_Board();
        r.change(b);
        EXPECT_STREQ(Board_Inconsistency(&b), r.rule) << r.name;
    }
}

TEST(Material_Sum, CountsEachSideFromItsPieceSets) {
    struct Row {
        const char* fen;
        int32_t white, black;
    };
    const Row rows[] = {
        {START_FEN, 4800, 4800},
        {"fen 4k3/8/8/8/8/8/8/4K3 w - -", 0, 0},
        {"fen QQQQQQQQ/Q7/8/8/8/8/8/K6k w - -", 10800, 0},
        {"fen k7/8/8/8/8/q7/q7/qqqqqqqK b - -", 0, 10800},
        {"fen 4k3/1p6/8/8/8/8/PN6/RB2K3 w - -", 1500, 100},
    };
    // Each position is set up on a cleared board, and the sums are read from the piece sets alone;
    // the two queen rows give 1200 per queen (10800 / 9).
    for (const Row& r : rows) {
        Board b;
        Clear_Board(&b);
        Set_Fen(&b, r.fen);
        EXPECT_EQ(White_Material_Sum(&b), r.white) << r.fen;
        EXPECT_EQ(Black_Material_Sum(&b), r.black) << r.fen;
    }
}

}  // namespace
