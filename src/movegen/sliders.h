// Sliding attacks from precomputed tables: one lookup gives a rook's or a bishop's four rays at once, each up to
// and including its first piece.
#pragma once

#include <cstdint>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

#include "movegen/bits.h"

// One square's entry for one kind of slider. The occupancy of the relevant squares (the rays without their last
// square, which blocks nothing beyond it) is turned into an index into the square's block of attack sets: by the
// processor's bit-extract instruction where the build may use it, else by a multiply with a magic factor.
struct Slider_Entry {
    const uint64_t* attacks;
    uint64_t relevant;
    uint64_t magic;
    unsigned shift;
};

extern Slider_Entry rook_entries[64];
extern Slider_Entry bishop_entries[64];

// Position of an occupancy's attack set in the square's block.
inline uint64_t Slider_Index(const Slider_Entry& entry, uint64_t occupancy) {
#if defined(__BMI2__)
    return _pext_u64(occupancy, entry.relevant);
#else
    return ((occupancy & entry.relevant) * entry.magic) >> entry.shift;
#endif
}

inline uint64_t Slider_Attacks(const Slider_Entry& entry, uint64_t occupancy) {
    return entry.attacks[Slider_Index(entry, occupancy)];
}

// Squares a rook (north, west, south, east) or bishop (the diagonals) on s reaches over the given occupancy; the
// first piece of each ray is included, whatever its colour.
inline uint64_t Rook_Attacks(int s, uint64_t occupancy) { return Slider_Attacks(rook_entries[s], occupancy); }
inline uint64_t Bishop_Attacks(int s, uint64_t occupancy) { return Slider_Attacks(bishop_entries[s], occupancy); }

// The same by walking the rays one square at a time: what the tables are built from and checked against.
uint64_t Rook_Attacks_By_Walk(int s, uint64_t occupancy);
uint64_t Bishop_Attacks_By_Walk(int s, uint64_t occupancy);
