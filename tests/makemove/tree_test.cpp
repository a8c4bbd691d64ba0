#include <gtest/gtest.h>

#include "makemove/legality.h"
#include "makemove/support.h"
#include "movegen/generate.h"

namespace {

// The move word agrees with the board it was generated on.
std::string Word_Faults(const Board& b, Move m) {
    const uint8_t* own = b.colour_move ? b.white_name_from_coord : b.black_name_from_coord;
    const uint8_t* other = b.colour_move ? b.black_name_from_coord : b.white_name_from_coord;
    const int kind = Move_Kind_Of(m), to = Move_To(m);
    std::string faults;
    if (Move_Piece(m) != own[Move_From(m)]) faults += "piece ";
    const bool takes = kind == KIND_CAPTURE || kind >= KIND_CAPTURE_PROMOTE_KNIGHT;
    if (kind == KIND_EN_PASSANT) {
        if (Move_Captured(m) != PAWN || other[b.colour_move ? to - 8 : to + 8] != PAWN) faults += "en-passant victim ";
    } else if (Move_Captured(m) != (takes ? other[to] : 0)) {
        faults += "captured ";
    }
    return faults;
}

// Board invariants that make and unmake must keep.
std::string Board_Faults(const Board& b) {
    std::string faults;
    uint64_t white = 0, black = 0;
    for (int t = PAWN; t <= KING; ++t) {
        white |= b.white_piece[t];
        black |= b.black_piece[t];
    }
    if (white != b.all_white_piece || black != b.all_black_piece || (white | black) != b.all_piece) faults += "occupancy ";
    for (int s = 0; s < 64; ++s)
        for (int t = PAWN; t <= KING; ++t)
            if (((b.white_piece[t] >> s & 1) != 0) != (b.white_name_from_coord[s] == t) ||
                ((b.black_piece[t] >> s & 1) != 0) != (b.black_name_from_coord[s] == t))
                faults += "square table ";
    if (b.value_white_material != Counted_Material(b.white_piece) ||
        b.value_black_material != Counted_Material(b.black_piece))
        faults += "material ";
    return faults;
}

// The quiet moves and plain captures whose check squares, on the sketched move, say otherwise than the full
// test on the move made in full.
std::string Check_Square_Faults(Board& b, const Move_List& list) {
    const bool white = b.colour_move == WHITE;
    const Check_Squares checks = white ? Checking_Squares<WHITE>(&b) : Checking_Squares<BLACK>(&b);
    std::string faults;
    for (int i = 0; i < list.move_count; ++i) {
        const Move m = list.move[i];
        if (!Is_Plain(m)) continue;
        Board made = b;
        Undo_Record undo;
        Make(made, undo, list, i);
        const bool checked = (white ? King_Attacked_Black(&made) : King_Attacked_White(&made)) != 0;
        white ? Sketch_Move<WHITE>(&b, m) : Sketch_Move<BLACK>(&b, m);
        const bool says = white ? Gives_Check<WHITE>(checks, &b, m) : Gives_Check<BLACK>(checks, &b, m);
        white ? Erase_Sketch<WHITE>(&b, m) : Erase_Sketch<BLACK>(&b, m);
        if (says != checked) faults += Entry_Text(list, i, false) + (says ? " checks? " : " misses a check ");
    }
    return faults;
}

// Where the inline make of a plain capture leaves another board than make does, or its unmake another board than
// the one it started from.
std::string Inline_Capture_Differences(const Board& before, const Board& made, Move m) {
    Board b = before;
    Undo_Record undo;
    b.colour_move ? Make_Capture<WHITE>(&b, &undo, m) : Make_Capture<BLACK>(&b, &undo, m);
    std::string differences = Board_Differences(made, b);
    before.colour_move ? Unmake_Capture<WHITE>(&b, &undo, m) : Unmake_Capture<BLACK>(&b, &undo, m);
    const std::string undone = Board_Differences(before, b);
    if (!undone.empty()) differences += "not undone: " + undone;
    return differences;
}

// Walks the tree as the search does and checks every move; returns the number of legal leaves.
uint64_t Checked_Walk(Board& b, int depth) {
    const Move_List list = Generate_All(b);
    const uint8_t mover = b.colour_move;
    const uint64_t exposed = mover ? Exposed_Squares<WHITE>(&b) : Exposed_Squares<BLACK>(&b);
    const std::string check_faults = Check_Square_Faults(b, list);
    if (!check_faults.empty()) ADD_FAILURE() << "check squares: " << check_faults;
    uint64_t leaves = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const Board before = b;
        const std::string word = Word_Faults(b, list.move[i]);
        if (!word.empty()) ADD_FAILURE() << Entry_Text(list, i, false) << ": " << word;
        Undo_Record undo;
        Make(b, undo, list, i);
        EXPECT_EQ(b.hash_key, before.hash_key);
        if (Move_Kind_Of(list.move[i]) == KIND_CAPTURE) {
            const std::string differences = Inline_Capture_Differences(before, b, list.move[i]);
            if (!differences.empty()) ADD_FAILURE() << Entry_Text(list, i, false) << " inline: " << differences;
        }
        const std::string faults = Board_Faults(b);
        if (!faults.empty()) ADD_FAILURE() << Entry_Text(list, i, false) << " after make: " << faults;
        const bool attacked = mover ? King_Attacked_White(&b) : King_Attacked_Black(&b);
        if (attacked && !Needs_King_Test(exposed, list.move[i]))
            ADD_FAILURE() << Entry_Text(list, i, false) << ": left its king attacked past the legality shortcut";
        if (!attacked) {
            Update_Hash_Key(&b, mover, &list, static_cast<uint8_t>(i), &undo);
            Board scratch = b;
            Compute_Hash_Key(&scratch);
            if (scratch.hash_key != b.hash_key) ADD_FAILURE() << Entry_Text(list, i, false) << ": updated key";
            Board inline_key = b;
            inline_key.hash_key = before.hash_key;
            const uint8_t index = static_cast<uint8_t>(i);
            mover ? Update_Hash_Key_For<WHITE>(&inline_key, &list, index, &undo)
                  : Update_Hash_Key_For<BLACK>(&inline_key, &list, index, &undo);
            if (inline_key.hash_key != b.hash_key) ADD_FAILURE() << Entry_Text(list, i, false) << ": inline key";
            leaves += depth > 1 ? Checked_Walk(b, depth - 1) : 1;
            b.hash_key = before.hash_key;
        }
        Unmake(b, mover, undo, list, i);
        const std::string changed = Board_Differences(before, b);
        if (!changed.empty()) ADD_FAILURE() << Entry_Text(list, i, false) << " not undone: " << changed;
    }
    return leaves;
}

// Make then unmake restores the board, every position reached is consistent, the inline make of a plain capture
// matches make, the key updated after a move (out of line and inline) equals the key computed from scratch, and
// the check squares tell every check the full test finds.
TEST(MakeUnmake, EveryMoveOfPerftTrees) {
    Keys_Drawn();
    for (const Perft_Position& p : Perft_Positions()) {
        SCOPED_TRACE(p.fen);
        int depth = 1;
        while (depth < static_cast<int>(p.counts.size()) && depth < 3 && p.counts[depth] <= 100'000) ++depth;
        Board b = Searchable_Board(p.fen.c_str());
        Compute_Hash_Key(&b);
        EXPECT_EQ(Checked_Walk(b, depth), p.counts[depth - 1]);
    }
}

// Positions in which a move can uncover its own king: an en-passant capture that opens a diagonal its pawn
// does not stand on, one that empties a rank of two pawns, a king in check next to castling rights, a pinned
// knight and a pinned pawn. The walk also checks that every move found illegal was one the legality shortcut
// sends to the full test; the counts are those of the plain full test.
TEST(MakeUnmake, MovesThatCanUncoverTheKing) {
    Keys_Drawn();
    const struct {
        const char* fen;
        uint64_t leaves;  // at depth 3
    } cases[] = {
        {"6b1/8/8/3pP3/8/8/K7/7k w - d6 0 1", 251},
        {"7k/8/8/K1pP3r/8/8/8/8 w - c6 0 1", 438},
        {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", 842},
        {"4k3/4r3/8/1b6/8/8/3N4/4K3 w - - 0 1", 563},
        {"4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1", 398},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        Board b = Searchable_Board(c.fen);
        Compute_Hash_Key(&b);
        EXPECT_EQ(Checked_Walk(b, 3), c.leaves);
    }
}

// Checks the check squares must leave to the full test or get right by themselves: a knight uncovering its rook
// and its bishop, a pawn that steps along the line it blocks, a king that stands attacked already (a position
// a GUI may send; the rook stepping back along the line opens it behind itself), and a side without a king.
TEST(CheckSquares, AgreeWithTheFullTest) {
    const char* fens[] = {
        "4k3/8/8/8/8/4N3/8/K3R3 w - - 0 1",
        "4k3/3N4/8/1B6/8/8/8/K7 w - - 0 1",
        "4k3/8/8/8/8/8/4P3/K3Q3 w - - 0 1",
        "4k3/8/8/4R3/8/8/8/K7 w - - 0 1",
        "4k3/8/8/3q4/8/8/8/8 b - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    };
    for (const char* fen : fens) {
        SCOPED_TRACE(fen);
        Board b = Searchable_Board(fen);
        EXPECT_EQ(Check_Square_Faults(b, Generate_All(b)), "");
    }
}

}  // namespace
