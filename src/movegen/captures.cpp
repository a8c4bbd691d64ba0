// Captures, en-passant captures and promotions, in the order the search tries them.
#include "board/board.h"
#include "movegen/append.h"
#include "movegen/bits.h"
#include "movegen/generate.h"
#include "movegen/side.h"
#include "movegen/sliders.h"

namespace {

// The four promotions of one pawn to one square stand together, queen first: move text relies on it.
template <Colour Us>
int Promotion_Moves(Move_List& list, int n, int from, int to, int captured) {
    const int base = captured ? KIND_CAPTURE_PROMOTE_QUEEN : KIND_PROMOTE_QUEEN;
    for (int kind = base; kind > base - 4; --kind) Append_Scored(list, n, Compose_Move(PAWN, to, from, kind, captured), kind);
    return n;
}

// Captures of the enemy pieces in targets by the piece on from, in ascending order of the target square.
template <Colour Us>
int Captures_Onto(Move_List& list, int n, const Board& b, int from, int piece, uint64_t targets) {
    const uint8_t* victims = Names<Side<Us>::them>(b);
    for (; targets; targets &= targets - 1) {
        const int to = First_One(targets);
        const int captured = victims[to];
        Append_Scored(list, n, Compose_Move(piece, to, from, KIND_CAPTURE, captured), 10 * captured - piece);
    }
    return n;
}

// A slider's captures ray by ray in the order given. The targets are the enemies among the first pieces of its
// rays, so each ray holds at most one.
template <Colour Us, const Square_Table&... Rays>
int Slider_Captures(Move_List& list, int n, const Board& b, int from, int piece, uint64_t targets) {
    ((n = Captures_Onto<Us>(list, n, b, from, piece, targets & Rays[from])), ...);
    return n;
}

// Rays in the order north, west, south, east. Most sliders take nothing, and are done with one lookup here; most
// of the rest take one piece, which needs no ray order.
template <Colour Us>
int Rook_Ray_Captures(Move_List& list, int n, const Board& b, int from, int piece, uint64_t enemy) {
    const uint64_t targets = Rook_Attacks(from, b.all_piece) & enemy;
    if (Several(targets))
        return Slider_Captures<Us, ray_north, ray_west, ray_south, ray_east>(list, n, b, from, piece, targets);
    if (targets) return Captures_Onto<Us>(list, n, b, from, piece, targets);
    return n;
}

// Rays in the order north-east, north-west, south-west, south-east.
template <Colour Us>
int Bishop_Ray_Captures(Move_List& list, int n, const Board& b, int from, int piece, uint64_t enemy) {
    const uint64_t targets = Bishop_Attacks(from, b.all_piece) & enemy;
    if (Several(targets))
        return Slider_Captures<Us, ray_north_east, ray_north_west, ray_south_west, ray_south_east>(list, n, b, from,
                                                                                                   piece, targets);
    if (targets) return Captures_Onto<Us>(list, n, b, from, piece, targets);
    return n;
}

// The victim of an en-passant capture stands behind the target square e.
template <Colour Us>
int En_Passant(Move_List& list, int n, const Board& b, int from, int e) {
    const int victim = Names<Side<Us>::them>(b)[e - Side<Us>::push];
    Append_Scored(list, n, Compose_Move(PAWN, e, from, KIND_EN_PASSANT, victim), 5);
    return n;
}

// The pawns that have anything to add: those next to promotion, those with an enemy on a capture square (the
// capture tables give pawns on the first and last ranks none), and, when en passant is open, those on its rank.
template <Colour Us>
uint64_t Pawns_With_Captures(const Board& b, uint64_t enemy) {
    using S = Side<Us>;
    const uint64_t pawns = Pieces<Us>(b)[PAWN];
    const uint64_t takers = (Step_Back(enemy, S::step_9) & ~file_mask[S::step_9_edge]) |
                            (Step_Back(enemy, S::step_7) & ~file_mask[S::step_7_edge]);
    uint64_t busy = rank_mask[S::promotion_rank] | (takers & ~(rank_mask[0] | rank_mask[7]));
    if (b.taking_passage_yes == 1) busy |= rank_mask[S::en_passant_rank];
    return pawns & busy;
}

template <Colour Us>
int Pawn_Captures(Move_List& list, const Board& b) {
    using S = Side<Us>;
    const uint64_t enemy = Occupancy<S::them>(b);
    const uint8_t* victims = Names<S::them>(b);
    int n = 0;
    for (uint64_t pawns = Pawns_With_Captures<Us>(b, enemy); pawns; pawns &= pawns - 1) {
        const int s = First_One(pawns);
        if (Rank_Of(s) == S::promotion_rank) {
            if (!(b.all_piece & square_mask[s + S::push])) n = Promotion_Moves<Us>(list, n, s, s + S::push, 0);
            for (uint64_t targets = S::pawn_attacks[s] & enemy; targets; targets &= targets - 1) {
                const int to = First_One(targets);
                n = Promotion_Moves<Us>(list, n, s, to, victims[to]);
            }
        } else {
            n = Captures_Onto<Us>(list, n, b, s, PAWN, S::pawn_attacks[s] & enemy);
        }
        if (b.taking_passage_yes == 1 && Rank_Of(s) == S::en_passant_rank) {
            const int e = b.taking_passage_y * 8 + b.taking_passage_x;
            if (e == s + S::step_9 && File_Of(s) != S::step_9_edge) n = En_Passant<Us>(list, n, b, s, e);
            if (e == s + S::step_7 && File_Of(s) != S::step_7_edge) n = En_Passant<Us>(list, n, b, s, e);
        }
    }
    return n;
}

template <Colour Us>
void Captures_Of(Move_List& list, const Board& b) {
    const uint64_t* own = Pieces<Us>(b);
    const uint64_t enemy = Occupancy<Side<Us>::them>(b);
    int n = Pawn_Captures<Us>(list, b);
    for (uint64_t set = own[KNIGHT]; set; set &= set - 1) {
        const int s = First_One(set);
        n = Captures_Onto<Us>(list, n, b, s, KNIGHT, knight_attacks[s] & enemy);
    }
    for (uint64_t set = own[BISHOP]; set; set &= set - 1)
        n = Bishop_Ray_Captures<Us>(list, n, b, First_One(set), BISHOP, enemy);
    for (uint64_t set = own[ROOK]; set; set &= set - 1)
        n = Rook_Ray_Captures<Us>(list, n, b, First_One(set), ROOK, enemy);
    // A queen looks along the rook's rays first, then the bishop's.
    for (uint64_t set = own[QUEEN]; set; set &= set - 1) {
        n = Rook_Ray_Captures<Us>(list, n, b, First_One(set), QUEEN, enemy);
        n = Bishop_Ray_Captures<Us>(list, n, b, First_One(set), QUEEN, enemy);
    }
    if (own[KING]) {
        const int k = First_One(own[KING]);
        n = Captures_Onto<Us>(list, n, b, k, KING, king_attacks[k] & enemy);
    }
    list.capture_count = list.move_count = static_cast<uint8_t>(n);
}

}  // namespace

void Generate_Captures_White(Move_List* list, const Board* bitboard) { Captures_Of<WHITE>(*list, *bitboard); }
void Generate_Captures_Black(Move_List* list, const Board* bitboard) { Captures_Of<BLACK>(*list, *bitboard); }
