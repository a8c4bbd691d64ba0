// Attack tests: is a castling square attacked, is a king in check.
#include "board/board.h"
#include "movegen/bits.h"
#include "movegen/generate.h"
#include "movegen/side.h"
#include "movegen/sliders.h"

namespace {

// The type of the first attacker found on the rays in the order given, else 0. The attackers are enemy sliders
// that are the first piece of their ray, so a ray holds at most one.
template <Colour Them, const Square_Table&... Rays>
uint8_t First_On_Rays(const Board& b, int s, uint64_t attackers) {
    uint8_t type = 0;
    (void)(((attackers & Rays[s]) ? (type = Names<Them>(b)[First_One(attackers & Rays[s])], true) : false) || ...);
    return type;
}

// First attacker by colour Them of a castling square q on the other side's back rank; the rays behind the rank
// are empty and not looked at.
template <Colour Them>
uint8_t Square_Attacked_By(const Board& b, int q) {
    using Defender = Side<Side<Them>::them>;
    const uint64_t* enemy = Pieces<Them>(b);
    const uint64_t straight = Rook_Attacks(q, b.all_piece) & (enemy[ROOK] | enemy[QUEEN]);
    const uint64_t diagonal = Bishop_Attacks(q, b.all_piece) & (enemy[BISHOP] | enemy[QUEEN]);
    uint8_t t;
    if constexpr (Them == BLACK) {
        if ((t = First_On_Rays<Them, ray_north, ray_west, ray_east>(b, q, straight))) return t;
        if ((t = First_On_Rays<Them, ray_north_east, ray_north_west>(b, q, diagonal))) return t;
    } else {
        if ((t = First_On_Rays<Them, ray_west, ray_south, ray_east>(b, q, straight))) return t;
        if ((t = First_On_Rays<Them, ray_south_west, ray_south_east>(b, q, diagonal))) return t;
    }
    if (knight_attacks[q] & enemy[KNIGHT]) return KNIGHT;
    if (king_attacks[q] & enemy[KING]) return KING;
    // Castling squares lie on files c to g, so neither diagonal step can wrap.
    if (enemy[PAWN] & square_mask[q + Defender::step_7]) return PAWN;
    if (enemy[PAWN] & square_mask[q + Defender::step_9]) return PAWN;
    return 0;
}

// The enemy pieces that attack the square k of colour Us's king, by the kind of line they attack along.
struct King_Attackers {
    uint64_t straight;
    uint64_t diagonal;
    uint64_t knights;
    uint64_t king;
    uint64_t pawns;
    bool Any() const { return (straight | diagonal | knights | king | pawns) != 0; }
};

// Forced inline: left to itself the compiler calls it from both check tests, and the five sets then travel
// back through memory, which costs more than the lookups themselves.
template <Colour Us>
[[gnu::always_inline]] inline King_Attackers Attackers_Of_King(const Board& b, int k) {
    const uint64_t* enemy = Pieces<Side<Us>::them>(b);
    return {Rook_Attacks(k, b.all_piece) & (enemy[ROOK] | enemy[QUEEN]),
            Bishop_Attacks(k, b.all_piece) & (enemy[BISHOP] | enemy[QUEEN]), knight_attacks[k] & enemy[KNIGHT],
            king_attacks[k] & enemy[KING], pawn_threats<Us>[k] & enemy[PAWN]};
}

// Whether the king of colour Us is attacked, from the piece sets alone: the square tables are not read.
template <Colour Us>
bool King_In_Check(const Board& b) {
    const uint64_t king = Pieces<Us>(b)[KING];
    return king != 0 && Attackers_Of_King<Us>(b, First_One(king)).Any();
}

// First attacker of the king of colour Us, or 0; a side without a king is never attacked. Whether any piece
// attacks is settled from the attack sets at once; only then is the first attacker looked up, in the order
// straight rays, diagonals, knight, king, pawn.
template <Colour Us>
uint8_t Is_King_Attacked(const Board& b) {
    constexpr Colour Them = Side<Us>::them;
    if (!Pieces<Us>(b)[KING]) return 0;
    const int k = First_One(Pieces<Us>(b)[KING]);
    const King_Attackers a = Attackers_Of_King<Us>(b, k);
    if (!a.Any()) return 0;
    if (a.straight) return First_On_Rays<Them, ray_north, ray_west, ray_south, ray_east>(b, k, a.straight);
    if (a.diagonal)
        return First_On_Rays<Them, ray_north_east, ray_north_west, ray_south_west, ray_south_east>(b, k, a.diagonal);
    if (a.knights) return KNIGHT;
    if (a.king) return KING;
    return PAWN;
}

}  // namespace

uint8_t Square_Attacked_By_Black(const Board* bitboard, uint8_t square) { return Square_Attacked_By<BLACK>(*bitboard, square); }
uint8_t Square_Attacked_By_White(const Board* bitboard, uint8_t square) { return Square_Attacked_By<WHITE>(*bitboard, square); }
uint8_t King_Attacked_White(const Board* bitboard) { return Is_King_Attacked<WHITE>(*bitboard); }
uint8_t King_Attacked_Black(const Board* bitboard) { return Is_King_Attacked<BLACK>(*bitboard); }
bool King_In_Check_White(const Board* bitboard) { return King_In_Check<WHITE>(*bitboard); }
bool King_In_Check_Black(const Board* bitboard) { return King_In_Check<BLACK>(*bitboard); }
