// Zobrist keys: the 64-bit identity of a position.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "makemove/make.h"
#include "movegen/move.h"

inline constexpr uint64_t KEY_WHITE_TO_MOVE = 0x7C0228DD624EC390ULL;
inline constexpr uint64_t KEY_WHITE_KINGSIDE = 0xB3598055CE64A656ULL;
inline constexpr uint64_t KEY_WHITE_QUEENSIDE = 0x12A8F886AF9418C2ULL;
inline constexpr uint64_t KEY_BLACK_KINGSIDE = 0x1877B67E57A764D5ULL;
inline constexpr uint64_t KEY_BLACK_QUEENSIDE = 0xD4490AD346F14431ULL;
inline constexpr uint64_t KEY_EN_PASSANT = 0x6BE8C34538F83F11ULL;

// Indexed by colour (0 black, 1 white), piece type and square; zero until the first draw. For the life of the
// process: every "uci" draws the table again, continuing the generator's sequence.
extern uint64_t zobrist_key[2][7][64];

// Draws a fresh table from the engine's own generator, continuing its sequence.
void Init_Zobrist_Keys();
// True once Init_Zobrist_Keys has run.
bool Zobrist_Keys_Drawn();

void Compute_Hash_Key(Board* bitboard);
void Update_Hash_Key(Board* bitboard, uint8_t colour, const Move_List* list, uint8_t index, const Undo_Record* undo);

// The en-passant part of a key for the given target coordinates.
inline uint64_t En_Passant_Key(uint8_t x, uint8_t y) { return KEY_EN_PASSANT ^ static_cast<uint8_t>(x ^ y); }

// Every fixed key that the castling and en-passant bytes call for.
inline uint64_t Right_Keys(uint8_t K, uint8_t Q, uint8_t k, uint8_t q) {
    uint64_t key = 0;
    if (K) key ^= KEY_WHITE_KINGSIDE;
    if (Q) key ^= KEY_WHITE_QUEENSIDE;
    if (k) key ^= KEY_BLACK_KINGSIDE;
    if (q) key ^= KEY_BLACK_QUEENSIDE;
    return key;
}

// What the castling and en-passant bytes change in the key, from the board after a move and the bytes before it.
inline uint64_t State_Key_Change(const Board& b, const Undo_Record& undo) {
    uint64_t k = 0;
    // Most moves leave all four rights as they were: one comparison settles that.
    if (Rights_Word(&b.castling_Q) != Rights_Word(&undo.castling_Q))
        k ^= Right_Keys(b.castling_K != undo.castling_K, b.castling_Q != undo.castling_Q,
                        b.castling_k != undo.castling_k, b.castling_q != undo.castling_q);
    if (undo.taking_passage_yes) k ^= En_Passant_Key(undo.taking_passage_x, undo.taking_passage_y);
    if (b.taking_passage_yes) k ^= En_Passant_Key(b.taking_passage_x, b.taking_passage_y);
    return k;
}

// What the pieces of a quiet move or plain capture of the side Us change in the key. The table holds zero for
// type 0, so a quiet move's missing victim changes nothing.
template <Colour Us>
inline uint64_t Plain_Move_Keys(Move m) {
    const uint64_t* own = zobrist_key[Us][Move_Piece(m)];
    const int to = Move_To(m);
    return own[Move_From(m)] ^ own[to] ^ zobrist_key[Opposite(Us)][Move_Captured(m)][to];
}

// Update_Hash_Key for the side Us, with the moves most nodes make done inline.
template <Colour Us>
inline void Update_Hash_Key_For(Board* b, const Move_List* list, uint8_t index, const Undo_Record* undo) {
    const Move m = list->move[index];
    if (!Is_Plain(m)) {
        Update_Hash_Key(b, Us, list, index, undo);
        return;
    }
    b->hash_key ^= Plain_Move_Keys<Us>(m) ^ KEY_WHITE_TO_MOVE ^ State_Key_Change(*b, *undo);
}

// The key of the board's position with the side to move flipped and its en-passant chance taken out: the key
// after a pass, and what every child's key starts from.
inline uint64_t Key_Without_State(uint64_t key, const Board& b) {
    key ^= KEY_WHITE_TO_MOVE;
    if (b.taking_passage_yes) key ^= En_Passant_Key(b.taking_passage_x, b.taking_passage_y);
    return key;
}

// The key after a plain move of the side Us, from Key_Without_State, as far as the pieces tell it: the castling
// rights and a new en-passant chance are left out. Near enough to start loading the child's bucket before the
// move is made; the probe itself uses the exact key.
template <Colour Us>
inline uint64_t Key_After_Guess(uint64_t key_without_state, Move m) {
    return key_without_state ^ Plain_Move_Keys<Us>(m);
}
