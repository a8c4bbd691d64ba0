#include <gtest/gtest.h>

#include <cstdint>

#include "movegen/bits.h"
#include "movegen/sliders.h"

namespace {

constexpr uint64_t Bit(int square) { return uint64_t{1} << square; }

// Squares named by their coordinates: a1 = 0, d4 = 27, h8 = 63.
enum : int { A1 = 0, H1 = 7, B2 = 9, D2 = 11, B4 = 25, D4 = 27, G4 = 30, D6 = 43, F6 = 45, A7 = 48, H8 = 63 };

// The walked rays stop at the first piece of each ray and include it, whatever its colour.
TEST(Sliders, WalkedRaysStopAtTheirFirstPiece) {
    EXPECT_EQ(Rook_Attacks_By_Walk(A1, 0), file_mask[0] ^ rank_mask[0]);
    EXPECT_EQ(Bishop_Attacks_By_Walk(A1, 0), ray_north_east[A1]);
    EXPECT_EQ(Rook_Attacks_By_Walk(D4, Bit(D6) | Bit(B4) | Bit(D2) | Bit(G4) | Bit(H1)),
              Bit(D4 + 8) | Bit(D6) | Bit(D4 - 1) | Bit(B4) | Bit(D4 - 8) | Bit(D2) | Bit(D4 + 1) | Bit(D4 + 2) | Bit(G4));
    EXPECT_EQ(Bishop_Attacks_By_Walk(D4, Bit(F6) | Bit(B2) | Bit(A7)),
              Bit(D4 + 9) | Bit(F6) | Bit(D4 + 7) | Bit(D4 + 14) | Bit(A7) | Bit(D4 - 9) | Bit(B2) | Bit(D4 - 7) |
                  Bit(D4 - 14) | Bit(D4 - 21));
    EXPECT_EQ(Bishop_Attacks_By_Walk(H8, ~uint64_t{0}), Bit(H8 - 9));
}

// Every occupancy of every square's relevant squares (for the rook, its file's and rank's inner squares) gives the
// walked attack set.
TEST(Sliders, TablesMatchTheWalkedRaysForEveryOccupancy) {
    constexpr uint64_t inner_files = ~(file_mask[0] | file_mask[7]);
    constexpr uint64_t inner_ranks = ~(rank_mask[0] | rank_mask[7]);
    for (int s = 0; s < 64; ++s) {
        SCOPED_TRACE(s);
        const uint64_t rook_relevant =
            ((file_mask[File_Of(s)] & inner_ranks) | (rank_mask[Rank_Of(s)] & inner_files)) & ~Bit(s);
        for (const bool rook : {true, false}) {
            const uint64_t relevant = rook ? rook_relevant : bishop_entries[s].relevant;
            uint64_t subset = 0;
            do {
                const uint64_t walked = rook ? Rook_Attacks_By_Walk(s, subset) : Bishop_Attacks_By_Walk(s, subset);
                ASSERT_EQ(rook ? Rook_Attacks(s, subset) : Bishop_Attacks(s, subset), walked)
                    << (rook ? "rook" : "bishop") << " " << subset;
                subset = (subset - relevant) & relevant;
            } while (subset);
        }
    }
}

// Pieces off the relevant squares (the board's edges beyond each ray, the slider's own square) change nothing.
TEST(Sliders, WholeBoardOccupanciesMatchTheWalkedRays) {
    uint64_t state = 0x2545F4914F6CDD1DULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int round = 0; round < 2000; ++round) {
        const uint64_t occupancy = next() & next();
        for (int s = 0; s < 64; ++s) {
            ASSERT_EQ(Rook_Attacks(s, occupancy), Rook_Attacks_By_Walk(s, occupancy)) << s << " " << occupancy;
            ASSERT_EQ(Bishop_Attacks(s, occupancy), Bishop_Attacks_By_Walk(s, occupancy)) << s << " " << occupancy;
        }
    }
}

}  // namespace
