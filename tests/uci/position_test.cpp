// The "position" command: setup, move texts, warnings and the recorded game keys.
#include "uci/position.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "makemove/zobrist.h"
#include "search/begin.h"
#include "search/state.h"

namespace {

// The exact text Position_Command prints once for each move text it cannot match; the rows build
// their expected output by repeating it once per rejected text.
const std::string WARNING = "WARNING ! moves error\n";

// The board after one command, together with everything the command printed to standard output.
struct Outcome {
    Board board;
    std::string output;
};

// Each run clears a fresh board and captures standard output only around Position_Command, so the
// output holds nothing but what the command itself wrote; game_key_count and game_keys are read
// from the globals afterwards.
Outcome Run_Position(const std::string& line) {
    Prepare_Engine();
    Outcome o;
    Clear_Board(&o.board);
    testing::internal::CaptureStdout();
    Position_Command(&o.board, line.c_str());
    o.output = testing::internal::GetCapturedStdout();
    return o;
}

// The key of a position written as FEN, which covers pieces, side, castling and the en-passant square.
uint64_t Key_Of(const char* fen) {
    Prepare_Engine();
    Board b;
    Clear_Board(&b);
    Set_Fen(&b, fen);
    // The key is computed from scratch after the FEN is set, which gives an independent reference
    // for the key the command keeps up to date move by move.
    Compute_Hash_Key(&b);
    return b.hash_key;
}

// Same pieces on the same squares, same side, rights and en-passant state.
testing::AssertionResult Same_Position(const Board& actual, const char* fen) {
    Board expected;
    Clear_Board(&expected);
    Set_Fen(&expected, fen);
    // Compares the piece lists, the two 64-entry square tables, occupancy, side to move and all
    // four castling flags; the hash key is left to the tests. The en-passant coordinates count
    // only when the expected position has the flag set, so stale coordinates after a flag is
    // cleared do not fail a row; after d5e6 takes en passant, for example, the flag is 0 and the
    // coordinates are ignored.
    const bool same =
        std::memcmp(actual.white_piece, expected.white_piece, sizeof expected.white_piece) == 0 &&
        std::memcmp(actual.black_piece, expected.black_piece, sizeof expected.black_piece) == 0 &&
        std::memcmp(actual.white_name_from_coord, expected.white_name_from_coord, 64) == 0 &&
        std::memcmp(actual.black_name_from_coord, expected.black_name_from_coord, 64) == 0 &&
        actual.all_piece == expected.all_piece && actual.colour_move == expected.colour_move &&
        actual.castling_K == expected.castling_K && actual.castling_Q == expected.castling_Q &&
        actual.castling_k == expected.castling_k && actual.castling_q == expected.castling_q &&
        actual.taking_passage_yes == expected.taking_passage_yes &&
        (expected.taking_passage_yes == 0 || (actual.taking_passage_x == expected.taking_passage_x &&
                                               actual.taking_passage_y == expected.taking_passage_y));
    if (same) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "board differs from " << fen;
}

// One row: the command text, the position expected after it, how many warnings it prints, and the
// key count it leaves.
struct Position_Case {
    const char* line;
    const char* fen;  // the position expected afterwards
    int warnings;
    int count;  // game_key_count afterwards
};

// Makes a failing row show its command text in the test name output instead of raw bytes.
void PrintTo(const Position_Case& c, std::ostream* os) { *os << c.line; }

class Position_Lines : public testing::TestWithParam<Position_Case> {};

TEST_P(Position_Lines, PlaysTheMovesItCanMatch) {
    const Position_Case& c = GetParam();
    const Outcome o = Run_Position(c.line);
    EXPECT_TRUE(Same_Position(o.board, c.fen));
    std::string warnings;
    for (int i = 0; i < c.warnings; ++i) warnings += WARNING;
    EXPECT_EQ(o.output, warnings);
    // The count is the number of move texts after "moves", rejected ones included, and not the
    // setup: "e2e5 e2e4" gives 2, while the FEN row with one move gives 1.
    EXPECT_EQ(game_key_count, c.count);
    // The entry at index game_key_count is the current position, so it must match the key of the
    // expected FEN.
    EXPECT_EQ(game_keys[game_key_count], Key_Of(c.fen));
    // The board's own key must agree with the key computed from scratch, even when a text was
    // rejected.
    EXPECT_EQ(o.board.hash_key, Key_Of(c.fen));
}

// Set_Fen takes its text with a leading "fen " word; these fixtures leave out the move counters.
const char* START = "fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char* AFTER_E4 = "fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
const char* AFTER_E4_E5 = "fen rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6";
const char* PAWN_ON_E7 = "fen 7k/4P3/8/8/8/8/8/4K3 w - -";
const char* CASTLING = "fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
const char* ROOK_ON_H1 = "fen 4k3/8/8/8/8/8/8/4K2R w K -";

// Extra spaces around and between texts are skipped: "moves   e2e4    e7e5   " plays two moves and
// counts 2. A rejected text such as "e2" in "e2 e2e4" warns once and the following e2e4 is still
// played, which leaves AFTER_E4 with a count of 2.
INSTANTIATE_TEST_SUITE_P(
    Rows, Position_Lines,
    testing::Values(
        Position_Case{"position startpos", START, 0, 0},
        Position_Case{"position startpos moves ", START, 0, 0},
        Position_Case{"position startpos moves    ", START, 0, 0},
        Position_Case{"position startpos moves e2e4", AFTER_E4, 0, 1},
        Position_Case{"position startpos moves   e2e4    e7e5   ", AFTER_E4_E5, 0, 2},
        Position_Case{"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1 moves e7e5",
                      AFTER_E4_E5, 0, 1},
        Position_Case{"position fen 4k3/8/8/3Pp3/8/8/8/4K3 w - e6 moves d5e6", "fen 4k3/8/4P3/8/8/8/8/4K3 b - -", 0, 1},
        // Promotions: the letter picks the piece, no letter means a queen, upper case is not a letter.
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8q", "fen 4Q2k/8/8/8/8/8/8/4K3 b - -", 0, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8r", "fen 4R2k/8/8/8/8/8/8/4K3 b - -", 0, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8b", "fen 4B2k/8/8/8/8/8/8/4K3 b - -", 0, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8n", "fen 4N2k/8/8/8/8/8/8/4K3 b - -", 0, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8", "fen 4Q2k/8/8/8/8/8/8/4K3 b - -", 0, 1},
        Position_Case{"position fen 3r3k/4P3/8/8/8/8/8/4K3 w - - moves e7d8n", "fen 3N3k/8/8/8/8/8/8/4K3 b - -", 0, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8Q", PAWN_ON_E7, 1, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8x", PAWN_ON_E7, 1, 1},
        Position_Case{"position fen 7k/4P3/8/8/8/8/8/4K3 w - - moves e7e8qq", PAWN_ON_E7, 1, 1},
        // Castling is the king's two-square move, never the king taking its own rook.
        Position_Case{"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - moves e1g1", "fen r3k2r/8/8/8/8/8/8/R4RK1 b kq -",
                      0, 1},
        Position_Case{"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - moves e1c1 e8g8",
                      "fen r4rk1/8/8/8/8/8/8/2KR3R w - -", 0, 2},
        Position_Case{"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - moves e1h1", CASTLING, 1, 1},
        // Texts that name no move leave the board alone but still count.
        Position_Case{"position startpos moves e9e4", START, 1, 1},
        Position_Case{"position startpos moves e2e5 e2e4", AFTER_E4, 1, 2},
        Position_Case{"position fen 4k3/8/8/8/8/8/8/4K2R w K - moves i2h3", ROOK_ON_H1, 1, 1},
        Position_Case{"position fen 4k3/8/8/8/8/8/8/4K2R w K - moves h1h3q", ROOK_ON_H1, 1, 1},
        Position_Case{"position fen 4k3/8/8/8/8/8/8/4K2R w K - moves h1h3n", ROOK_ON_H1, 1, 1},
        Position_Case{"position startpos moves e2e4q", START, 1, 1},
        Position_Case{"position startpos moves e2 e2e4", AFTER_E4, 1, 2},
        Position_Case{"position startpos moves e2e4 e7e", AFTER_E4, 1, 2},
        Position_Case{"position startpos moves e2e4 e", AFTER_E4, 1, 2},
        Position_Case{"position startpos moves E2E4", START, 1, 1},
        // Bytes above 127 name no square and no promotion, whatever the signedness of char.
        Position_Case{"position startpos moves e2e4\xE0", START, 1, 1},
        Position_Case{"position startpos moves \xE5" "2e4 e2e4", AFTER_E4, 1, 2}));

// Entry n holds the key after move text n; entries past the last hold their own index.
TEST(Position_Command, RecordsTheKeyOfEveryPositionAndFillsTheRest) {
    Run_Position("position startpos moves e2e4 e7e5");
    EXPECT_EQ(game_key_count, 2);
    EXPECT_EQ(game_keys[0], Key_Of(START));
    EXPECT_EQ(game_keys[1], Key_Of(AFTER_E4));
    EXPECT_EQ(game_keys[2], Key_Of(AFTER_E4_E5));
    EXPECT_EQ(game_keys[3], 3u);
    EXPECT_EQ(game_keys[999], 999u);
}

// Past the size of the key table every move is still played and the newest keys are kept.
TEST(Position_Command, LongGamesKeepTheLatestKeys) {
    // Each four-move knight cycle returns to the start, so the line holds 1201 move texts, far
    // more than the key table's size.
    std::string line = "position startpos moves";
    for (int i = 0; i < 300; ++i) line += " g1f3 g8f6 f3g1 f6g8";
    line += " g1f3";
    const Outcome o = Run_Position(line);
    const char* after_nf3 = "fen rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq -";
    // No warning is printed even after the key table has filled.
    EXPECT_EQ(o.output, "");
    EXPECT_TRUE(Same_Position(o.board, after_nf3));
    // The count stops at the table's last index instead of reaching 1201.
    EXPECT_EQ(game_key_count, GAME_KEYS - 1);
    EXPECT_EQ(game_keys[999], Key_Of(after_nf3));
    // Entry 998 is the position before the final g1f3, which is the start because every cycle ends
    // there.
    EXPECT_EQ(game_keys[998], Key_Of(START));
    // With a cycle of 4 plies, the entry four places before the last is again the position after
    // g1f3.
    EXPECT_EQ(game_keys[995], game_keys[999]);
    // Index 996 is a multiple of the cycle length, so the kept window still lines up: entry 0 and
    // entry 996 hold the same position.
    EXPECT_EQ(game_keys[0], game_keys[996]);
}

}  // namespace
