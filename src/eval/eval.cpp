// Static positional score: king placement and shelter, pawn structure, piece placement and rook files.
#include "eval/eval.h"

#include "eval/eval_side.h"
#include "eval/king_squares.h"
#include "eval/pawn_cache.h"
#include "eval/tables.h"
#include "movegen/bits.h"
#include "movegen/sliders.h"

namespace {

using namespace eval_side;

// One side's king terms in its own view: endgame centralisation, or placement, shut-in rooks and shelter.
template <Colour Us>
int32_t King_Score(const Board& b, int k, uint16_t enemy_material) {
    if (enemy_material <= ENDGAME_MATERIAL) return Eval_Side<Us>::king_end[k];
    const King_Square& square = king_squares_of<Us>[k];
    const uint64_t* own = Pieces<Us>(b);
    const int32_t shut_in = (own[ROOK] & square.shut_in_corners) != 0 ? SHUT_IN_ROOK : 0;
    return square.placement_less_shield + SHIELD_STEP * Pop_Count(own[PAWN] & square.shield) - shut_in;
}

// White's set and black's side by side, so that one instruction works on both.
using Colour_Pair = uint64_t __attribute__((vector_size(16)));

// The squares each set of the pair reaches up the board (or down it) over the empty squares, each line up to and
// including its first piece. Three doublings of the step cover a whole file, and no step crosses from one file
// to another.
template <bool Up>
Colour_Pair File_Reach(Colour_Pair pieces, Colour_Pair empty) {
    constexpr int RANK = Eval_Side<WHITE>::up;  // one rank up the board
    auto step = [](Colour_Pair set, int ranks) { return Up ? set << (RANK * ranks) : set >> (RANK * ranks); };
    pieces |= empty & step(pieces, 1);
    empty &= step(empty, 1);
    pieces |= empty & step(pieces, 2);
    empty &= step(empty, 2);
    pieces |= empty & step(pieces, 4);
    return step(pieces, 1);
}

// Both sides' rook file mobility, for all their rooks at once, white's less black's: a rook's reach up the file
// stops at the next piece, another rook included, so no two rooks reach the same square in the same direction and
// the counts of the two directions add up to the sum of Rook_File_Mobility over the rooks.
int32_t Rook_Score(const Board& b) {
    const Colour_Pair rooks = {b.white_piece[ROOK], b.black_piece[ROOK]};
    const Colour_Pair empty = {~b.all_piece, ~b.all_piece};
    const Colour_Pair not_own = {~b.all_white_piece, ~b.all_black_piece};
    const Colour_Pair up = File_Reach<true>(rooks, empty) & not_own;
    const Colour_Pair down = File_Reach<false>(rooks, empty) & not_own;
    return Pop_Count(up[0]) + Pop_Count(down[0]) - Pop_Count(up[1]) - Pop_Count(down[1]);
}

// The pawn terms of the structure's entry under the placement tables the kings and materials choose.
void Add_Pawn_Terms(int32_t* accumulator, const Pawn_Entry& entry, uint8_t white_king, uint8_t black_king,
                    uint16_t white_material, uint16_t black_material) {
    *accumulator += entry.white[Placement_Of<WHITE>(white_king, black_material)];
    *accumulator -= entry.black[Placement_Of<BLACK>(black_king, white_material)];
}

}  // namespace

// Adds both kings' terms and reports where the kings stand; a side without a king keeps its square as given.
void Eval_Kings(const Board* bitboard, uint8_t* white_king, uint8_t* black_king, uint16_t white_material,
                uint16_t black_material, int32_t* accumulator) {
    if (bitboard->white_piece[KING] != 0) {
        *white_king = static_cast<uint8_t>(First_One(bitboard->white_piece[KING]));
        *accumulator += King_Score<WHITE>(*bitboard, *white_king, black_material);
    }
    if (bitboard->black_piece[KING] != 0) {
        *black_king = static_cast<uint8_t>(First_One(bitboard->black_piece[KING]));
        *accumulator -= King_Score<BLACK>(*bitboard, *black_king, white_material);
    }
}

// Adds both sides' pawn terms, from the cache of pawn structures; the king squares and the opponent's material
// choose each side's placement table.
void Eval_Pawns(int32_t* accumulator, const Board* bitboard, uint8_t white_king, uint8_t black_king,
                uint16_t white_material, uint16_t black_material) {
    const Pawn_Entry& entry = Pawn_Terms(bitboard->white_piece[PAWN], bitboard->black_piece[PAWN]);
    Add_Pawn_Terms(accumulator, entry, white_king, black_king, white_material, black_material);
}

// Adds both sides' rook, bishop and knight terms; the bishop and knight placement is kept with the pieces.
void Eval_Pieces(const Board* bitboard, int32_t* accumulator) {
    *accumulator += Rook_Score(*bitboard);
    *accumulator += bitboard->minor_placement;
}

// Positional score from white's point of view, material excluded.
int32_t Evaluate(const Board* bitboard) {
    // The pawn entry first: a new structure is scored out of line, and nothing else need be kept across that call.
    const Pawn_Entry& pawns = Pawn_Terms(bitboard->white_piece[PAWN], bitboard->black_piece[PAWN]);
    int32_t accumulator = 0;
    uint8_t white_king = A1;
    uint8_t black_king = A1;
    Eval_Kings(bitboard, &white_king, &black_king, bitboard->value_white_material, bitboard->value_black_material,
               &accumulator);
    Add_Pawn_Terms(&accumulator, pawns, white_king, black_king, bitboard->value_white_material,
                   bitboard->value_black_material);
    Eval_Pieces(bitboard, &accumulator);
    return accumulator;
}
