// Placement tables of the evaluation, typed in as printed: rank 8 in the first row, files a to h. The bishop and
// knight tables live with the kept sum they feed, in board/minor_placement.h.
#pragma once

#include <cstdint>

#include "board/square_table.h"

// clang-format off
inline constexpr Eval_Table<int8_t> king_middle_white = From_Printed<int8_t>({
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -15, -15, -15, -10, -10, -10, -15, -15,
     30,  30,  30,   0,   0,   0,  30,  30,
});

// Rings inward score 0 to 3: an endgame king earns 3 on d4, e4, d5 or e5 and 0 on any edge square.
inline constexpr Eval_Table<int8_t> king_end_white = From_Printed<int8_t>({
    0, 0, 0, 0, 0, 0, 0, 0,
    0, 1, 1, 1, 1, 1, 1, 0,
    0, 1, 2, 2, 2, 2, 1, 0,
    0, 1, 2, 3, 3, 2, 1, 0,
    0, 1, 2, 3, 3, 2, 1, 0,
    0, 1, 2, 2, 2, 2, 1, 0,
    0, 1, 1, 1, 1, 1, 1, 0,
    0, 0, 0, 0, 0, 0, 0, 0,
});

// Only d- and e-file pawns score here: 15 on the third rank and 16 on the fourth; every other
// square is 0.
inline constexpr Eval_Table<int8_t> pawn_centre_white = From_Printed<int8_t>({
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0, 16, 16, 0, 0, 0,
    0, 0, 0, 15, 15, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
});

// For a king on its own g1 or h1: d- and e-pawns earn 15 on rank 3 up to 19 on rank 7, a- to
// c-pawns 1 to 5, f- to h-pawns nothing.
inline constexpr Eval_Table<int8_t> pawn_kingside_white = From_Printed<int8_t>({
    0, 0, 0,  0,  0, 0, 0, 0,
    5, 5, 5, 19, 19, 0, 0, 0,
    4, 4, 4, 18, 18, 0, 0, 0,
    3, 3, 3, 17, 17, 0, 0, 0,
    2, 2, 2, 16, 16, 0, 0, 0,
    1, 1, 1, 15, 15, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
});

// The kingside table with the files reversed: f- to h-pawns earn 1 to 5 as they advance.
inline constexpr Eval_Table<int8_t> pawn_queenside_white = From_Printed<int8_t>({
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0, 19, 19, 5, 5, 5,
    0, 0, 0, 18, 18, 4, 4, 4,
    0, 0, 0, 17, 17, 3, 3, 3,
    0, 0, 0, 16, 16, 2, 2, 2,
    0, 0, 0, 15, 15, 1, 1, 1,
    0, 0, 0,  0,  0, 0, 0, 0,
    0, 0, 0,  0,  0, 0, 0, 0,
});

// Every file alike: 10 on rank 3 up to 50 on rank 7. Placements_Fit_Lanes requires all four pawn
// tables to be non-negative.
inline constexpr Eval_Table<int8_t> pawn_end_white = From_Printed<int8_t>({
     0,  0,  0,  0,  0,  0,  0,  0,
    50, 50, 50, 50, 50, 50, 50, 50,
    25, 25, 25, 25, 25, 25, 25, 25,
    20, 20, 20, 20, 20, 20, 20, 20,
    15, 15, 15, 15, 15, 15, 15, 15,
    10, 10, 10, 10, 10, 10, 10, 10,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
});

// Added once per passer by its square, black's on the reflected board; ranks 2 and 8 earn 0, rank
// 7 earns 100.
inline constexpr Eval_Table<int16_t> passed_bonus_white = From_Printed<int16_t>({
      0,   0,   0,   0,   0,   0,   0,   0,
    100, 100, 100, 100, 100, 100, 100, 100,
     50,  50,  50,  50,  50,  50,  50,  50,
     40,  40,  40,  40,  40,  40,  40,  40,
     30,  30,  30,  30,  30,  30,  30,  30,
     20,  20,  20,  20,  20,  20,  20,  20,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
});
// clang-format on

inline constexpr Eval_Table<int8_t> king_middle_black = Mirrored(king_middle_white);
// The table reads the same from either end, so this reflection equals white's.
inline constexpr Eval_Table<int8_t> king_end_black = Mirrored(king_end_white);
