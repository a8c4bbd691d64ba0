// Sliding attacks from precomputed tables, each ray up to and including its first piece: one lookup gives a
// bishop's four rays, two small lookups a rook's file and rank.
#pragma once

#include <array>
#include <cstdint>

#if defined(__BMI2__)
#include <immintrin.h>
#endif

#include "movegen/bits.h"

// One square's entry for the bishop. The occupancy of the relevant squares (the rays without their last
// square, which blocks nothing beyond it) is turned into an index into the square's block of attack sets: by the
// processor's bit-extract instruction where the build may use it, else by a multiply with a magic factor.
struct Slider_Entry {
    const uint64_t* attacks;
    uint64_t relevant;
    uint64_t magic;
    unsigned shift;
};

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

// The rook's lines. A table indexed by occupancy, like the bishop's, would hold 800 KB for the rook, and its
// lookups would miss the cache that the transposition table and the pawn cache need: the rook reads its rank
// and its file apart, from 4.5 KB. A line's six inner squares (its end squares block nothing beyond them) index
// the reach of a slider on that line: the rank's by a shift; the file's, moved to the a-file, gathered into the
// top six bits by a multiply with the c2-h7 diagonal, in which no two partial products meet.
namespace rook_lines {

inline constexpr uint64_t A_FILE = 0x0101010101010101ULL;
inline constexpr uint64_t FILE_GATHER = 0x0080402010080400ULL;
inline constexpr int INNER_SHIFT = 58;
inline constexpr int INNER_COUNT = 64;

constexpr int File_Index(uint64_t a_file_occupancy) {
    return static_cast<int>((a_file_occupancy & A_FILE) * FILE_GATHER >> INNER_SHIFT);
}

// The squares reached along one line of eight from position p over the occupied positions, as bits 0 to 7.
constexpr unsigned Line_Reach(int p, unsigned occupied) {
    unsigned reach = 0;
    for (int q = p + 1; q < 8; ++q) {
        reach |= 1u << q;
        if (occupied & (1u << q)) break;
    }
    for (int q = p - 1; q >= 0; --q) {
        reach |= 1u << q;
        if (occupied & (1u << q)) break;
    }
    return reach;
}

// By file and the rank's inner occupancy: the files reached on the rank.
constexpr std::array<std::array<uint8_t, INNER_COUNT>, 8> Rank_Table() {
    std::array<std::array<uint8_t, INNER_COUNT>, 8> table{};
    for (int file = 0; file < 8; ++file)
        for (unsigned inner = 0; inner < INNER_COUNT; ++inner)
            table[file][inner] = static_cast<uint8_t>(Line_Reach(file, inner << 1));
    return table;
}

// By rank and gathered index: the squares reached on the a-file.
constexpr std::array<std::array<uint64_t, INNER_COUNT>, 8> File_Table() {
    std::array<std::array<uint64_t, INNER_COUNT>, 8> table{};
    for (int rank = 0; rank < 8; ++rank)
        for (unsigned inner = 0; inner < INNER_COUNT; ++inner) {
            uint64_t occupancy = 0;
            for (int r = 1; r < 7; ++r)
                if (inner & (1u << (r - 1))) occupancy |= uint64_t{1} << (8 * r);
            const unsigned reach = Line_Reach(rank, inner << 1);
            uint64_t squares = 0;
            for (int r = 0; r < 8; ++r)
                if (reach & (1u << r)) squares |= uint64_t{1} << (8 * r);
            table[rank][File_Index(occupancy)] = squares;
        }
    return table;
}

inline constexpr auto rank_reach = Rank_Table();
inline constexpr auto file_reach = File_Table();

}  // namespace rook_lines

// Squares a rook (north, west, south, east) or bishop (the diagonals) on s reaches over the given occupancy; the
// first piece of each ray is included, whatever its colour.
inline uint64_t Rook_Attacks(int s, uint64_t occupancy) {
    using namespace rook_lines;
    const int file = File_Of(s);
    const int rank_shift = s & ~7;
    const uint64_t along_rank = uint64_t{rank_reach[file][(occupancy >> (rank_shift + 1)) & (INNER_COUNT - 1)]}
                                << rank_shift;
    const uint64_t along_file = file_reach[Rank_Of(s)][File_Index(occupancy >> file)] << file;
    return along_rank | along_file;
}
inline uint64_t Bishop_Attacks(int s, uint64_t occupancy) { return Slider_Attacks(bishop_entries[s], occupancy); }

// The same by walking the rays one square at a time: what the tables are built from and checked against.
uint64_t Rook_Attacks_By_Walk(int s, uint64_t occupancy);
uint64_t Bishop_Attacks_By_Walk(int s, uint64_t occupancy);
