// The pawn terms of recent pawn structures, so a search that keeps its pawns scores them once.
#pragma once

#include <array>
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

// Scores the structure into the entry and makes it the entry's key. Kept out of line: most probes hit, and
// the scoring loop inlined into the evaluation would cost every call registers and spills.
[[gnu::noinline]] void Fill_Pawn_Entry(Pawn_Entry* entry, uint64_t white_pawns, uint64_t black_pawns);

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

namespace pawn_placement {

// The middlegame table by king wing: g- and h-file corners kingside, a- to c-file corners queenside.
template <Colour Us>
constexpr std::array<Pawn_Placement, 64> By_King_Square() {
    using namespace eval_side;
    std::array<Pawn_Placement, 64> table{};
    for (int k = 0; k < 64; ++k) {
        const int home = Relative<Us>(k);
        table[k] = (home == G1 || home == H1) ? PLACE_KINGSIDE : home <= C1 ? PLACE_QUEENSIDE : PLACE_CENTRE;
    }
    return table;
}

template <Colour Us> inline constexpr std::array<Pawn_Placement, 64> by_king_square = By_King_Square<Us>();

}  // namespace pawn_placement

// The placement table of a side whose king stands on the square, with the opponent's material as given.
template <Colour Us>
inline Pawn_Placement Placement_Of(int king, uint16_t enemy_material) {
    return enemy_material <= ENDGAME_MATERIAL ? PLACE_END : pawn_placement::by_king_square<Us>[king];
}
