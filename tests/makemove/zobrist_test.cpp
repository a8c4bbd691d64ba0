#include <gtest/gtest.h>

#include "makemove/support.h"

namespace {

// The first table of the process comes from the generator's initial state.
TEST(ZobristKeys, FirstDraw) {
    const First_Draw& first = Keys_Drawn();
    EXPECT_FALSE(first.drawn_before);
    EXPECT_TRUE(Zobrist_Keys_Drawn());
    EXPECT_EQ(first.black_pawn_a1, 0x6C118C5F33C24AE1ULL);
    EXPECT_EQ(first.black_pawn_b1, 0x766B395734A95F90ULL);
    EXPECT_EQ(first.white_pawn_a1, 0xC11B831D29F7DF06ULL);
    EXPECT_EQ(first.start_key, 0x57DB5D19A051DCC0ULL);
}

// Drawing again continues the sequence, so the same position gets a different key.
TEST(ZobristKeys, SecondDrawDiffers) {
    const uint64_t first_key = Keys_Drawn().start_key;
    Init_Zobrist_Keys();
    Board b = Board_From(START_POSITION);
    Compute_Hash_Key(&b);
    EXPECT_NE(b.hash_key, first_key);
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 64; ++s) EXPECT_EQ(zobrist_key[c][NONE][s], 0u);
}

// The en-passant term mixes the target's file and rank into the fixed key.
TEST(ZobristKeys, EnPassantTerm) {
    Keys_Drawn();
    Board b = Board_From("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    Compute_Hash_Key(&b);
    const uint64_t with_target = b.hash_key;
    b.taking_passage_yes = 0;
    Compute_Hash_Key(&b);
    EXPECT_EQ(with_target ^ b.hash_key, KEY_EN_PASSANT ^ 6);
}

// The key guessed before a move, for loading the child's bucket early, is the key after it wherever the move
// changes no castling right and opens no en-passant chance; the positions include one with an en-passant
// chance open, which every move closes.
TEST(ZobristKeys, GuessedChildKeyIsExactForPlainMoves) {
    Keys_Drawn();
    for (const char* fen : {START_POSITION, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "rnbqkbnr/pp3ppp/4p3/2ppP3/3P4/8/PPP2PPP/RNBQKBNR w KQkq c6 0 4",
                            "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R b KQkq - 0 1"}) {
        SCOPED_TRACE(fen);
        Board b = Searchable_Board(fen);
        Compute_Hash_Key(&b);
        const uint64_t base = Key_Without_State(b.hash_key, b);
        Move_List list;
        const bool white = b.colour_move == WHITE;
        if (white) Generate_All<WHITE>(&list, &b); else Generate_All<BLACK>(&list, &b);
        int checked = 0;
        for (uint8_t i = 0; i < list.move_count; ++i) {
            const Move m = list.move[i];
            if (!Is_Plain(m)) continue;
            const uint64_t guess = white ? Key_After_Guess<WHITE>(base, m) : Key_After_Guess<BLACK>(base, m);
            Board after = b;
            Undo_Record undo;
            Make_Move_For(b.colour_move, &after, &undo, &list, i);
            const bool state_kept = after.taking_passage_yes == 0 && after.castling_K == b.castling_K &&
                                    after.castling_Q == b.castling_Q && after.castling_k == b.castling_k &&
                                    after.castling_q == b.castling_q;
            Compute_Hash_Key(&after);
            if (!state_kept) continue;
            EXPECT_EQ(guess, after.hash_key) << Entry_Text(list, i, false);
            ++checked;
        }
        EXPECT_GT(checked, 10);
    }
}

}  // namespace
