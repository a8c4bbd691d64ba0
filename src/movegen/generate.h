// Pseudo-legal move generation and the attack tests.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "movegen/move.h"

// Captures, en-passant captures and promotions; starts the list at position 0 and sets both counters.
void Generate_Captures_White(Move_List* list, const Board* bitboard);
void Generate_Captures_Black(Move_List* list, const Board* bitboard);

// Quiet moves and castling, appended from move_count; sets move_count only.
void Generate_Quiet_White(Move_List* list, const Board* bitboard);
void Generate_Quiet_Black(Move_List* list, const Board* bitboard);

// Whether the quiet generator of the named colour emits the move (list capacity aside): a stored move can be
// tried before the quiet moves are generated.
bool Generates_Quiet_White(const Board* bitboard, Move move);
bool Generates_Quiet_Black(const Board* bitboard, Move move);
void Add_Castling_Move(Move_List* list, uint8_t kind, uint8_t from, uint8_t to);

// 0 when no piece of the named colour attacks the back-rank square, else the first attacker's type.
uint8_t Square_Attacked_By_Black(const Board* bitboard, uint8_t square);
uint8_t Square_Attacked_By_White(const Board* bitboard, uint8_t square);

// 0 when the king of the named colour is not attacked (or that side has no king), else the first attacker's type.
uint8_t King_Attacked_White(const Board* bitboard);
uint8_t King_Attacked_Black(const Board* bitboard);
// The same question answered yes or no from the piece sets alone, so that it holds on a sketched board too.
bool King_In_Check_White(const Board* bitboard);
bool King_In_Check_Black(const Board* bitboard);
