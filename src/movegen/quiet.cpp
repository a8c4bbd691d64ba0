// Quiet moves and castling, appended after the captures.
#include "board/board.h"
#include "movegen/append.h"
#include "movegen/bits.h"
#include "movegen/generate.h"
#include "movegen/side.h"
#include "movegen/sliders.h"

namespace {

// One quiet entry for each target square, ascending.
int Quiet_Targets(Move_List& list, int n, int from, int piece, uint64_t targets) {
    for (; targets; targets &= targets - 1)
        Append_Quiet(list, n, Compose_Move(piece, First_One(targets), from, KIND_QUIET, 0));
    return n;
}

// A slider's quiet moves ray by ray in the order given, each ray's squares ascending.
template <const Square_Table&... Rays>
int Slider_Moves(Move_List& list, int n, int s, int piece, uint64_t targets) {
    ((n = Quiet_Targets(list, n, s, piece, targets & Rays[s])), ...);
    return n;
}

// Rays in the order north, west, south, east: the empty squares before each ray's first piece.
int Rook_Ray_Moves(Move_List& list, int n, const Board& b, int s, int piece) {
    return Slider_Moves<ray_north, ray_west, ray_south, ray_east>(list, n, s, piece,
                                                                  Rook_Attacks(s, b.all_piece) & ~b.all_piece);
}

// Rays in the order north-east, north-west, south-west, south-east.
int Bishop_Ray_Moves(Move_List& list, int n, const Board& b, int s, int piece) {
    return Slider_Moves<ray_north_east, ray_north_west, ray_south_west, ray_south_east>(
        list, n, s, piece, Bishop_Attacks(s, b.all_piece) & ~b.all_piece);
}

template <Colour Us>
bool Square_Attacked(const Board& b, int q) {
    if constexpr (Us == WHITE) return Square_Attacked_By_Black(&b, static_cast<uint8_t>(q)) != 0;
    else return Square_Attacked_By_White(&b, static_cast<uint8_t>(q)) != 0;
}

// Castling: the rights stand for king and rook being at home, so neither square is looked at; b1 must be empty
// but may be attacked.
template <Colour Us>
bool May_Castle_Long(const Board& b) {
    using C = Castling_Squares<Us>;
    return b.*Side<Us>::long_right && !(b.all_piece & (square_mask[C::b] | square_mask[C::c] | square_mask[C::d])) &&
           !Square_Attacked<Us>(b, C::c) && !Square_Attacked<Us>(b, C::d) && !Square_Attacked<Us>(b, C::e);
}

template <Colour Us>
bool May_Castle_Short(const Board& b) {
    using C = Castling_Squares<Us>;
    return b.*Side<Us>::short_right && !(b.all_piece & (square_mask[C::f] | square_mask[C::g])) &&
           !Square_Attacked<Us>(b, C::e) && !Square_Attacked<Us>(b, C::f) && !Square_Attacked<Us>(b, C::g);
}

// King steps, then long and short castling.
template <Colour Us>
int King_Moves(Move_List& list, int n, const Board& b, int k) {
    using C = Castling_Squares<Us>;
    n = Quiet_Targets(list, n, k, KING, king_attacks[k] & ~b.all_piece);
    if (May_Castle_Long<Us>(b)) {
        list.move_count = static_cast<uint8_t>(n);
        Add_Castling_Move(&list, KIND_CASTLE_LONG, static_cast<uint8_t>(k), C::c);
        n = list.move_count;
    }
    if (May_Castle_Short<Us>(b)) {
        list.move_count = static_cast<uint8_t>(n);
        Add_Castling_Move(&list, KIND_CASTLE_SHORT, static_cast<uint8_t>(k), C::g);
        n = list.move_count;
    }
    return n;
}

// Single push, and the double push from the start rank, emitted in ascending square order.
template <Colour Us>
int Pawn_Pushes(Move_List& list, int n, const Board& b) {
    using S = Side<Us>;
    // Only pawns with an empty square ahead move; promotions are captures' business, and the last rank has
    // no square ahead.
    const uint64_t movable = Pieces<Us>(b)[PAWN] & Step_Back(~b.all_piece, S::push) &
                             ~(rank_mask[S::promotion_rank] | rank_mask[S::last_rank]);
    for (uint64_t pawns = movable; pawns; pawns &= pawns - 1) {
        const int s = First_One(pawns);
        uint64_t targets = square_mask[s + S::push];
        if (Rank_Of(s) == S::start_rank && !(b.all_piece & square_mask[s + 2 * S::push]))
            targets |= square_mask[s + 2 * S::push];
        n = Quiet_Targets(list, n, s, PAWN, targets);
    }
    return n;
}

template <Colour Us>
void Quiet_Moves_Of(Move_List& list, const Board& b) {
    const uint64_t* own = Pieces<Us>(b);
    int n = list.move_count;
    if (own[KING]) n = King_Moves<Us>(list, n, b, First_One(own[KING]));
    // A queen moves along the rook's rays first, then the bishop's.
    for (uint64_t set = own[QUEEN]; set; set &= set - 1) {
        n = Rook_Ray_Moves(list, n, b, First_One(set), QUEEN);
        n = Bishop_Ray_Moves(list, n, b, First_One(set), QUEEN);
    }
    for (uint64_t set = own[ROOK]; set; set &= set - 1) n = Rook_Ray_Moves(list, n, b, First_One(set), ROOK);
    for (uint64_t set = own[BISHOP]; set; set &= set - 1) n = Bishop_Ray_Moves(list, n, b, First_One(set), BISHOP);
    for (uint64_t set = own[KNIGHT]; set; set &= set - 1) {
        const int s = First_One(set);
        n = Quiet_Targets(list, n, s, KNIGHT, knight_attacks[s] & ~b.all_piece);
    }
    list.move_count = static_cast<uint8_t>(Pawn_Pushes<Us>(list, n, b));
}

// Whether Quiet_Moves_Of emits m, decided without building the list: the same rules, asked of one move.
template <Colour Us>
bool Emits_Quiet(const Board& b, Move m) {
    using S = Side<Us>;
    using C = Castling_Squares<Us>;
    const uint64_t* own = Pieces<Us>(b);
    const int piece = Move_Piece(m);
    const int from = Move_From(m);
    const int to = Move_To(m);
    const int kind = Move_Kind_Of(m);
    if (Move_Captured(m) != 0 || piece == NONE || piece > KING || !(own[piece] & square_mask[from])) return false;
    // Only the first king found moves.
    if (piece == KING && from != First_One(own[KING])) return false;
    if (kind == KIND_CASTLE_LONG) return piece == KING && to == C::c && May_Castle_Long<Us>(b);
    if (kind == KIND_CASTLE_SHORT) return piece == KING && to == C::g && May_Castle_Short<Us>(b);
    if (kind != KIND_QUIET || (b.all_piece & square_mask[to])) return false;
    switch (piece) {
        case KING: return (king_attacks[from] & square_mask[to]) != 0;
        case QUEEN: return ((Rook_Attacks(from, b.all_piece) | Bishop_Attacks(from, b.all_piece)) & square_mask[to]) != 0;
        case ROOK: return (Rook_Attacks(from, b.all_piece) & square_mask[to]) != 0;
        case BISHOP: return (Bishop_Attacks(from, b.all_piece) & square_mask[to]) != 0;
        case KNIGHT: return (knight_attacks[from] & square_mask[to]) != 0;
        default: break;
    }
    // A pawn: one step onto the empty square ahead, or two from the start rank over an empty one.
    if (Rank_Of(from) == S::promotion_rank || Rank_Of(from) == S::last_rank) return false;
    if (to == from + S::push) return true;
    return to == from + 2 * S::push && Rank_Of(from) == S::start_rank && !(b.all_piece & square_mask[from + S::push]);
}

}  // namespace

bool Generates_Quiet_White(const Board* bitboard, Move move) { return Emits_Quiet<WHITE>(*bitboard, move); }
bool Generates_Quiet_Black(const Board* bitboard, Move move) { return Emits_Quiet<BLACK>(*bitboard, move); }

void Add_Castling_Move(Move_List* list, uint8_t kind, uint8_t from, uint8_t to) {
    int n = list->move_count;
    Append_Scored(*list, n, Compose_Move(KING, to, from, kind, 0), kind);
    list->move_count = static_cast<uint8_t>(n);
}

void Generate_Quiet_White(Move_List* list, const Board* bitboard) { Quiet_Moves_Of<WHITE>(*list, *bitboard); }
void Generate_Quiet_Black(Move_List* list, const Board* bitboard) { Quiet_Moves_Of<BLACK>(*list, *bitboard); }
