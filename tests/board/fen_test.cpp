// Position setup from FEN text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/board.h"

namespace {

// Clear_Board runs before Set_Fen, so each board is built from the same cleared record and the
// test below can compare whole records with memcmp.
Board Fen_Board(const char* text) {
    Board b;
    Clear_Board(&b);
    Set_Fen(&b, text);
    return b;
}

// Square s is bit s, so {1, 6} gives 0x42; every square must be 0 to 63, since a shift of 64 or
// more is undefined.
uint64_t Bits(std::initializer_list<int> squares) {
    uint64_t set = 0;
    for (const int s : squares) set |= uint64_t{1} << s;
    return set;
}

TEST(Set_Fen, StartTextGivesTheStartPosition) {
    const Board b = Fen_Board(START_FEN);
    EXPECT_STREQ(Board_Inconsistency(&b), nullptr);
    // Squares 0 to 15 are white's two home rows, and shifting by 48 moves the same mask onto
    // squares 48 to 63.
    EXPECT_EQ(b.all_white_piece, 0xFFFFULL);
    EXPECT_EQ(b.all_black_piece, 0xFFFFULL << 48);
    EXPECT_EQ(b.white_piece[PAWN], 0xFF00ULL);
    EXPECT_EQ(b.white_piece[KNIGHT], Bits({1, 6}));
    EXPECT_EQ(b.white_piece[BISHOP], Bits({2, 5}));
    EXPECT_EQ(b.white_piece[ROOK], Bits({0, 7}));
    EXPECT_EQ(b.white_piece[QUEEN], Bits({3}));
    EXPECT_EQ(b.white_piece[KING], Bits({4}));
    for (int type = PAWN; type <= KING; ++type) {
        // Black's sets are white's reflected top to bottom.
        uint64_t mirrored = 0;
        // s ^ 56 flips the three row bits and keeps the file, so square 4 maps to 60 and square 8
        // maps to 48.
        for (int s = 0; s < 64; ++s)
            if (b.white_piece[type] >> s & 1) mirrored |= uint64_t{1} << (s ^ 56);
        EXPECT_EQ(b.black_piece[type], mirrored) << "type " << type;
    }
    // A side letter w gives 1 and b gives 0, as the side-letter test below also checks.
    EXPECT_EQ(b.colour_move, 1);
    EXPECT_EQ(b.castling_K + b.castling_Q + b.castling_k + b.castling_q, 4);
    EXPECT_EQ(b.taking_passage_yes, 0);
}

TEST(Set_Fen, EmptyBoardAfterAFullOne) {
    Board b = Fen_Board(START_FEN);
    // The board is not cleared first, so this checks that pieces and rights from the start
    // position are all replaced.
    Set_Fen(&b, "fen 8/8/8/8/8/8/8/8 b - -");
    EXPECT_STREQ(Board_Inconsistency(&b), nullptr);
    EXPECT_EQ(b.all_piece, 0u);
    EXPECT_EQ(b.colour_move, 0);
    EXPECT_EQ(b.castling_K + b.castling_Q + b.castling_k + b.castling_q, 0);
    EXPECT_EQ(b.taking_passage_yes, 0);
}

// Fields read past the placement: castling bytes and the en-passant state, which setup drops when the
// position contradicts them.
struct Field_Case {
    const char* fen;
    // Expected values for the board's fields. The x value is the file (a is 0) and the y value is
    // the rank minus one, so e6 gives x 4 and y 5.
    uint8_t K, Q, k, q;
    uint8_t passage_yes, passage_x, passage_y;
};

// Without this, gtest would print each parameter as raw bytes; with it, a failure names the FEN
// text.
void PrintTo(const Field_Case& c, std::ostream* os) { *os << c.fen; }

class Set_Fen_Fields : public testing::TestWithParam<Field_Case> {};

TEST_P(Set_Fen_Fields, CastlingAndEnPassant) {
    const Field_Case& c = GetParam();
    Board b = Fen_Board(START_FEN);
    // Starting from the full start position shows any field that Set_Fen leaves unchanged instead
    // of resetting it.
    Set_Fen(&b, c.fen);
    EXPECT_STREQ(Board_Inconsistency(&b), nullptr);
    EXPECT_EQ(b.castling_K, c.K);
    EXPECT_EQ(b.castling_Q, c.Q);
    EXPECT_EQ(b.castling_k, c.k);
    EXPECT_EQ(b.castling_q, c.q);
    EXPECT_EQ(b.taking_passage_yes, c.passage_yes);
    EXPECT_EQ(b.taking_passage_x, c.passage_x);
    EXPECT_EQ(b.taking_passage_y, c.passage_y);
}

// In these rows, repeated castling letters and unknown letters such as x are ignored. A right is
// dropped when its king is off e1/e8 or its rook is off its corner; a black rook on h1 does not
// count for K. The en-passant state is dropped when its square is on the wrong rank for the side
// to move, is occupied, or has no enemy pawn just in front of it.
INSTANTIATE_TEST_SUITE_P(
    Rows, Set_Fen_Fields,
    testing::Values(
        // After 1. e4 e5: the target square behind black's pawn.
        Field_Case{"fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", 1, 1, 1, 1, 1, 4, 5},
        Field_Case{"fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 1, 1, 1, 1, 1, 4, 2},
        // Consistent although no pawn can take.
        Field_Case{"fen 4k3/8/8/4p3/8/8/8/4K3 w - e6", 0, 0, 0, 0, 1, 4, 5},
        Field_Case{"fen r3k2r/8/8/8/8/8/8/R3K2R w Kq -", 1, 0, 0, 1, 0, 0, 0},
        Field_Case{"fen r3k2r/8/8/8/8/8/8/R3K2R w - -", 0, 0, 0, 0, 0, 0, 0},
        Field_Case{"fen r3k2r/8/8/8/8/8/8/R3K2R w KKQqkx -", 1, 1, 1, 1, 0, 0, 0},
        // Rights whose king or rook is not on its home square.
        Field_Case{"fen r3k2r/8/8/8/8/8/8/R4K1R w KQkq -", 0, 0, 1, 1, 0, 0, 0},
        Field_Case{"fen r3k3/8/8/8/8/8/8/4K2R w KQkq -", 1, 0, 0, 1, 0, 0, 0},
        Field_Case{"fen 4k3/8/8/8/8/8/8/4K2r w Kk -", 0, 0, 0, 0, 0, 0, 0},
        // En-passant fields the position contradicts.
        Field_Case{"fen 4k3/8/8/8/8/8/8/4K3 w - e6", 0, 0, 0, 0, 0, 0, 0},
        Field_Case{"fen 4k3/8/8/4p3/8/8/8/4K3 w - e5", 0, 0, 0, 0, 0, 0, 0},
        Field_Case{"fen 4k3/8/4n3/4p3/8/8/8/4K3 w - e6", 0, 0, 0, 0, 0, 0, 0},
        Field_Case{"fen 4k3/8/8/4P3/8/8/8/4K3 w - e6", 0, 0, 0, 0, 0, 0, 0},
        Field_Case{"fen 4k3/8/8/4p3/8/8/8/4K3 b - e6", 0, 0, 0, 0, 0, 0, 0},
        Field_Case{"fen 4k3/8/8/8/3P4/8/8/4K3 w - d3", 0, 0, 0, 0, 0, 0, 0}));

// A digit counts that many empty squares and any character that names no piece counts one.
TEST(Set_Fen, UnknownCharacterCoversOneSquare) {
    // "3x4" covers 3 + 1 + 4 = 8 squares; in "3x3k" the k lands on the eighth square of the first
    // row, which is rank 8, square 63.
    const Board empty_row = Fen_Board("fen 3x4/8/8/8/8/8/8/8 w - -");
    EXPECT_EQ(empty_row.all_piece, 0u);
    const Board king_row = Fen_Board("fen 3x3k/8/8/8/8/8/8/8 w - -");
    EXPECT_EQ(king_row.black_piece[KING], Bits({63}));
    // So does a byte above 127, whatever the signedness of char: none reads as a digit or a letter.
    const Board high_bytes = Fen_Board("fen 7k/8/8/8/8/8/8/\xB2\xE0\xFF\x80K3 w - -");
    // The four high bytes cover a1 to d1, so the K lands on e1, square 4.
    EXPECT_EQ(high_bytes.white_piece[KING], Bits({4}));
}

TEST(Set_Fen, SideLetterOtherThanWOrBKeepsTheSide) {
    Board b;
    Clear_Board(&b);
    // The one board is reused, so the order matters: the x case reads the cleared value, and W
    // counts as white.
    for (const auto& [text, side] : {std::pair{"fen 8/8/8/8/8/8/8/8 x - -", 0}, std::pair{"fen 8/8/8/8/8/8/8/8 w - -", 1},
                                     std::pair{"fen 8/8/8/8/8/8/8/8 W - -", 1}, std::pair{"fen 8/8/8/8/8/8/8/8 b - -", 0},
                                     std::pair{"fen 8/8/8/8/8/8/8/8 - - -", 0}}) {
        Set_Fen(&b, text);
        EXPECT_EQ(b.colour_move, side) << text;
    }
}

// The placement, side, castling and en-passant fields come before the tail, so every byte of the
// record must match the reference however the tail varies.
TEST(Set_Fen, MoveCountersAreNotRead) {
    const char* base = "fen r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -";
    const Board reference = Fen_Board(base);
    for (const char* tail : {"", " 0 1", " 37 99", " 2 3 moves e2e4", " junk"}) {
        const Board b = Fen_Board((std::string(base) + tail).c_str());
        EXPECT_EQ(std::memcmp(&b, &reference, sizeof b), 0) << tail;
    }
}

// Text that breaks the layout: whatever comes out, the record stays well formed and the en-passant state
// names a square of the board.
TEST(Set_Fen, MalformedTextKeepsTheRecordWellFormed) {
    // The 300 pawns overrun the first row and the 300 slashes go far past eight rows.
    const std::string long_text = "fen " + std::string(300, 'p') + "/" + std::string(300, '/') + " w KQkq e3";
    const char* texts[] = {
        "fen 9p/8/8/8/8/8/8/8 w - -",
        "fen pppppppppppppppp/PPPPPPPPPPPP/8/8/8/8/8/8 w - -",
        "fen 8/8/8/8/8/8/8/8/k7/K7/pppp w - -",
        "fen ////////////////// w - -",
        "fen rnbqkbnr/ppp",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR ",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq ",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w  KQkq - 0 1",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq z9",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq i3",
        "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e0",
        long_text.c_str(),
        "fen",
        "",
    };
    for (const char* text : texts) {
        Board b = Fen_Board(START_FEN);
        Set_Fen(&b, text);
        EXPECT_STREQ(Board_Inconsistency(&b), nullptr) << text;
        // Even for squares such as i3, e0 or z9, a set en-passant flag must come with x and y in 0
        // to 7.
        EXPECT_TRUE(b.taking_passage_yes == 0 || (b.taking_passage_x < 8 && b.taking_passage_y < 8)) << text;
    }
}

}  // namespace
