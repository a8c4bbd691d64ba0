// Snapshot, consistency tests and material count of the board record.
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/minor_placement.h"

namespace {

// Writes the message when the snapshot's value differs from the live one.
template <typename T>
void Report(T live, T snapshot, const char* message) {
    // Equal fields print nothing, so an empty output means the snapshot matched on every compared
    // field.
    if (live != snapshot) std::printf("%s\n", message);
}

// The same for one element of an indexed field; the index follows the message directly.
template <typename T>
void Report(T live, T snapshot, const char* message, int index) {
    // The index is printed right after the message with no separator, so index 3 appends "3"
    // straight after "[n]".
    if (live != snapshot) std::printf("%s%d\n", message, index);
}

// Each square of the table names the type of the colour's set that holds it, and 0 where none does.
template <Colour C>
bool Names_Agree(const Board& b) {
    // The table and the occupancy word must agree in both directions: a named square must be
    // occupied, and an occupied square must be named. A name must also point into the set of its
    // own type.
    const uint8_t* names = Names<C>(b);
    const uint64_t* pieces = Pieces<C>(b);
    const uint64_t occupied = Occupancy<C>(b);
    for (int s = 0; s < 64; ++s) {
        const uint8_t type = names[s];
        // The range test runs first, so pieces[type] on the next line never reads past the seven
        // sets.
        if (type > KING || (type != NONE) != ((occupied >> s & 1) != 0)) return false;
        if (type != NONE && (pieces[type] >> s & 1) == 0) return false;
    }
    return true;
}

// Sums count times value for pawn through queen and skip the king. The start position gives 8*100
// + 2*400 + 2*400 + 2*600 + 1200 = 4800 for each side. The result is int32, and callers that store
// it in the 16-bit fields narrow it themselves.
template <Colour C>
int32_t Material_Sum(const Board& b) {
    int32_t sum = 0;
    for (int type = PAWN; type <= QUEEN; ++type) sum += std::popcount(Pieces<C>(b)[type]) * material_value[type];
    return sum;
}

}  // namespace

// The destination's own saved_targets is read before the copy, so the destination must already
// hold a board.
void Copy_Board(Board* destination, const Board* source) {
    // The quiescence scratch word means nothing outside that search, so the destination keeps its own.
    const uint64_t kept = destination->saved_targets;
    *destination = *source;
    destination->saved_targets = kept;
}

// Compares field by field and only writes lines: it never aborts, and it does not compare
// saved_targets or minor_placement.
void Test_Board(const Board* bitboard, const Board* test) {
    const Board& b = *bitboard;
    const Board& t = *test;
    Report(b.all_piece, t.all_piece, "white test_all_piece != bitboard->all_piece");
    Report(b.all_white_piece, t.all_white_piece, "white test_all_white_piece != bitboard->all_white_piece");
    Report(b.all_black_piece, t.all_black_piece, "white test_all_black_piece != bitboard->all_black_piece");
    Report(b.colour_move, t.colour_move, "white test_colour_move != bitboard->colour_move");
    Report(b.taking_passage_yes, t.taking_passage_yes, "white test_taking_passage_yes != bitboard->taking_passage_yes");
    Report(b.taking_passage_x, t.taking_passage_x, "white test_taking_passage_x != bitboard->taking_passage_x");
    Report(b.taking_passage_y, t.taking_passage_y, "white test_taking_passage_y != bitboard->taking_passage_y");
    Report(b.castling_Q, t.castling_Q, "white test_castling_Q != bitboard->castling_Q");
    Report(b.castling_K, t.castling_K, "white test_castling_K != bitboard->castling_K");
    Report(b.castling_q, t.castling_q, "white test_castling_q != bitboard->castling_q");
    Report(b.castling_k, t.castling_k, "white test_castling_k != bitboard->castling_k");
    Report(b.hash_key, t.hash_key, "white test_hash_key !=  bitboard->hash_key");
    Report(b.value_white_material, t.value_white_material,
           "white test_value_white_material != bitboard->value_white_material");
    Report(b.value_black_material, t.value_black_material,
           "white test_value_black_material != bitboard->value_black_material");
    // Writes one line for each differing index of the seven piece sets of each colour.
    for (int n = 0; n < 7; ++n) {
        Report(b.white_piece[n], t.white_piece[n], "white test_white_piece[n] = bitboard->white_piece[n]", n);
        Report(b.black_piece[n], t.black_piece[n], "white test_black_piece[n] = bitboard->black_piece[n]", n);
    }
    for (int k = 0; k < 64; ++k) {
        Report(b.white_name_from_coord[k], t.white_name_from_coord[k],
               "white test_white_name_from_coord[k] = bitboard->white_name_from_coord[k]", k);
        Report(b.black_name_from_coord[k], t.black_name_from_coord[k],
               "white test_black_name_from_coord[k] = bitboard->black_name_from_coord[k]", k);
    }
}

// Returns the first rule broken, in a fixed order, so later checks may assume that the earlier
// ones hold.
const char* Board_Inconsistency(const Board* bitboard) {
    const Board& b = *bitboard;
    if (b.white_piece[NONE] != 0 || b.black_piece[NONE] != 0) return "a set of type 0 holds pieces";
    uint64_t white = 0, black = 0;
    for (int type = PAWN; type <= KING; ++type) {
        const uint64_t w = b.white_piece[type];
        const uint64_t k = b.black_piece[type];
        // Running unions catch overlaps across types and colours: a white pawn and a black knight
        // both on square 12 are caught at KNIGHT, because the knight's set meets the white union.
        // The black set of a type is also tested against the white set of that same type.
        if (((white | black) & w) != 0 || ((white | black | w) & k) != 0) return "two piece sets share a square";
        white |= w;
        black |= k;
    }
    // Overlaps are already ruled out here, so these three messages mean only that an occupancy
    // word was kept wrong.
    if (b.all_white_piece != white) return "all_white_piece is not the union of the white sets";
    if (b.all_black_piece != black) return "all_black_piece is not the union of the black sets";
    if (b.all_piece != (white | black)) return "all_piece is not the union of both colours";
    // Runs after the union checks, so Names_Agree tests the tables against occupancy words already
    // known to be right.
    if (!Names_Agree<WHITE>(b)) return "white_name_from_coord disagrees with the white sets";
    if (!Names_Agree<BLACK>(b)) return "black_name_from_coord disagrees with the black sets";
    // Recomputes the placement from the piece sets and compares it with the stored field.
    if (b.minor_placement != Minor_Placement_Of(b)) return "minor_placement is not the placement of the minor pieces";
    return nullptr;
}

// Writes to standard error and aborts without returning, which ORLEM_CHECK_BOARD relies on.
void Board_Check_Failed(const char* where, const char* rule) {
    std::fprintf(stderr, "board check failed in %s: %s\n", where, rule);
    std::abort();
}

// Both wrappers only pick the colour for Material_Sum.
int32_t White_Material_Sum(const Board* bitboard) { return Material_Sum<WHITE>(*bitboard); }
int32_t Black_Material_Sum(const Board* bitboard) { return Material_Sum<BLACK>(*bitboard); }
