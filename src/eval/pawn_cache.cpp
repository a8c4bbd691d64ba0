// Scoring one pawn structure: placement under each table, free files and passers, doubled pawns, computed on
// whole pawn sets. Black's tables are white's reflected, so black's structure is scored as white's on the
// reflected sets.
#include "eval/pawn_cache.h"

#include <array>

#include "eval/eval_side.h"
#include "movegen/bits.h"

Pawn_Entry pawn_cache[PAWN_CACHE_ENTRIES];

namespace {

constexpr int32_t FREE_FILE_STEP = 10;
constexpr int32_t DOUBLED_PAWN = 10;

constexpr uint64_t FILE_A = 0x0101010101010101ULL;
constexpr uint64_t FILE_H = FILE_A << 7;
constexpr int LANE_BITS = 16;
constexpr uint64_t LANE_MASK = 0xFFFF;

using Rank_Patterns = std::array<std::array<uint64_t, 256>, 8>;

// White's placement of the pawns on one rank under all four tables, by the rank's pattern of pawns: one 16-bit
// lane per table, so the lanes of the eight ranks add up without carrying into each other.
constexpr Rank_Patterns Rank_Placements() {
    const Eval_Table<int8_t>* tables[PLACEMENTS] = {};
    tables[PLACE_CENTRE] = &pawn_centre_white;
    tables[PLACE_KINGSIDE] = &pawn_kingside_white;
    tables[PLACE_QUEENSIDE] = &pawn_queenside_white;
    tables[PLACE_END] = &pawn_end_white;
    Rank_Patterns patterns{};
    for (int rank = 0; rank < 8; ++rank)
        for (int pattern = 0; pattern < 256; ++pattern)
            for (int p = 0; p < PLACEMENTS; ++p)
                for (int file = 0; file < 8; ++file)
                    if ((pattern >> file) & 1)
                        patterns[rank][pattern] += static_cast<uint64_t>((*tables[p])[8 * rank + file])
                                                   << (LANE_BITS * p);
    return patterns;
}

// The lanes hold sums of placement values, so none may be negative and 64 pawns' worth must fit a lane.
constexpr bool Placements_Fit_Lanes() {
    for (const Eval_Table<int8_t>* table : {&pawn_centre_white, &pawn_kingside_white, &pawn_queenside_white,
                                            &pawn_end_white})
        for (const int8_t value : *table)
            if (value < 0 || 64 * int64_t{value} > int64_t{LANE_MASK}) return false;
    return true;
}
static_assert(Placements_Fit_Lanes());

constexpr Rank_Patterns rank_placements = Rank_Placements();

// Every square below a piece of the set on its file, the piece's own square excluded.
constexpr uint64_t South_Span(uint64_t set) {
    set >>= 8;
    set |= set >> 8;
    set |= set >> 16;
    set |= set >> 32;
    return set;
}

// The files holding a piece of the set, as eight bits.
constexpr int Files_Of(uint64_t set) {
    set |= set >> 32;
    set |= set >> 16;
    set |= set >> 8;
    return static_cast<int>(set & 0xFF);
}

// White's pawn terms in white's view, one total per placement table.
void Score_White(uint64_t pawns, uint64_t enemy_pawns, int16_t (&totals)[PLACEMENTS]) {
    uint64_t placed = 0;
    for (int rank = 0; rank < 8; ++rank) placed += rank_placements[rank][(pawns >> (8 * rank)) & 0xFF];

    // A pawn's own file is free when no enemy pawn stands ahead of it there; a neighbour file is examined only
    // when the own file is free, and is free when no enemy pawn stands ahead of the neighbouring square.
    const uint64_t enemy_ahead = South_Span(enemy_pawns);
    const uint64_t own_free = pawns & ~enemy_ahead;
    const uint64_t east_free = own_free & ~FILE_H & ~(enemy_ahead >> 1);
    const uint64_t west_free = own_free & ~FILE_A & ~(enemy_ahead << 1);
    // A passer: free on its own file and on each neighbouring file it has.
    const uint64_t passed = (east_free | (own_free & FILE_H)) & (west_free | (own_free & FILE_A));

    int32_t structure = FREE_FILE_STEP * (Pop_Count(own_free) + Pop_Count(east_free) + Pop_Count(west_free));
    for (uint64_t set = passed; set != 0; set &= set - 1) structure += passed_bonus_white[First_One(set)];
    // A pawn with another own pawn ahead of it marks its file as doubled, once however many stand there.
    structure -= DOUBLED_PAWN * Pop_Count(static_cast<uint64_t>(Files_Of(pawns & South_Span(pawns))));
    for (int p = 0; p < PLACEMENTS; ++p)
        totals[p] = static_cast<int16_t>(static_cast<int32_t>((placed >> (LANE_BITS * p)) & LANE_MASK) + structure);
}

// A set seen from black's side: ranks reversed, so black's pawns walk up the board like white's.
uint64_t Reflected(uint64_t set) { return __builtin_bswap64(set); }

}  // namespace

void Fill_Pawn_Entry(Pawn_Entry* entry, uint64_t white_pawns, uint64_t black_pawns) {
    entry->white_pawns = white_pawns;
    entry->black_pawns = black_pawns;
    Score_White(white_pawns, black_pawns, entry->white);
    Score_White(Reflected(black_pawns), Reflected(white_pawns), entry->black);
}
