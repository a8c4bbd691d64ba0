// Bishop and knight placement, kept with the pieces. It is the one evaluation term that changes only when a
// minor piece moves, is taken or is promoted to, so make, unmake and the sketch of a move add their change to
// it, and the evaluation reads one number instead of summing the placement at every position.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/square_table.h"

// clang-format off
// White's bishop earns 10 on h5, h6 and h7; black's earns nothing on those squares.
inline constexpr Eval_Table<int8_t> bishop_white = From_Printed<int8_t>({
    11,  0,  0,  0,  0,  0,  0, 11,
     0, 13, 11, 11, 11, 11, 13, 10,
     0, 11, 12, 12, 12, 12, 11, 10,
     0, 12, 13, 14, 14, 13, 12, 10,
     0, 12, 13, 14, 14, 13, 12,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 13, 11, 11, 11, 11, 13,  0,
    11,  0,  0,  0,  0,  0,  0, 11,
});

inline constexpr Eval_Table<int8_t> bishop_black = From_Printed<int8_t>({
    11,  0,  0,  0,  0,  0,  0, 11,
     0, 13, 11, 11, 11, 11, 13,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 12, 13, 14, 14, 13, 12,  0,
     0, 12, 13, 14, 14, 13, 12,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 13, 11, 11, 11, 11, 13,  0,
    11,  0,  0,  0,  0,  0,  0, 11,
});

inline constexpr Eval_Table<int8_t> knight_white = From_Printed<int8_t>({
    11, 11, 11, 11, 11, 11, 11, 11,
    11, 12, 12, 12, 12, 12, 12, 11,
    11, 12, 13, 13, 13, 13, 12, 11,
    11, 12, 13, 14, 14, 13, 12, 11,
     0, 11, 12, 13, 13, 12, 11,  0,
     0, 11, 12, 12, 12, 12, 11,  0,
     0, 11, 11, 11, 11, 11, 11,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
});
// clang-format on

inline constexpr Eval_Table<int8_t> knight_black = Mirrored(knight_white);

namespace minor_placement {

// A piece's placement by colour, type and square. Black's values are negated, so that one sum holds white's
// placement less black's; types without a placement table count 0.
struct Signed_Tables {
    int8_t value[2][7][64];
};

constexpr Signed_Tables Build() {
    Signed_Tables t{};
    for (int s = 0; s < 64; ++s) {
        t.value[WHITE][BISHOP][s] = bishop_white[s];
        t.value[WHITE][KNIGHT][s] = knight_white[s];
        t.value[BLACK][BISHOP][s] = static_cast<int8_t>(-bishop_black[s]);
        t.value[BLACK][KNIGHT][s] = static_cast<int8_t>(-knight_black[s]);
    }
    return t;
}

inline constexpr Signed_Tables signed_tables = Build();

}  // namespace minor_placement

template <Colour C>
constexpr int Minor_Placement(int type, int square) {
    return minor_placement::signed_tables.value[C][type][square];
}

inline void Add_Minor_Placement(Board& b, int amount) {
    b.minor_placement = static_cast<int16_t>(b.minor_placement + amount);
}

// The sum worked out from the piece sets alone: what the kept value must always equal.
inline int16_t Minor_Placement_Of(const Board& b) {
    int sum = 0;
    for (int type : {KNIGHT, BISHOP}) {
        for (uint64_t set = b.white_piece[type]; set != 0; set &= set - 1)
            sum += Minor_Placement<WHITE>(type, std::countr_zero(set));
        for (uint64_t set = b.black_piece[type]; set != 0; set &= set - 1)
            sum += Minor_Placement<BLACK>(type, std::countr_zero(set));
    }
    return static_cast<int16_t>(sum);
}
