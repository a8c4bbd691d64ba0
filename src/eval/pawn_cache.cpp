// Scoring one pawn structure: placement under each table, free files and passers, doubled pawns.
#include "eval/pawn_cache.h"

#include "eval/eval_side.h"
#include "movegen/bits.h"

Pawn_Entry pawn_cache[PAWN_CACHE_ENTRIES];

namespace {

constexpr int32_t FREE_FILE_STEP = 10;
constexpr int32_t DOUBLED_PAWN = 10;

// One side's pawn terms in its own view, one total per placement table.
template <Colour Us>
void Score_Side(uint64_t own_pawns, uint64_t enemy_pawns, int16_t (&totals)[PLACEMENTS]) {
    using S = Eval_Side<Us>;
    int32_t placed[PLACEMENTS] = {};
    int32_t structure = 0;
    uint8_t files_seen = 0;
    uint8_t files_doubled = 0;
    for (uint64_t pawns = own_pawns; pawns != 0; pawns &= pawns - 1) {
        const int s = First_One(pawns);
        const int file = File_Of(s);
        placed[PLACE_CENTRE] += S::pawn_centre[s];
        placed[PLACE_KINGSIDE] += S::pawn_kingside[s];
        placed[PLACE_QUEENSIDE] += S::pawn_queenside[s];
        placed[PLACE_END] += S::pawn_end[s];

        // Neighbour files only matter once the pawn's own file is free; both free makes it a passer.
        if ((S::ahead[s] & enemy_pawns) == 0) {
            structure += FREE_FILE_STEP;
            int free_sides = (file == 0 || file == 7) ? 1 : 0;
            if (file != 7 && (S::ahead[s + 1] & enemy_pawns) == 0) {
                structure += FREE_FILE_STEP;
                ++free_sides;
            }
            if (file != 0 && (S::ahead[s - 1] & enemy_pawns) == 0) {
                structure += FREE_FILE_STEP;
                ++free_sides;
            }
            if (free_sides == 2) structure += S::passed_bonus[s];
        }

        const uint8_t file_bit = static_cast<uint8_t>(1u << file);
        files_doubled |= files_seen & file_bit;
        files_seen |= file_bit;
    }
    structure -= DOUBLED_PAWN * Pop_Count(files_doubled);
    for (int p = 0; p < PLACEMENTS; ++p) totals[p] = static_cast<int16_t>(placed[p] + structure);
}

}  // namespace

void Fill_Pawn_Entry(Pawn_Entry* entry, uint64_t white_pawns, uint64_t black_pawns) {
    entry->white_pawns = white_pawns;
    entry->black_pawns = black_pawns;
    Score_Side<WHITE>(white_pawns, black_pawns, entry->white);
    Score_Side<BLACK>(black_pawns, white_pawns, entry->black);
}
