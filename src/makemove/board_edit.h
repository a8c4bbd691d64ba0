// The small edits that make and unmake are built from, written once for either colour.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/minor_placement.h"
#include "movegen/bits.h"
#include "movegen/side.h"

namespace board_edit {

// Flips square s in a colour's occupancy word and in its set of type t.
template <Colour C>
inline void toggle(Board& b, int s, int t) {
    Occupancy<C>(b) ^= square_mask[s];
    Pieces<C>(b)[t] ^= square_mask[s];
}

// Counts a piece of colour C and type t on square s into the kept minor placement (sign 1) or out of it (-1).
template <Colour C>
inline void count_placement(Board& b, int s, int t, int sign) {
    Add_Minor_Placement(b, sign * Minor_Placement<C>(t, s));
}

// Moves the piece of colour C standing on from to the empty square to, with its placement; returns its type.
template <Colour C>
inline int relocate(Board& b, int from, int to) {
    uint8_t* names = Names<C>(b);
    const int t = names[from];
    Occupancy<C>(b) ^= square_mask[from] | square_mask[to];
    Pieces<C>(b)[t] ^= square_mask[from] | square_mask[to];
    names[to] = static_cast<uint8_t>(t);
    names[from] = 0;
    Add_Minor_Placement(b, Minor_Placement<C>(t, to) - Minor_Placement<C>(t, from));
    return t;
}

// Material is 16-bit unsigned and wraps like it.
template <Colour C>
inline void add_material(Board& b, int amount) {
    Material<C>(b) = static_cast<uint16_t>(Material<C>(b) + amount);
}

// A king move gives up both rights; a rook leaving its corner gives up that corner's right.
template <Colour Us>
inline void Drop_Own_Rights(Board& b, int t, int from) {
    using S = Side<Us>;
    using C = Castling_Squares<Us>;
    if (t == KING) b.*S::long_right = b.*S::short_right = 0;
    if (t == ROOK && from == C::a) b.*S::long_right = 0;
    if (t == ROOK && from == C::h) b.*S::short_right = 0;
}

// Taking a rook on the opponent's corner removes the opponent's right there; only the move word says rook.
template <Colour Us>
inline void Drop_Captured_Rights(Board& b, int captured, int to) {
    using Them = Side<Side<Us>::them>;
    using C = Castling_Squares<Side<Us>::them>;
    if (captured == ROOK && to == C::a) b.*Them::long_right = 0;
    if (captured == ROOK && to == C::h) b.*Them::short_right = 0;
}

// Takes the opponent's piece off square e, lowering the opponent's material by value.
template <Colour Them>
inline void Remove_Victim(Board& b, int e, int value) {
    count_placement<Them>(b, e, Names<Them>(b)[e], -1);
    toggle<Them>(b, e, Names<Them>(b)[e]);
    add_material<Them>(b, -value);
    Names<Them>(b)[e] = 0;
}

// Puts the opponent's piece of type c back on square e; the type comes from the move word.
template <Colour Them>
inline void Put_Back_Victim(Board& b, int e, int c, int value) {
    Names<Them>(b)[e] = static_cast<uint8_t>(c);
    toggle<Them>(b, e, c);
    count_placement<Them>(b, e, c, 1);
    add_material<Them>(b, value);
}

}  // namespace board_edit
