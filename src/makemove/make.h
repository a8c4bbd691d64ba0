// Making and unmaking moves on the board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/minor_placement.h"
#include "makemove/board_edit.h"
#include "movegen/bits.h"
#include "movegen/move.h"

// En-passant and castling bytes as they were before a move.
struct Undo_Record {
    uint8_t taking_passage_yes;
    uint8_t taking_passage_x;
    uint8_t taking_passage_y;
    uint8_t castling_Q;
    uint8_t castling_K;
    uint8_t castling_q;
    uint8_t castling_k;
};

// The board's seven bytes from taking_passage_yes to castling_k, and the record's, lie in the same order.
static_assert(offsetof(Board, castling_k) - offsetof(Board, taking_passage_yes) == sizeof(Undo_Record) - 1);
static_assert(offsetof(Undo_Record, castling_k) == sizeof(Undo_Record) - 1);

// Make saves all seven before it changes any; unmake copies all seven back.
inline void Save_Move_State(Undo_Record& undo, const Board& b) {
    std::memcpy(&undo, &b.taking_passage_yes, sizeof undo);
}
inline void Restore_Move_State(Board& b, const Undo_Record& undo) {
    std::memcpy(&b.taking_passage_yes, &undo, sizeof undo);
}

// The four castling bytes, which both the board and the undo record keep in the order Q, K, q, k, as one word.
static_assert(offsetof(Board, castling_k) == offsetof(Board, castling_Q) + 3);
static_assert(offsetof(Undo_Record, castling_k) == offsetof(Undo_Record, castling_Q) + 3);
inline uint32_t Rights_Word(const uint8_t* castling_Q) {
    uint32_t word;
    std::memcpy(&word, castling_Q, sizeof word);
    return word;
}

// The piece sets, occupancy, material and minor placement of a quiet move or a plain capture, and nothing
// else: what the check tests and the evaluation read of the position after it, at a fraction of a full make.
// Erasing the sketch of the same move puts them back. The victim's sign says which way its material and
// placement go; the mover's placement goes the other way.
template <Colour Us>
inline void Sketch_Pieces(Board* b, Move m, int victim_sign) {
    constexpr Colour Them = Opposite(Us);
    const int piece = Move_Piece(m);
    const uint64_t from = square_mask[Move_From(m)];
    const uint64_t to = square_mask[Move_To(m)];
    Pieces<Us>(*b)[piece] ^= from | to;
    Occupancy<Us>(*b) ^= from | to;
    Add_Minor_Placement(*b, -victim_sign * (Minor_Placement<Us>(piece, Move_To(m)) -
                                            Minor_Placement<Us>(piece, Move_From(m))));
    if (Move_Kind_Of(m) == KIND_CAPTURE) {
        const int captured = Move_Captured(m);
        Add_Minor_Placement(*b, victim_sign * Minor_Placement<Them>(captured, Move_To(m)));
        Pieces<Them>(*b)[captured] ^= to;
        Occupancy<Them>(*b) ^= to;
        Material<Them>(*b) = static_cast<uint16_t>(Material<Them>(*b) + victim_sign * material_value[captured]);
        b->all_piece ^= from;
    } else {
        b->all_piece ^= from | to;
    }
}

template <Colour Us> inline void Sketch_Move(Board* b, Move m) { Sketch_Pieces<Us>(b, m, -1); }
template <Colour Us> inline void Erase_Sketch(Board* b, Move m) { Sketch_Pieces<Us>(b, m, 1); }

// Whether any castling right is left: past the opening mostly none is, and no move can drop one.
inline bool Any_Rights(const Board& b) { return Rights_Word(&b.castling_Q) != 0; }

// A plain capture's pieces, material, placement and rights, and their return.
template <Colour Us>
inline void Capture_Pieces(Board& b, int from, int to, int captured) {
    using namespace board_edit;
    Remove_Victim<Opposite(Us)>(b, to, material_value[Names<Opposite(Us)>(b)[to]]);
    const int t = relocate<Us>(b, from, to);
    if (Any_Rights(b)) {
        Drop_Own_Rights<Us>(b, t, from);
        Drop_Captured_Rights<Us>(b, captured, to);
    }
}
template <Colour Us>
inline void Uncapture_Pieces(Board& b, int from, int to, int captured) {
    using namespace board_edit;
    relocate<Us>(b, to, from);
    Put_Back_Victim<Opposite(Us)>(b, to, captured, material_value[captured]);
}

// Make_Move and Unmake_Move of a plain capture, inline: the quiescence search makes little else.
template <Colour Us>
inline void Make_Capture(Board* b, Undo_Record* undo, Move m) {
    Save_Move_State(*undo, *b);
    b->taking_passage_yes = 0;
    b->colour_move = Opposite(Us);
    Capture_Pieces<Us>(*b, Move_From(m), Move_To(m), Move_Captured(m));
    b->all_piece = b->all_white_piece | b->all_black_piece;
    ORLEM_CHECK_BOARD(b);
}
template <Colour Us>
inline void Unmake_Capture(Board* b, const Undo_Record* undo, Move m) {
    Restore_Move_State(*b, *undo);
    b->colour_move = Us;
    Uncapture_Pieces<Us>(*b, Move_From(m), Move_To(m), Move_Captured(m));
    b->all_piece = b->all_white_piece | b->all_black_piece;
    ORLEM_CHECK_BOARD(b);
}

void Make_Move_White(Board* bitboard, Undo_Record* undo, const Move_List* list, uint8_t index);
void Make_Move_Black(Board* bitboard, Undo_Record* undo, const Move_List* list, uint8_t index);
void Unmake_Move_White(Board* bitboard, const Undo_Record* undo, const Move_List* list, uint8_t index);
void Unmake_Move_Black(Board* bitboard, const Undo_Record* undo, const Move_List* list, uint8_t index);
