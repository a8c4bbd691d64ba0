// The named colour routines of generation, make and the check test, reachable from code written once for both
// colours.
#pragma once

#include "board/board.h"
#include "makemove/make.h"
#include "movegen/generate.h"

template <Colour Us> void Generate_Captures(Move_List* list, const Board* b) {
    if constexpr (Us == WHITE) Generate_Captures_White(list, b); else Generate_Captures_Black(list, b);
}
template <Colour Us> void Generate_Quiet(Move_List* list, const Board* b) {
    if constexpr (Us == WHITE) Generate_Quiet_White(list, b); else Generate_Quiet_Black(list, b);
}
template <Colour Us> void Make_Move(Board* b, Undo_Record* undo, const Move_List* list, uint8_t index) {
    if constexpr (Us == WHITE) Make_Move_White(b, undo, list, index); else Make_Move_Black(b, undo, list, index);
}
template <Colour Us> void Unmake_Move(Board* b, const Undo_Record* undo, const Move_List* list, uint8_t index) {
    if constexpr (Us == WHITE) Unmake_Move_White(b, undo, list, index); else Unmake_Move_Black(b, undo, list, index);
}
template <Colour Us> bool Generates_Quiet(const Board* b, Move m) {
    if constexpr (Us == WHITE) return Generates_Quiet_White(b, m); else return Generates_Quiet_Black(b, m);
}
// Make and unmake with a plain capture done inline, for the quiescence search, which makes little else. Forced
// inline: as calls they cost the quiescence search more than the capture itself, and the compiler's budget for
// the whole program decides otherwise whether they stay inline.
template <Colour Us>
[[gnu::always_inline]] inline void Make_Capture_Or_Move(Board* b, Undo_Record* undo, const Move_List* list,
                                                        uint8_t index) {
    const Move m = list->move[index];
    if (Move_Kind_Of(m) == KIND_CAPTURE) Make_Capture<Us>(b, undo, m); else Make_Move<Us>(b, undo, list, index);
}
template <Colour Us>
[[gnu::always_inline]] inline void Unmake_Capture_Or_Move(Board* b, const Undo_Record* undo, const Move_List* list,
                                                          uint8_t index) {
    const Move m = list->move[index];
    if (Move_Kind_Of(m) == KIND_CAPTURE) Unmake_Capture<Us>(b, undo, m); else Unmake_Move<Us>(b, undo, list, index);
}

// The king of colour Us stands attacked.
template <Colour Us> uint8_t King_Attacked(const Board* b) {
    if constexpr (Us == WHITE) return King_Attacked_White(b); else return King_Attacked_Black(b);
}

template <Colour Us> bool King_In_Check(const Board* b) {
    if constexpr (Us == WHITE) return King_In_Check_White(b); else return King_In_Check_Black(b);
}

// Captures and promotions first, then the quiet moves, as every full list is built.
template <Colour Us> void Generate_All(Move_List* list, const Board* b) {
    Generate_Captures<Us>(list, b);
    Generate_Quiet<Us>(list, b);
}

// Make and unmake for code that learns the colour only at run time: colour is the side that moves (1 white,
// 0 black), as colour_move gives it before the move.
inline void Make_Move_For(uint8_t colour, Board* b, Undo_Record* undo, const Move_List* list, uint8_t index) {
    if (colour) Make_Move<WHITE>(b, undo, list, index); else Make_Move<BLACK>(b, undo, list, index);
}
inline void Unmake_Move_For(uint8_t colour, Board* b, const Undo_Record* undo, const Move_List* list, uint8_t index) {
    if (colour) Unmake_Move<WHITE>(b, undo, list, index); else Unmake_Move<BLACK>(b, undo, list, index);
}
