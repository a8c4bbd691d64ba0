// The middlegame king terms that depend on the king's square alone, worked out once per square at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "eval/eval_side.h"

inline constexpr int32_t SHIELD_STEP = 20;
inline constexpr int32_t SHUT_IN_ROOK = 50;

// For a middlegame king on one square: its placement less a shield step for every shield square it examines,
// the examined squares on the board (each own pawn there gives its step back), and the corner squares whose
// own rook it shuts in.
struct King_Square {
    int32_t placement_less_shield;
    uint64_t shield;
    uint64_t shut_in_corners;
};

namespace king_squares {

// The three squares in front of the king by number, so a king on the a- or h-file away from its corner looks
// across the board's edge onto the next rank; one past either end of the numbering (a king on the far back
// rank) has no pawn and is always a gap.
template <Colour Us>
constexpr King_Square Of(int k) {
    using namespace eval_side;
    using S = Eval_Side<Us>;
    const int home = Relative<Us>(k);
    King_Square square{S::king_middle[k], 0, 0};
    auto examine = [&](int shield_square) {
        square.placement_less_shield -= SHIELD_STEP;
        if (shield_square >= 0 && shield_square < 64) square.shield |= uint64_t{1} << shield_square;
    };
    examine(k + S::up);
    if (home != A1) examine(k + S::up - 1);
    if (home != H1) examine(k + S::up + 1);
    if (home == F1 || home == G1) square.shut_in_corners = Relative_Bit<Us>(G1) | Relative_Bit<Us>(H1);
    if (home == B1 || home == C1 || home == D1) square.shut_in_corners = Relative_Bit<Us>(A1) | Relative_Bit<Us>(B1);
    return square;
}

template <Colour Us>
constexpr std::array<King_Square, 64> Table() {
    std::array<King_Square, 64> table{};
    for (int k = 0; k < 64; ++k) table[k] = Of<Us>(k);
    return table;
}

}  // namespace king_squares

template <Colour Us>
inline constexpr std::array<King_Square, 64> king_squares_of = king_squares::Table<Us>();
