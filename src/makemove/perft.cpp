// Counting legal move sequences with the engine's own generators, make, check test and unmake.
#include "makemove/perft.h"

#include "makemove/colour_moves.h"
#include "makemove/legality.h"

namespace {

// Counts the move sequences depth plies long from a position with colour Us to move; an illegal
// move is still made and unmade but adds nothing.
template <Colour Us>
uint64_t Perft_Walk(Board* b, int depth) {
    Move_List list;
    Generate_All<Us>(&list, b);
    uint64_t nodes = 0;
    // Settled once per position, so most moves skip King_Attacked after they are made.
    const uint64_t exposed = Exposed_Squares<Us>(b);
    for (int i = 0; i < list.move_count; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        Undo_Record undo;
        Make_Move<Us>(b, &undo, &list, index);
        // At depth 1 each legal move counts as one leaf without generating the replies.
        if (!Needs_King_Test(exposed, list.move[i]) || !King_Attacked<Us>(b)) nodes += depth == 1 ? 1 : Perft_Walk<Opposite(Us)>(b, depth - 1);
        Unmake_Move<Us>(b, &undo, &list, index);
    }
    return nodes;
}

template <Colour Us>
int Collect_Legal(Board* b, Move_List* legal) {
    Move_List list;
    Generate_All<Us>(&list, b);
    int n = 0;
    // Generation puts captures first, so capture_count ends as the number of kept capture-part
    // moves: with three captures of which one is illegal, it becomes 2.
    legal->capture_count = 0;
    for (int i = 0; i < list.move_count; ++i) {
        const uint8_t index = static_cast<uint8_t>(i);
        Undo_Record undo;
        Make_Move<Us>(b, &undo, &list, index);
        if (!King_Attacked<Us>(b)) {
            legal->move[n] = list.move[i];
            legal->score[n++] = list.score[i];
            if (i < list.capture_count) legal->capture_count = static_cast<uint8_t>(n);
        }
        Unmake_Move<Us>(b, &undo, &list, index);
    }
    legal->move_count = static_cast<uint8_t>(n);
    return n;
}

}  // namespace

uint64_t Perft(Board* bitboard, int depth) {
    // Depth zero or below counts the position itself as one sequence.
    if (depth <= 0) return 1;
    return bitboard->colour_move ? Perft_Walk<WHITE>(bitboard, depth) : Perft_Walk<BLACK>(bitboard, depth);
}

int Legal_Moves(Board* bitboard, Move_List* legal) {
    return bitboard->colour_move ? Collect_Legal<WHITE>(bitboard, legal) : Collect_Legal<BLACK>(bitboard, legal);
}
