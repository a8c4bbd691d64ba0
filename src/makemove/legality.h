// Which made moves can have left the mover's own king attacked: settled once per position, so that most moves
// need no check test after they are made.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "makemove/colour_moves.h"
#include "movegen/bits.h"
#include "movegen/move.h"
#include "movegen/side.h"
#include "movegen/sliders.h"

namespace legality_rules {

// Every square of the four straight (or the four diagonal) rays from each square.
constexpr Square_Table Lines(const Square_Table& a, const Square_Table& b, const Square_Table& c, const Square_Table& d) {
    Square_Table table{};
    for (int s = 0; s < 64; ++s) table[s] = a[s] | b[s] | c[s] | d[s];
    return table;
}

}  // namespace legality_rules

inline constexpr Square_Table straight_lines = legality_rules::Lines(ray_north, ray_west, ray_south, ray_east);
inline constexpr Square_Table diagonal_lines =
    legality_rules::Lines(ray_north_east, ray_north_west, ray_south_west, ray_south_east);

// The squares that a piece of colour Us cannot leave without testing its king afterwards. With the king
// attacked now (in_check), that is every square. Otherwise the king can only be uncovered: the moving piece
// must have stood between it and an enemy slider, so on one of the king's lines that holds a slider moving
// along it. Without a king there is nothing to test.
template <Colour Us>
uint64_t Exposed_Squares(const Board* b, bool in_check) {
    const uint64_t king = Pieces<Us>(*b)[KING];
    if (!king) return 0;
    if (in_check) return ~uint64_t{0};
    const int k = First_One(king);
    const uint64_t* enemy = Pieces<Opposite(Us)>(*b);
    uint64_t exposed = 0;
    if (straight_lines[k] & (enemy[ROOK] | enemy[QUEEN])) exposed |= straight_lines[k];
    if (diagonal_lines[k] & (enemy[BISHOP] | enemy[QUEEN])) exposed |= diagonal_lines[k];
    return exposed;
}

// The same, testing the king first.
template <Colour Us>
uint64_t Exposed_Squares(const Board* b) {
    return Exposed_Squares<Us>(b, King_Attacked<Us>(b) != 0);
}

// Whether the move, made from a position with the given exposed squares, needs its king tested: it left an
// exposed square, or it is a king move, or an en-passant capture, which empties the victim's square too.
inline bool Needs_King_Test(uint64_t exposed, Move m) {
    return (exposed & square_mask[Move_From(m)]) || Move_Piece(m) == KING || Move_Kind_Of(m) == KIND_EN_PASSANT;
}

// What tells, for a quiet move or plain capture of colour Us, whether it checks the enemy king, settled once per
// position: the squares each piece type checks from, and the squares a piece cannot leave without the full test,
// because leaving them may uncover a slider of its own behind it (the enemy's exposed squares, seen from our
// sliders) or because the enemy king stands attacked already.
struct Check_Squares {
    uint64_t direct[KING + 1];
    uint64_t uncovering;
};

template <Colour Us>
Check_Squares Checking_Squares(const Board* b) {
    constexpr Colour Them = Opposite(Us);
    Check_Squares c{};
    const uint64_t king = Pieces<Them>(*b)[KING];
    if (!king) return c;  // a side without a king is never in check
    const int k = First_One(king);
    const uint64_t* own = Pieces<Us>(*b);
    c.direct[PAWN] = pawn_threats<Them>[k];
    c.direct[KNIGHT] = knight_attacks[k];
    c.direct[BISHOP] = Bishop_Attacks(k, b->all_piece);
    c.direct[ROOK] = Rook_Attacks(k, b->all_piece);
    c.direct[QUEEN] = c.direct[BISHOP] | c.direct[ROOK];
    c.direct[KING] = king_attacks[k];
    bool attacked = false;
    for (int t = PAWN; t <= KING; ++t) attacked |= (c.direct[t] & own[t]) != 0;
    c.uncovering = attacked ? ~uint64_t{0} : Exposed_Squares<Them>(b, false);
    return c;
}

// Whether the move, sketched on the board, checks the enemy king: a piece that uncovers nothing checks only from
// where it lands, and the rays to the king it lands on are those of the position before, since the square it
// left lies on none of them that its kind moves along.
template <Colour Us>
bool Gives_Check(const Check_Squares& c, const Board* sketched, Move m) {
    if (c.uncovering & square_mask[Move_From(m)]) return King_In_Check<Opposite(Us)>(sketched);
    return (c.direct[Move_Piece(m)] & square_mask[Move_To(m)]) != 0;
}
