// What tells one side's evaluation terms from the other's: forward direction, reflection and tables.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/tables.h"
#include "movegen/bits.h"

namespace eval_side {

// Squares of white's first rank; black uses their reflections on the eighth.
enum : int { A1 = 0, B1 = 1, C1 = 2, D1 = 3, F1 = 5, G1 = 6, H1 = 7 };

}  // namespace eval_side

template <Colour Us> struct Eval_Side;

template <> struct Eval_Side<WHITE> {
    static constexpr int up = 8;
    static constexpr int flip = 0;
    static constexpr const Eval_Table<int8_t>& king_middle = king_middle_white;
    static constexpr const Eval_Table<int8_t>& king_end = king_end_white;
};

template <> struct Eval_Side<BLACK> {
    static constexpr int up = -8;
    static constexpr int flip = 56;
    static constexpr const Eval_Table<int8_t>& king_middle = king_middle_black;
    static constexpr const Eval_Table<int8_t>& king_end = king_end_black;
};

// The square seen from this side: g1 for white is g8 for black.
template <Colour Us> constexpr int Relative(int square) { return square ^ Eval_Side<Us>::flip; }

template <Colour Us> constexpr uint64_t Relative_Bit(int square) { return uint64_t{1} << Relative<Us>(square); }
