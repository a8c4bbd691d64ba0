// The pawn terms of recent pawn structures, so a search that keeps its pawns scores them once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/board.h"
#include "eval/eval.h"
#include "eval/eval_side.h"

// The placement table a side's pawns are scored with: it follows the side's king wing, or the endgame.
enum Pawn_Placement : uint8_t { PLACE_CENTRE, PLACE_KINGSIDE, PLACE_QUEENSIDE, PLACE_END, PLACEMENTS };

// Every pawn term of one pawn structure, for each placement table, each side in its own view. The structure
// itself is the key, so an entry is never taken for another structure. Scores fit 16 bits: even 64 pawns
// earn at most 64 * (50 placement + 30 free files + 100 passed).
struct Pawn_Entry {
    uint64_t white_pawns;
    uint64_t black_pawns;
    int16_t white[PLACEMENTS];
    int16_t black[PLACEMENTS];
};

inline constexpr int PAWN_CACHE_BITS = 13;
inline constexpr size_t PAWN_CACHE_ENTRIES = size_t{1} << PAWN_CACHE_BITS;

// Starts all zero, which is already the right entry for the board without pawns.
extern Pawn_Entry pawn_cache[PAWN_CACHE_ENTRIES];

// Scores the structure into the entry and makes it the entry's key.
void Fill_Pawn_Entry(Pawn_Entry* entry, uint64_t white_pawns, uint64_t black_pawns);

// The slot of a structure: both sets mixed by multiplication, whose top bits depend on every pawn.
inline size_t Pawn_Slot(uint64_t white_pawns, uint64_t black_pawns) {
    constexpr uint64_t BLACK_MIX = 0x9E3779B97F4A7C15ULL;
    constexpr uint64_t SPREAD = 0xD6E8FEB86659FD93ULL;
    return static_cast<size_t>(((white_pawns ^ (black_pawns * BLACK_MIX)) * SPREAD) >> (64 - PAWN_CACHE_BITS));
}

inline const Pawn_Entry& Pawn_Terms(uint64_t white_pawns, uint64_t black_pawns) {
    Pawn_Entry& entry = pawn_cache[Pawn_Slot(white_pawns, black_pawns)];
    if (entry.white_pawns != white_pawns || entry.black_pawns != black_pawns)
        Fill_Pawn_Entry(&entry, white_pawns, black_pawns);
    return entry;
}

// The placement table of a side whose king stands on the square, with the opponent's material as given.
template <Colour Us>
inline Pawn_Placement Placement_Of(int king, uint16_t enemy_material) {
    using namespace eval_side;
    if (enemy_material <= ENDGAME_MATERIAL) return PLACE_END;
    const int home = Relative<Us>(king);
    if (home == G1 || home == H1) return PLACE_KINGSIDE;
    return home <= C1 ? PLACE_QUEENSIDE : PLACE_CENTRE;
}
