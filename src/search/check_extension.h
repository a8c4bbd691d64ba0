// The check extension, the same at the root and below it.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "makemove/colour_moves.h"

// Every checking move is searched one ply deeper; the child learns that it is in check.
template <Colour Us>
void Check_Extension(const Board* b, uint8_t depth, uint8_t* child_depth, uint8_t* gives_check) {
    *gives_check = King_Attacked<Opposite(Us)>(b) ? 1 : 0;
    if (*gives_check) *child_depth = depth + 1;
}
