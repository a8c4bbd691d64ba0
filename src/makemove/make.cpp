// Playing a move on the board with incremental updates of every field it changes.
#include "makemove/make.h"

#include "board/board.h"
#include "makemove/board_edit.h"
#include "movegen/bits.h"
#include "movegen/side.h"

namespace {

using namespace board_edit;

// The pawn on from becomes a piece of type p on to.
template <Colour Us>
void Promote(Board& b, int from, int to, int p) {
    uint8_t* names = Names<Us>(b);
    toggle<Us>(b, from, names[from]);
    names[to] = static_cast<uint8_t>(p);
    names[from] = 0;
    add_material<Us>(b, material_value[p] - material_value[PAWN]);
    toggle<Us>(b, to, p);
    count_placement<Us>(b, to, p, 1);
}

// The rook's half of castling, from its corner to its square beside the king.
template <Colour Us>
void Castle_Rook(Board& b, int corner, int beside) {
    using S = Side<Us>;
    relocate<Us>(b, corner, beside);
    b.*S::long_right = b.*S::short_right = 0;
}

template <Colour Us>
void Apply_Move(Board& b, Undo_Record& undo, Move m) {
    using S = Side<Us>;
    constexpr Colour Them = S::them;
    using C = Castling_Squares<Us>;
    Save_Move_State(undo, b);
    b.taking_passage_yes = 0;
    b.colour_move = Them;
    const int kind = Move_Kind_Of(m);
    const int from = Move_From(m);
    const int to = Move_To(m);
    const int captured = Move_Captured(m);
    switch (kind) {
        case KIND_QUIET: {
            const int t = relocate<Us>(b, from, to);
            if (t == PAWN && to - from == 2 * S::push) {
                // The target square is the one the pawn passed over.
                b.taking_passage_yes = 1;
                b.taking_passage_x = static_cast<uint8_t>(from % 8);
                b.taking_passage_y = static_cast<uint8_t>(from / 8 + S::push / 8);
            }
            if (Any_Rights(b)) Drop_Own_Rights<Us>(b, t, from);
            break;
        }
        case KIND_CAPTURE:
            Capture_Pieces<Us>(b, from, to, captured);
            break;
        case KIND_CASTLE_LONG:
            relocate<Us>(b, from, to);
            Castle_Rook<Us>(b, C::a, C::d);
            break;
        case KIND_CASTLE_SHORT:
            relocate<Us>(b, from, to);
            Castle_Rook<Us>(b, C::h, C::f);
            break;
        case KIND_EN_PASSANT:
            relocate<Us>(b, from, to);
            // The victim stands behind the target square; en passant always takes a pawn's worth.
            Remove_Victim<Them>(b, to - S::push, material_value[PAWN]);
            break;
        case KIND_PROMOTE_KNIGHT:
        case KIND_PROMOTE_BISHOP:
        case KIND_PROMOTE_ROOK:
        case KIND_PROMOTE_QUEEN:
            Promote<Us>(b, from, to, kind - 10);
            break;
        case KIND_CAPTURE_PROMOTE_KNIGHT:
        case KIND_CAPTURE_PROMOTE_BISHOP:
        case KIND_CAPTURE_PROMOTE_ROOK:
        case KIND_CAPTURE_PROMOTE_QUEEN:
            Promote<Us>(b, from, to, kind - 20);
            Remove_Victim<Them>(b, to, material_value[Names<Them>(b)[to]]);
            Drop_Captured_Rights<Us>(b, captured, to);
            break;
        default:
            return;  // not a move this engine generates: nothing moves
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

}  // namespace

void Make_Move_White(Board* bitboard, Undo_Record* undo, const Move_List* list, uint8_t index) {
    Apply_Move<WHITE>(*bitboard, *undo, list->move[index]);
    ORLEM_CHECK_BOARD(bitboard);
}
void Make_Move_Black(Board* bitboard, Undo_Record* undo, const Move_List* list, uint8_t index) {
    Apply_Move<BLACK>(*bitboard, *undo, list->move[index]);
    ORLEM_CHECK_BOARD(bitboard);
}
