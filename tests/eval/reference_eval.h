// Test-only reference evaluation: the evaluation's rules written out plainly, as the engine first computed them
// (a walk over the squares of each piece set, shield squares read from the square tables, pawns counted per
// file; no cache, no incremental sum and no table derived from the printed ones). The engine's evaluation is
// optimised; the tests and the position fuzz target expect it to give this one's value for every position.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/minor_placement.h"
#include "eval/eval.h"
#include "eval/tables.h"
#include "movegen/bits.h"

namespace reference_eval {

// Black's pawn tables: the engine reads white's through the reflected square instead.
inline constexpr Eval_Table<int8_t> pawn_centre_black = Mirrored(pawn_centre_white);
inline constexpr Eval_Table<int8_t> pawn_kingside_black = Mirrored(pawn_kingside_white);
inline constexpr Eval_Table<int8_t> pawn_queenside_black = Mirrored(pawn_queenside_white);
inline constexpr Eval_Table<int8_t> pawn_end_black = Mirrored(pawn_end_white);
inline constexpr Eval_Table<int16_t> passed_bonus_black = Mirrored(passed_bonus_white);

// A pawn with no enemy pawn ahead on its own file and on both neighbouring files earns 3 × 10 = 30
// here, before its table value and any passed bonus.
inline constexpr int32_t FREE_FILE_STEP = 10;
// Taken off for each of the up to three shield squares in front of the king that holds no own
// pawn, so at most 60.
inline constexpr int32_t SHIELD_STEP = 20;
inline constexpr int32_t SHUT_IN_ROOK = 50;
inline constexpr int32_t DOUBLED_PAWN = 10;

// Square indices of rank 1 as white sees it; Relative maps black's squares onto them so each
// home-square test is written once.
enum : int { A1 = 0, B1 = 1, C1 = 2, D1 = 3, F1 = 5, G1 = 6, H1 = 7 };

// Per-colour constants: up is one rank forward in square index, flip turns a square into its
// white-side equivalent, ahead is the ray of squares in front of a pawn.
template <Colour Us> struct Eval_Side;

template <> struct Eval_Side<WHITE> {
    static constexpr int up = 8;
    static constexpr int flip = 0;
    static constexpr const Square_Table& ahead = ray_north;
    static constexpr const Eval_Table<int8_t>& king_middle = king_middle_white;
    static constexpr const Eval_Table<int8_t>& king_end = king_end_white;
    static constexpr const Eval_Table<int8_t>& knight = knight_white;
    static constexpr const Eval_Table<int8_t>& bishop = bishop_white;
    static constexpr const Eval_Table<int8_t>& pawn_centre = pawn_centre_white;
    static constexpr const Eval_Table<int8_t>& pawn_kingside = pawn_kingside_white;
    static constexpr const Eval_Table<int8_t>& pawn_queenside = pawn_queenside_white;
    static constexpr const Eval_Table<int8_t>& pawn_end = pawn_end_white;
    static constexpr const Eval_Table<int16_t>& passed_bonus = passed_bonus_white;
};

template <> struct Eval_Side<BLACK> {
    static constexpr int up = -8;
    static constexpr int flip = 56;
    static constexpr const Square_Table& ahead = ray_south;
    static constexpr const Eval_Table<int8_t>& king_middle = king_middle_black;
    static constexpr const Eval_Table<int8_t>& king_end = king_end_black;
    static constexpr const Eval_Table<int8_t>& knight = knight_black;
    static constexpr const Eval_Table<int8_t>& bishop = bishop_black;
    static constexpr const Eval_Table<int8_t>& pawn_centre = pawn_centre_black;
    static constexpr const Eval_Table<int8_t>& pawn_kingside = pawn_kingside_black;
    static constexpr const Eval_Table<int8_t>& pawn_queenside = pawn_queenside_black;
    static constexpr const Eval_Table<int8_t>& pawn_end = pawn_end_black;
    static constexpr const Eval_Table<int16_t>& passed_bonus = passed_bonus_black;
};

// For black, g8 is 62 and 62 ^ 56 = 6 = G1; for white the square is unchanged.
template <Colour Us> constexpr int Relative(int square) { return square ^ Eval_Side<Us>::flip; }

template <Colour Us> constexpr uint64_t Relative_Bit(int square) { return uint64_t{1} << Relative<Us>(square); }

// A shield square past either edge of the numbering has no pawn.
inline int32_t Shield_Gap(const uint8_t* names, int square) {
    // The unsigned cast turns an index below 0 into a large value, so one comparison catches both
    // the bottom and the top edge.
    if (static_cast<unsigned>(square) > 63) return SHIELD_STEP;
    return names[square] == PAWN ? 0 : SHIELD_STEP;
}

template <Colour Us>
int32_t King_Score(const Board& b, int k, uint16_t enemy_material) {
    using S = Eval_Side<Us>;
    // At or below ENDGAME_MATERIAL of enemy material only the endgame table counts: no rook or
    // shield terms.
    if (enemy_material <= ENDGAME_MATERIAL) return S::king_end[k];
    int32_t score = S::king_middle[k];
    const uint64_t rooks = Pieces<Us>(b)[ROOK];
    const int home = Relative<Us>(k);
    // A rook on g1 or h1 behind a king on f1 or g1 costs 50; the queenside test below uses rooks
    // on a1 or b1 and a king on b1 to d1, and the two home ranges never overlap.
    if ((rooks & (Relative_Bit<Us>(G1) | Relative_Bit<Us>(H1))) && (home == F1 || home == G1))
        score -= SHUT_IN_ROOK;
    if ((rooks & (Relative_Bit<Us>(A1) | Relative_Bit<Us>(B1))) && (home == B1 || home == C1 || home == D1))
        score -= SHUT_IN_ROOK;
    const uint8_t* names = Names<Us>(b);
    // The square ahead and its two diagonal neighbours; only the relative a1 and h1 drop a side,
    // so a king elsewhere on the a- or h-file reads a neighbour across the board edge.
    int32_t gaps = Shield_Gap(names, k + S::up);
    if (home != A1) gaps += Shield_Gap(names, k + S::up - 1);
    if (home != H1) gaps += Shield_Gap(names, k + S::up + 1);
    return score - gaps;
}

template <Colour Us>
int32_t Pawn_Score(const Board& b, int king, uint16_t enemy_material) {
    using S = Eval_Side<Us>;
    // Endgame first; otherwise g1 or h1 gives the kingside table, a1 to c1 the queenside one (also
    // a kingless side, read as a1), anything else the centre one.
    const int home = Relative<Us>(king);
    const Eval_Table<int8_t>& placement = enemy_material <= ENDGAME_MATERIAL ? S::pawn_end
                                          : (home == G1 || home == H1)     ? S::pawn_kingside
                                          : (home <= C1)                   ? S::pawn_queenside
                                                                           : S::pawn_centre;
    const uint64_t enemy_pawns = Pieces<Opposite(Us)>(b)[PAWN];
    int32_t score = 0;
    int count_on_file[8] = {};
    for (int s = 0; s < 64; ++s) {
        if (((Pieces<Us>(b)[PAWN] >> s) & 1) == 0) continue;
        const int file = File_Of(s);
        score += placement[s];
        // Neighbour files are checked only when the pawn's own file is free; an edge file counts
        // its missing neighbour as a free side, so the passed bonus needs only the one real
        // neighbour there.
        if ((S::ahead[s] & enemy_pawns) == 0) {
            score += FREE_FILE_STEP;
            int free_sides = (file == 0 || file == 7) ? 1 : 0;
            // s + 1 is the next file on the same rank, so its ray covers the neighbouring file
            // ahead of the pawn.
            if (file != 7 && (S::ahead[s + 1] & enemy_pawns) == 0) {
                score += FREE_FILE_STEP;
                ++free_sides;
            }
            if (file != 0 && (S::ahead[s - 1] & enemy_pawns) == 0) {
                score += FREE_FILE_STEP;
                ++free_sides;
            }
            if (free_sides == 2) score += S::passed_bonus[s];
        }
        ++count_on_file[file];
    }
    // Each file with two or more pawns costs 10 once, however many pawns stand on it.
    for (const int count : count_on_file)
        if (count >= 2) score -= DOUBLED_PAWN;
    return score;
}

// Squares on the rook's file up to and including the first blocker each way, minus own pieces:
// rook e4, own e2, enemy e6 gives e5, e6 and e3, that is 3.
inline int32_t File_Mobility(uint64_t occupancy, uint64_t own, int square) {
    uint64_t up = ray_north[square];
    // First_One is the nearest blocker going north and Last_One the nearest going south; the xor
    // keeps the squares up to the blocker.
    if (up & occupancy) up = ray_north[square] ^ ray_north[First_One(up & occupancy)];
    uint64_t down = ray_south[square];
    if (down & occupancy) down = ray_south[square] ^ ray_south[Last_One(down & occupancy)];
    return Pop_Count((up | down) & ~own);
}

template <Colour Us>
int32_t Piece_Score(const Board& b) {
    using S = Eval_Side<Us>;
    const uint64_t* pieces = Pieces<Us>(b);
    int32_t score = 0;
    // set &= set - 1 clears the lowest bit, visiting each rook once.
    for (uint64_t set = pieces[ROOK]; set != 0; set &= set - 1)
        score += File_Mobility(b.all_piece, Occupancy<Us>(b), First_One(set));
    for (uint64_t set = pieces[BISHOP]; set != 0; set &= set - 1) score += S::bishop[First_One(set)];
    for (uint64_t set = pieces[KNIGHT]; set != 0; set &= set - 1) score += S::knight[First_One(set)];
    return score;
}

// Kings, then pawns with the king squares (a1 for a side without a king), then pieces; white adds, black
// subtracts.
inline int32_t Reference_Evaluate(const Board& b) {
    int32_t accumulator = 0;
    // a1 is the default for a missing king; its king term is skipped, but its pawns still choose a
    // table from it.
    int white_king = A1;
    int black_king = A1;
    if (b.white_piece[KING] != 0) {
        white_king = First_One(b.white_piece[KING]);
        // Each king's phase depends on the enemy's material, so one side can be in its endgame
        // while the other is not.
        accumulator += King_Score<WHITE>(b, white_king, b.value_black_material);
    }
    if (b.black_piece[KING] != 0) {
        black_king = First_One(b.black_piece[KING]);
        accumulator -= King_Score<BLACK>(b, black_king, b.value_white_material);
    }
    accumulator += Pawn_Score<WHITE>(b, white_king, b.value_black_material);
    accumulator -= Pawn_Score<BLACK>(b, black_king, b.value_white_material);
    accumulator += Piece_Score<WHITE>(b);
    accumulator -= Piece_Score<BLACK>(b);
    return accumulator;
}

}  // namespace reference_eval
