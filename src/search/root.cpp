// One iteration over the root moves: a principal-variation search of every legal move, with its report.
#include "hash/table.h"
#include "makemove/zobrist.h"
#include "search/check_extension.h"
#include "search/colour_calls.h"
#include "search/control.h"
#include "search/driver.h"
#include "search/ordering.h"
#include "search/outside.h"
#include "search/pv.h"
#include "search/repetition.h"
#include "search/state.h"

namespace {

template <Colour Us>
int32_t Root_Search(Move_List* list, Board* b, uint8_t depth) {
    using Mover = Side_Window<Us>;
    constexpr Colour Them = Opposite(Us);

    // 1-7. Set-up (Begin_Iteration has cleared the killers and the result): the previous iteration's order
    // with the hash move first, and a snapshot.
    if (search_control.stop == 1) return 0;
    Sort_Captures(list);
    const uint64_t key = b->hash_key;
    Move hash_move;
    if (Hash_Move(key, &hash_move)) Hash_Move_To_Front(list, hash_move);
    Board test;
    Copy_Board(&test, b);

    int32_t best = Mover::worst;
    uint8_t best_index = 0;
    bool any_legal = false;
    uint8_t number = 1;
    PV_Record best_line;

    // 8. The root moves.
    for (int i = 0; i < list->move_count; ++i) {
        Undo_Record undo;
        Make_Move<Us>(b, &undo, list, i);
        if (King_Attacked<Us>(b)) {
            Unmake_Move<Us>(b, &undo, list, i);
            list->score[i] = Mover::Mated(0);
            continue;
        }
        ++root_nodes;
        any_legal = true;
        Print_Currmove(list, number, i, depth);
        current_line.move[0] = list->move[i];
        Update_Hash_Key(b, Us, list, i, &undo);
        search_keys[1] = b->hash_key;

        uint8_t child_depth = depth;
        uint8_t gives_check;
        Check_Extension<Us>(b, depth, &child_depth, &gives_check);
        const int32_t kind = Move_Kind_Of(list->move[i]);
        Window full{-INFINITE_SCORE, INFINITE_SCORE};
        Mover::Near(full) = best;
        int32_t s;
        if (i == 0) {
            s = Search<Them>(b, full, child_depth, 1, kind, 1, gives_check, 0);
        } else {
            s = Search<Them>(b, Mover::Null_Window(best), child_depth, 1, kind, 0, gives_check, 0);
            if (Mover::Better(s, best)) s = Search<Them>(b, full, child_depth, 1, kind, 1, gives_check, 0);
        }
        Unmake_Move<Us>(b, &undo, list, i);
        b->hash_key = key;

        // A search cut short by a stop returns a made-up score: it is never compared.
        if (search_control.stop == 1) continue;
        list->score[i] = s;
        root_has_result = true;
        if (Mover::Better(s, best)) {
            best_from = static_cast<uint8_t>(Move_From(list->move[i]));
            best_to = static_cast<uint8_t>(Move_To(list->move[i]));
            best = s;
            best_index = i;
            PV_Save(&best_line);
            if (s != pv.score_move) Print_Text(Us == WHITE ? "ERROR white value \n" : "ERROR black value \n");
        }
        ++number;
        Print_Root_Info(best, depth, &best_line, Us == WHITE ? 1 : 0, root_nodes + search_control.nodes);
    }
    // The last root report waits for a line that no further root move will write.
    Flush_Lines();

    // 9. Every move has been taken back: the board must equal the snapshot.
    Test_Board(b, &test);

    // 10. No legal move: mate or stalemate.
    if (!any_legal) {
        const int32_t s = King_Attacked<Us>(b) ? Mover::Mated(0) : 0;
        pv.score_move = s;
        pv.length = 0;
        root_has_result = true;
        return s;
    }
    if (!root_has_result) return best;

    // 11-13. The best line becomes the principal variation and the result goes to the table.
    PV_Restore(&best_line);
    if (search_control.stop == 0) {
        Hash_Store_Move(Hash_Index(key), Hash_Check(key), list, best_index, depth);
        Hash_Store_Score(Hash_Index(key), Hash_Check(key), best, HASH_FAILED, depth);
    }
    return best;
}

}  // namespace

int32_t Root_Search_White(Move_List* list, Board* bitboard, uint8_t depth) {
    return Root_Search<WHITE>(list, bitboard, depth);
}

int32_t Root_Search_Black(Move_List* list, Board* bitboard, uint8_t depth) {
    return Root_Search<BLACK>(list, bitboard, depth);
}
