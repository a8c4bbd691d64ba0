// Taking back the last move made, from the move word and the bytes make saved.
#include "board/board.h"
#include "makemove/board_edit.h"
#include "makemove/make.h"
#include "movegen/bits.h"
#include "movegen/side.h"

namespace {

using namespace board_edit;

// The promoted piece on to turns back into the pawn on from.
template <Colour Us>
void Unpromote(Board& b, int from, int to) {
    uint8_t* names = Names<Us>(b);
    const int p = names[to];
    toggle<Us>(b, to, p);
    count_placement<Us>(b, to, p, -1);
    add_material<Us>(b, material_value[PAWN] - material_value[p]);
    names[from] = PAWN;
    names[to] = 0;
    toggle<Us>(b, from, PAWN);
}

template <Colour Us>
void Take_Back_Move(Board& b, const Undo_Record& undo, Move m) {
    using S = Side<Us>;
    constexpr Colour Them = S::them;
    using C = Castling_Squares<Us>;
    const int captured = Move_Captured(m);
    const int kind = Move_Kind_Of(m);
    const int from = Move_From(m);
    const int to = Move_To(m);
    // Make saved every en-passant and castling byte and changed only those the move called for: putting all
    // of them back undoes exactly what it changed.
    Restore_Move_State(b, undo);
    b.colour_move = Us;
    switch (kind) {
        case KIND_QUIET:
            relocate<Us>(b, to, from);
            break;
        case KIND_CAPTURE:
            Uncapture_Pieces<Us>(b, from, to, captured);
            break;
        case KIND_CASTLE_LONG:
            relocate<Us>(b, to, from);
            relocate<Us>(b, C::d, C::a);
            break;
        case KIND_CASTLE_SHORT:
            relocate<Us>(b, to, from);
            relocate<Us>(b, C::f, C::h);
            break;
        case KIND_EN_PASSANT:
            relocate<Us>(b, to, from);
            // En passant always gives back a pawn's worth.
            Put_Back_Victim<Them>(b, to - S::push, captured, material_value[PAWN]);
            break;
        case KIND_PROMOTE_KNIGHT:
        case KIND_PROMOTE_BISHOP:
        case KIND_PROMOTE_ROOK:
        case KIND_PROMOTE_QUEEN:
            Unpromote<Us>(b, from, to);
            break;
        case KIND_CAPTURE_PROMOTE_KNIGHT:
        case KIND_CAPTURE_PROMOTE_BISHOP:
        case KIND_CAPTURE_PROMOTE_ROOK:
        case KIND_CAPTURE_PROMOTE_QUEEN:
            Unpromote<Us>(b, from, to);
            Put_Back_Victim<Them>(b, to, captured, material_value[captured]);
            break;
        default:
            return;  // make left the pieces alone for this word, so there is nothing to take back
    }
    b.all_piece = b.all_white_piece | b.all_black_piece;
}

}  // namespace

void Unmake_Move_White(Board* bitboard, const Undo_Record* undo, const Move_List* list, uint8_t index) {
    Take_Back_Move<WHITE>(*bitboard, *undo, list->move[index]);
    ORLEM_CHECK_BOARD(bitboard);
}
void Unmake_Move_Black(Board* bitboard, const Undo_Record* undo, const Move_List* list, uint8_t index) {
    Take_Back_Move<BLACK>(*bitboard, *undo, list->move[index]);
    ORLEM_CHECK_BOARD(bitboard);
}
