#include <gtest/gtest.h>

#include "makemove/perft.h"
#include "makemove/support.h"

namespace {

// Deep enough to reach every kind of move, shallow enough for the sanitizer build.
constexpr uint64_t NODE_BUDGET = 1'000'000;

TEST(Perft, PublishedCounts) {
    const std::vector<Perft_Position> positions = Perft_Positions();
    ASSERT_GE(positions.size(), 7u);
    for (const Perft_Position& p : positions) {
        SCOPED_TRACE(p.fen);
        Board b = Board_From(p.fen.c_str());
        for (size_t d = 1; d <= p.counts.size() && p.counts[d - 1] <= NODE_BUDGET; ++d)
            EXPECT_EQ(Perft(&b, static_cast<int>(d)), p.counts[d - 1]) << "depth " << d;
    }
}

// The root moves the perft tool splits by (their text is the front end's, tested with it).
TEST(Perft, LegalRootMoves) {
    Board b = Board_From("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    Move_List legal;
    ASSERT_EQ(Legal_Moves(&b, &legal), 48);
    // Pawn captures come first, from the lowest square up: g2 before d5.
    EXPECT_EQ(Entry_Text(legal, 0, false), "g2h3xp");
    EXPECT_EQ(Entry_Text(legal, 1, false), "d5e6xp");
}

}  // namespace
