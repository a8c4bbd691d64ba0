// A value for each square, and the two ways the placement tables are written down: as printed, rank 8 first,
// and for black as white's reflection. Below the board, so both the evaluation and the sums the board keeps use it.
#pragma once

#include <array>

template <typename T>
using Eval_Table = std::array<T, 64>;

// Turns a table written rank 8 first into one indexed by square (a1 = 0, h8 = 63).
template <typename T>
constexpr Eval_Table<T> From_Printed(const Eval_Table<T>& printed) {
    Eval_Table<T> table{};
    for (int row = 0; row < 8; ++row)
        for (int file = 0; file < 8; ++file) table[8 * (7 - row) + file] = printed[8 * row + file];
    return table;
}

// Black's table is white's reflected across the middle of the board: a1 <-> a8, e2 <-> e7.
template <typename T>
constexpr Eval_Table<T> Mirrored(const Eval_Table<T>& white) {
    Eval_Table<T> table{};
    for (int s = 0; s < 64; ++s) table[s] = white[s ^ 56];
    return table;
}
