// The sliding attack tables, filled once when the program starts.
#include "movegen/sliders.h"

#include <cstddef>

#include "movegen/bits.h"

Slider_Entry bishop_entries[64];

namespace {

using enum Ray_Direction;

// A ray's squares up to and including its first piece, or the whole ray when nothing blocks it.
template <const Square_Table& Ray, Ray_Direction D>
uint64_t Reach(int s, uint64_t occupancy) {
    const uint64_t blockers = Ray[s] & occupancy;
    return blockers ? Ray[s] ^ Ray[Nearest<D>(blockers)] : Ray[s];
}

// A ray without its last square: a piece there blocks nothing further, so its occupancy never matters.
template <Ray_Direction D>
constexpr uint64_t Inner(uint64_t ray) {
    if (!ray) return 0;
    const int last = D == Increasing ? 63 - std::countl_zero(ray) : std::countr_zero(ray);
    return ray & ~(uint64_t{1} << last);
}

constexpr Square_Table Bishop_Relevant() {
    Square_Table table{};
    for (int s = 0; s < 64; ++s)
        table[s] = Inner<Increasing>(ray_north_east[s]) | Inner<Increasing>(ray_north_west[s]) |
                   Inner<Decreasing>(ray_south_west[s]) | Inner<Decreasing>(ray_south_east[s]);
    return table;
}

constexpr Square_Table bishop_relevant = Bishop_Relevant();

// Every square gets a block of one entry per occupancy of its relevant squares.
constexpr std::size_t Table_Size(const Square_Table& relevant) {
    std::size_t size = 0;
    for (uint64_t set : relevant) size += std::size_t{1} << std::popcount(set);
    return size;
}

// Multipliers that send every occupancy of a square's relevant squares to its own slot, or to a slot shared only
// with occupancies of the same attack set. They were found by trying sparse random numbers until one did; the
// tests compare every slot with the walked rays.
constexpr uint64_t bishop_magic[64] = {
    0xA010041108003100ULL, 0x006082020A002900ULL, 0x6810010619200000ULL, 0x08281A0520000408ULL,
    0x0001104001000400ULL, 0x0018901008048400ULL, 0x00040A0210245280ULL, 0x000200210808A402ULL,
    0x9140048410821200ULL, 0x0800091010820041ULL, 0x20504804832202C0ULL, 0x0100091401081000ULL,
    0x8021011140000012ULL, 0x0810020804450400ULL, 0x208B0542109008A2ULL, 0x0080084A08040204ULL,
    0x0040E2A80811244CULL, 0x2505022008008108ULL, 0x0430220100420040ULL, 0x010A040420220040ULL,
    0x1105000290400000ULL, 0x0093001200822120ULL, 0x4000A62048043004ULL, 0x280120048A015004ULL,
    0x006090002A020814ULL, 0x44042000240800D0ULL, 0x01102800040A4400ULL, 0x1004080080220040ULL,
    0x0001001011004024ULL, 0x0010044000805040ULL, 0x0914041200820100ULL, 0x0004821012821480ULL,
    0x0024040500C05021ULL, 0x0088611002080200ULL, 0x0116080A00040020ULL, 0x4000020080080080ULL,
    0x2450450140840040ULL, 0x0000880201484100ULL, 0x0222020404020092ULL, 0x8081110600002E00ULL,
    0x2842101105000801ULL, 0x1100809008001025ULL, 0x00020202221C0400ULL, 0x0422014022009020ULL,
    0x0210046102100C00ULL, 0xC004008082029102ULL, 0x00AA461801101200ULL, 0x0404080080201108ULL,
    0x020542108C205002ULL, 0x0410544804100100ULL, 0x0040910841100000ULL, 0x0400200042021100ULL,
    0x00004204850400C0ULL, 0x0200100410A42102ULL, 0x1040020801210102ULL, 0x0805040410420000ULL,
    0x2884804130100200ULL, 0x800C262201242000ULL, 0x1058000194108800ULL, 0x0014221054420204ULL,
    0x0104000012A02200ULL, 0x0200881003300100ULL, 0x0140400202840100ULL, 0x0402020801010201ULL,
};

uint64_t bishop_table[Table_Size(bishop_relevant)];

// Fills one kind of slider's entries and its table: every occupancy of each square's relevant squares (walked
// as the subsets of that set) gets its walked attack set.
void Fill(Slider_Entry* entries, uint64_t* table, const Square_Table& relevant, const uint64_t* magic,
          uint64_t (*walk)(int, uint64_t)) {
    uint64_t* block = table;
    for (int s = 0; s < 64; ++s) {
        const int bits = std::popcount(relevant[s]);
        entries[s] = {block, relevant[s], magic[s], static_cast<unsigned>(64 - bits)};
        uint64_t subset = 0;
        do {
            block[Slider_Index(entries[s], subset)] = walk(s, subset);
            subset = (subset - relevant[s]) & relevant[s];
        } while (subset);
        block += std::size_t{1} << bits;
    }
}

bool Build_Tables() {
    Fill(bishop_entries, bishop_table, bishop_relevant, bishop_magic, Bishop_Attacks_By_Walk);
    return true;
}

[[maybe_unused]] const bool tables_built = Build_Tables();

}  // namespace

uint64_t Rook_Attacks_By_Walk(int s, uint64_t occupancy) {
    return Reach<ray_north, Increasing>(s, occupancy) | Reach<ray_west, Decreasing>(s, occupancy) |
           Reach<ray_south, Decreasing>(s, occupancy) | Reach<ray_east, Increasing>(s, occupancy);
}

uint64_t Bishop_Attacks_By_Walk(int s, uint64_t occupancy) {
    return Reach<ray_north_east, Increasing>(s, occupancy) | Reach<ray_north_west, Increasing>(s, occupancy) |
           Reach<ray_south_west, Decreasing>(s, occupancy) | Reach<ray_south_east, Decreasing>(s, occupancy);
}
